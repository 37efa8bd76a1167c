#pragma once
// The game window: the well, the panel with best score, score, next piece,
// lines and level, the Start and Pause buttons and the menu bar. It is the
// game core's host: the core draws, labels and asks through it.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "BlockPictures.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Game.h"
#include "LangLines.h"
#include "LangTable.h"
#include "MainMenus.h"
#include "Metrics.h"
#include "SettingsStore.h"
#include "StoredSettings.h"

class QLabel;
class QTimer;
class QWidget;

namespace ostak {

class DeviceLoader;
class FlatButton;
class GamePadLink;
class GameDriver;
class PreviewView;
class WellView;
class ScoresLink;
class MediaLink;
class IconMenuLink;
class frmAbout;
class frmBackGround;
class frmHelp;

class MainWindow : public QMainWindow, public Host {
  Q_OBJECT
 public:
  MainWindow(SettingsStore& store, QString programFolder, Dialogs& dialogs,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  Game& game() { return *game_; }
  // The stored settings only the window uses; the game keeps its own.
  ShellSettings& shellSettings() { return shellSettings_; }
  GameDriver& driver() { return *driver_; }
  GamePadLink& gamePad() { return *pad_; }
  DeviceLoader& devices() { return *devices_; }
  BlockPictures& pictures() { return pictures_; }
  SettingsStore& store() { return store_; }
  Dialogs& dialogs() { return dialogs_; }
  const Metrics& metrics() const { return metrics_; }
  const QString& programFolder() const { return folder_; }

  // Fixes the resolution's metrics (splash step of start-up).
  void SetMetrics(const Metrics& metrics);
  // Windows that start-up loads hidden before this one. The Music Box, the
  // About box and the full-screen backdrop cost the start pictures and
  // controls that most runs never show: they are made when first shown.
  void LoadMusicWindow();
  void LoadHighScoreWindow();
  frmAbout& AboutBox();
  frmBackGround& Backdrop();
  // Null until the backdrop was first needed.
  frmBackGround* backdrop() const { return backdrop_.get(); }

  // The load handler. False when the program must end (unsupported resolution).
  // `unloadSplash` runs where the splash goes away.
  bool Load(const std::function<void()>& unloadSplash);
  // All settings to their defaults, written whole.
  void SaveInRegistry();
  void SaveSettings();
  // The stored settings read into the game and the window.
  SettingsStore::LoadResult LoadSettings();

  // --- Host.
  void DrawCell(int col, int row, int value) override;
  void PresentWell() override;
  void SetLabel(Label label, int64_t value) override;
  void SetHintBars(const std::array<bool, 10>& shown) override;
  void ShowPreview(const Preview& preview) override;
  void SetWindowTitle(const std::string& title) override;
  void ShowPausePicture(bool shown) override;
  void ShowGameOverPicture(bool shown) override;
  void ShowStartButton(ButtonPair pair, bool startShown) override;
  void EnableMenuItem(MenuItem item, bool enabled) override;
  void EnableIdleRepaint(bool enabled) override { idleRepaint_ = enabled; }
  void FocusWell() override;
  bool ConfirmNewGame() override;
  void PlaySound(const std::string& file) override;
  int64_t PlaySoundWait(const std::string& file) override;
  void CheckHighScore() override;
  void GameTypeApplied(int gameType) override;

  // A language line as the user should read it: the table's, or the English
  // text when no language file gave one.
  QString Text(int line) const;
  QString Text(LangLine line) const { return Text(LineNumber(line)); }
  // The interface language in use, when it is one of the nine.
  std::optional<Language> InterfaceLanguage() const;
  // Tells the player something once a run: at once when the window is up,
  // else right after its first paint.
  void Notify(const QString& text);

  // --- Controls, as the tests and the benchmark look at them.
  const MainMenus& menus() const { return menus_; }
  WellView* well() const { return well_; }
  PreviewView* preview() const { return preview_; }
  QLabel* label(const char* name) const;
  // A caption or value label sized to its text, centred over the panel.
  void FitLabel(QLabel* label);
  QWidget* hintBar(int column) const { return hints_.at(column - 1); }
  QLabel* pausePicture() const { return picPause_; }
  QLabel* gameOverPicture() const { return picGameOver_; }
  FlatButton* startButton(ButtonPair pair) const;
  FlatButton* pauseButton(ButtonPair pair) const;
  bool idleRepaint() const { return idleRepaint_; }
  // tmrTimer2: repaints the well while a dialog covers it.
  void SetRepaintTimer(bool enabled);
  bool repaintTimerOn() const;
  frmHelp* helpWindow() const { return help_; }
  const cLangTable& langTable() const { return lang_; }
  bool iconMenuAttached() const;
  MediaLink& media() { return *media_; }

  // The menu commands (also reachable through the menu actions).
  void CommandNewGame();
  void CommandGameType(int type);
  void CommandLevel(int level);
  void CommandSkin(int skin);
  void CommandRotate(bool right);
  void CommandSound();
  void CommandHint();
  void CommandShowDisLines();
  void CommandFillLines();
  void CommandMusic();
  void CommandFullScreen();
  void CommandBackgroundColor();
  void CommandKeyboard();
  void CommandGamePad();
  void CommandLanguage(int index);
  void CommandHighScores();
  void CommandHelpContents();
  void CommandAbout();
  void CommandMusicBox();
  void CommandMail();
  void CommandOurGame(int index);

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ApplyLayout();
  void BuildMenus();
  // The first menu opened, or the last closed.
  void MenusOpen(bool open);
  // Takes the keys back from the menu bar while a game runs.
  void KeysToTheGame();
  void ApplyBackColor();
  void ApplySettingsToMenus();
  void ApplyLanguage(int index);
  void ShowBestScore();
  // The window has been painted once: the player sees it. The device modules
  // are read now, then DevicesLoaded.
  void FirstPainted();
  void AttachIconMenu();
  void DevicesLoaded();
  void Shutdown();
  QString PicturePath(const QString& name) const;

  SettingsStore& store_;
  QString folder_;
  Dialogs& dialogs_;
  ColorChooser colors_;
  SteadyClock clock_;
  std::unique_ptr<Game> game_;
  GameDriver* driver_ = nullptr;
  DeviceLoader* devices_ = nullptr;
  GamePadLink* pad_ = nullptr;
  BlockPictures pictures_;
  Metrics metrics_;
  ShellSettings shellSettings_;
  cLangTable lang_;
  MainMenus menus_;
  MenuWatch* menuWatch_ = nullptr;
  std::unique_ptr<frmBackGround> backdrop_;  // a window of its own, made on first use
  frmAbout* about_ = nullptr;  // made on first use
  frmHelp* help_ = nullptr;  // made on first use
  QTimer* tmrTimer2_ = nullptr;
  std::unique_ptr<ScoresLink> scores_;
  std::unique_ptr<MediaLink> media_;
  std::unique_ptr<IconMenuLink> iconMenu_;

  QWidget* client_ = nullptr;
  WellView* well_ = nullptr;
  PreviewView* preview_ = nullptr;
  std::array<QWidget*, 10> hints_{};
  QLabel* picPause_ = nullptr;
  QLabel* picGameOver_ = nullptr;
  std::array<FlatButton*, 4> buttons_{};  // cmdStart, cmdPause, cmdStart2, cmdPause2
  std::array<QWidget*, 8> frames_{};
  QPixmap background_;
  bool idleRepaint_ = false;
  bool closing_ = false;
  bool painted_ = false;
  // The load's own commands apply what the file holds: they save nothing.
  bool loading_ = false;
  // The stored game pad could not be had: this run plays by keyboard, but the
  // file keeps the player's choice until they choose again.
  bool keepStoredPad_ = false;
  QStringList pendingNotices_;
  QStringList noticesGiven_;
};

}  // namespace ostak
