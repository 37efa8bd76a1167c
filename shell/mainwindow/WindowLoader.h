#pragma once
// The game window's load, step by step: laid out for the resolution, the
// stored settings applied to the game and the menus, then shown in place of
// the splash. Damaged settings take their defaults and only they are written back.
#include <functional>

#include "shell/settings/SettingsStore.h"

namespace ostak {

class Game;
class MainCommands;
class MainWindow;
struct ShellSettings;

class WindowLoader {
 public:
  explicit WindowLoader(MainWindow& window);

  // False when the program must end (unsupported resolution). `unloadSplash`
  // runs where the splash goes away.
  bool Run(const std::function<void()>& unloadSplash);

 private:
  void CentreOnScreen();
  void AskStoredPad();
  bool LayOutForResolution();
  void WriteDefaultsOnFirstStart();
  void ReadSettings();
  void ApplyBackColor();
  void SettingsToMenus();
  void ApplyStoredLanguage();
  void ApplyRotation();
  void ApplyGameType();
  void RedrawEmptyWell();
  void ReadScreenModeAgain();
  void WriteBackWhatWasDamaged();
  void ShowInPlaceOfSplash(const std::function<void()>& unloadSplash);

  MainWindow& window_;
  Game& game_;
  MainCommands& commands_;
  SettingsStore& store_;
  ShellSettings& shellSettings_;
  SettingsStore::LoadResult loaded_;
};

}  // namespace ostak
