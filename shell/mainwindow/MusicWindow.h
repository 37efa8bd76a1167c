#pragma once
// What the sound and music side of the window (MediaLink) needs of the game
// window, and nothing more: where the Music Box belongs, the stored playlist
// and "Play Music", the option save, the texts, the Music mark of the menu and
// whether the effect sounds are on.
#include <QString>

class QWidget;

namespace ostak {

class Dialogs;
class SettingsSaver;
class SettingsStore;
struct ShellSettings;

class MusicWindow {
 public:
  virtual ~MusicWindow() = default;
  // The window the Music Box belongs to.
  virtual QWidget* MusicOwner() = 0;
  virtual SettingsStore& store() = 0;
  virtual ShellSettings& shellSettings() = 0;
  virtual SettingsSaver& settingsSaver() = 0;
  virtual Dialogs& dialogs() = 0;
  virtual QString Text(int line) const = 0;
  virtual int Dpi() const = 0;
  virtual const QString& programFolder() const = 0;
  virtual void SetMusicMark(bool checked) = 0;
  virtual bool SoundsOn() = 0;
};

}  // namespace ostak
