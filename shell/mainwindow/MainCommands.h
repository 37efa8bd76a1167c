#pragma once
// The menu bar's commands. Every option command changes its setting and puts
// the check marks right through the one settings saver, which writes the
// settings at once and tells the player when the file could not be written.
#include <QStringList>

#include "shell/mainwindow/Dialogs.h"
#include "shell/settings/SettingsSaver.h"
#include "shell/settings/SettingsStore.h"

namespace ostak {

class BlockPictures;
class Game;
class GameDriver;
class GamePadLink;
class MainWindow;
class MediaLink;
class MenuWatch;
struct OptionItem;
class frmHelp;
struct MainMenus;
struct ShellSettings;

class MainCommands {
 public:
  explicit MainCommands(MainWindow& window);
  ~MainCommands();
  MainCommands(const MainCommands&) = delete;
  MainCommands& operator=(const MainCommands&) = delete;

  // Ties the menu actions to their commands; an open menu holds the game.
  void Connect();
  // Every option item's check mark from the settings as they stand now.
  void ShowOptionMarks();
  // An option item chosen: its row's command.
  void CommandOption(const OptionItem& row);

  void CommandNewGame();
  void CommandGameType(int type);
  void CommandLevel(int level);
  void CommandSkin(int skin);
  void CommandRotate(bool right);
  void CommandSound();
  void CommandHint();
  void CommandShowDisLines();
  void CommandFillLines();
  // An on/off value of the window's settings turned over; the window redrawn.
  void CommandFlag(Setting setting);
  void CommandMusic();
  void CommandFullScreen();
  // 100, 150 or 200 per cent of the designed window, at once.
  void CommandWindowSize(int percent);
  void CommandBackgroundColor();
  void CommandKeyboard();
  void CommandGamePad();
  void CommandControls();
  void CommandLanguage(int index);
  void CommandHighScores();
  void CommandHistory();
  void CommandHelpContents();
  void CommandAbout();
  void CommandMusicBox();
  void CommandMail();
  void CommandOurGame(int index);

  // The settings as they stand, written whole; nothing while the load applies
  // what the file holds.
  void SaveSettings() { saver_.Save(); }
  // The one way the player's changes reach the settings file (the Music Box's too).
  SettingsSaver& settings() { return saver_; }
  // All settings to their defaults, written whole.
  void SaveInRegistry();
  // The stored settings read into the game and the window.
  SettingsStore::LoadResult LoadSettings();
  // The load's own commands apply what the file holds: they save nothing.
  void SetLoading(bool loading) { saver_.SetLoading(loading); }
  // Only the damaged values, after a copy of the file; returns the copy's name.
  QString WriteRepairs(const QStringList& damaged);
  // The stored game pad could not be had: this run plays by keyboard, but the
  // file keeps the player's choice until they choose again.
  void KeepStoredPad(bool keep) { keepStoredPad_ = keep; }

  // Made when first asked for; null until then.
  frmHelp* helpWindow() const { return help_; }

 private:
  // The first menu opened, or the last closed.
  void MenusOpen(bool open);
  // Takes the keys back from the menu bar while a game runs.
  void KeysToTheGame();
  void ApplyLanguage(int index);
  // The settings as the file should hold them now.
  StoredSettings Current() const;

  MainWindow& window_;
  SettingsStore& store_;
  Dialogs& dialogs_;
  Game* const game_;
  GameDriver* const driver_;
  GamePadLink* const pad_;
  MediaLink* const media_;
  const MainMenus& menus_;
  BlockPictures& pictures_;
  ShellSettings& shellSettings_;
  ColorChooser colors_;
  MenuWatch* menuWatch_ = nullptr;
  frmHelp* help_ = nullptr;  // made on first use
  bool keepStoredPad_ = false;
  SettingsSaver saver_;
};

}  // namespace ostak
