#pragma once
// What the best-ten side of the window (ScoresLink) needs of the game
// window, and nothing more: the game's score and type, the language, the
// player's questions and messages, and the best score beside the well.
#include <QString>
#include <optional>

#include "shell/lang/Languages.h"
#include "shell/media/EffectSounds.h"

class QWidget;

namespace ostak {

class Dialogs;
class Game;
class cLangTable;

class ScoresWindow {
 public:
  virtual ~ScoresWindow() = default;
  // The window the best-ten dialog and the name box belong to.
  virtual QWidget* ScoresOwner() = 0;
  virtual Game& game() = 0;
  virtual Dialogs& dialogs() = 0;
  virtual cLangTable& langTable() = 0;
  virtual QString Text(int line) const = 0;
  virtual std::optional<Language> InterfaceLanguage() const = 0;
  // The stored name of the player's language ("English").
  virtual QString LanguageName() const = 0;
  virtual int Dpi() const = 0;
  virtual void Notify(const QString& text) = 0;
  // The well is repainted while the best-ten dialog covers it.
  virtual void SetRepaintTimer(bool enabled) = 0;
  virtual void ShowBestScoreValue(double best) = 0;
  // An effect sound, whatever the Sound option says.
  virtual void PlayEffect(EffectSound sound) = 0;
};

}  // namespace ostak
