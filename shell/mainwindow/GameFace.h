#pragma once
// What GameHost draws on and asks of the game window, and nothing more: the
// well, the panel's labels, preview and hint bars, the pictures and buttons
// over them, the menus whose items follow the game, the title, the New Game
// question, the effect sounds and the best-score check.
#include <QPixmap>
#include <QString>
#include <cstdint>

#include "core/Host.h"
#include "shell/media/EffectSounds.h"

class QLabel;
class QWidget;

namespace ostak {

class BlockPictures;
class FlatButton;
class Game;
class PreviewView;
class WellView;
struct MainMenus;

// The Start and Pause buttons come in two sizes: cmdStart/cmdPause at 96 dots
// per inch, cmdStart2/cmdPause2 at 120.
enum class ButtonPair { Small, Large };

class GameFace {
 public:
  virtual ~GameFace() = default;
  virtual Game& game() = 0;
  virtual BlockPictures& pictures() = 0;
  virtual WellView* well() const = 0;
  virtual PreviewView* preview() const = 0;
  virtual QLabel* label(const char* name) const = 0;
  // A caption or value label sized to its text, centred over the panel.
  virtual void FitLabel(QLabel* label) = 0;
  virtual QWidget* hintBar(int column) const = 0;
  virtual QLabel* pausePicture() const = 0;
  virtual QLabel* gameOverPicture() const = 0;
  // A picture of the window ("paused.jpg") at the window's size.
  virtual QPixmap Picture(const QString& name) const = 0;
  virtual FlatButton* startButton(ButtonPair pair) const = 0;
  virtual FlatButton* pauseButton(ButtonPair pair) const = 0;
  // The pair of the window's resolution.
  virtual ButtonPair buttonPair() const = 0;
  virtual const MainMenus& menus() const = 0;
  virtual QString Text(int line) const = 0;
  virtual void SetTitle(const QString& title) = 0;
  // A question over the window; true when answered OK.
  virtual bool AskQuestion(const QString& text) = 0;
  virtual void PlayEffect(EffectSound sound) = 0;
  virtual void CheckHighScore() = 0;
  // The history follows the game: its start, pauses and end.
  virtual void FollowForHistory(GameEvent event) = 0;
  // The game type changed: the settings are saved and its best score shown.
  virtual void GameTypeChosen() = 0;
};

}  // namespace ostak
