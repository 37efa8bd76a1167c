#pragma once
// The game window: the well, the panel with best score, score, next piece,
// lines and level, the Start and Pause buttons and the menu bar, and its
// events. The core draws, labels and asks through its GameHost; the menus'
// commands are MainCommands; its load is WindowLoader.
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "core/Clock.h"
#include "core/Game.h"
#include "core/LangLines.h"
#include "shell/lang/LangTable.h"
#include "shell/mainwindow/BlockPictures.h"
#include "shell/mainwindow/Dialogs.h"
#include "shell/mainwindow/GameFace.h"
#include "shell/mainwindow/MainMenus.h"
#include "shell/mainwindow/Metrics.h"
#include "shell/mainwindow/MusicWindow.h"
#include "shell/mainwindow/ScoresWindow.h"
#include "shell/settings/StoredSettings.h"

class QLabel;
class QTimer;
class QWidget;

namespace ostak {

class DeviceLoader;
class FlatButton;
class GameHost;
class MainCommands;
class GamePadLink;
class GameDriver;
class PreviewView;
class SettingsStore;
class WellView;
class ScoresLink;
class MediaLink;
class IconMenuLink;
class frmAbout;
class frmBackGround;
class frmHelp;

class MainWindow : public QMainWindow, public GameFace, public ScoresWindow, public MusicWindow {
  Q_OBJECT
 public:
  // The game runs on `clock`; `engines` makes the engine of each game type.
  MainWindow(SettingsStore& store, QString programFolder, Dialogs& dialogs, const Clock& clock,
             Game::EngineFactory engines, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's parts.
  Game& game() override { return *game_; }
  GameHost& host() { return *host_; }
  // The stored settings only the window uses; the game keeps its own.
  ShellSettings& shellSettings() override { return shellSettings_; }
  MainCommands& commands() { return *commands_; }
  GameDriver& driver() { return *driver_; }
  GamePadLink& gamePad() { return *pad_; }
  DeviceLoader& devices() { return *devices_; }
  BlockPictures& pictures() override { return pictures_; }
  SettingsStore& store() override { return store_; }
  Dialogs& dialogs() override { return dialogs_; }
  MediaLink& media() { return *media_; }
  ScoresLink& scores() { return *scores_; }
  IconMenuLink& iconMenu() { return *iconMenu_; }
  cLangTable& langTable() override { return lang_; }
  const Metrics& metrics() const { return metrics_; }
  const QString& programFolder() const override { return folder_; }

  // Fixes the resolution's metrics (splash step of start-up).
  void SetMetrics(const Metrics& metrics);
  // Windows that start-up loads hidden before this one. The Music Box, the
  // About box and the full-screen backdrop cost the start pictures and
  // controls that most runs never show: they are made when first shown.
  void LoadMusicWindow();
  void LoadHighScoreWindow();
  frmAbout& AboutBox();
  frmBackGround& Backdrop();
  // The backdrop's title in the language of the menus.
  void NameBackdrop();
  // Null until the backdrop was first needed.
  frmBackGround* backdrop() const { return backdrop_.get(); }

  // The load handler (WindowLoader). False when the program must end
  // (unsupported resolution). `unloadSplash` runs where the splash goes away.
  bool Load(const std::function<void()>& unloadSplash);
  // Steps of the load that lay out the window: the resolution's background
  // picture, and the larger Start and Pause buttons of 120 dots per inch.
  void LoadBackground();
  void UseLargeButtons();
  // The device modules are read once the window has been painted, or a
  // little later where nothing paints it.
  void WatchFirstPaint();

  // A language line as the user should read it: the table's, or the English
  // text when no language file gave one.
  QString Text(int line) const override;
  QString Text(LangLine line) const { return Text(LineNumber(line)); }
  // The interface language in use, when it is one of the nine.
  std::optional<Language> InterfaceLanguage() const override;
  // Tells the player something once a run: at once when the window is up,
  // else right after its first paint.
  void Notify(const QString& text) override;
  void ShowBestScore();

  // GameFace, the rest of what GameHost needs.
  void SetTitle(const QString& title) override { setWindowTitle(title); }
  bool AskQuestion(const QString& text) override { return dialogs_.Question(this, text); }
  int64_t PlayEffectWait(const QString& file) override;
  void CheckHighScore() override;
  void GameTypeChosen() override;

  // ScoresWindow, the rest of what the best-ten side needs.
  QWidget* ScoresOwner() override { return this; }
  QString LanguageName() const override;
  int Dpi() const override { return metrics_.dpi; }
  void ShowBestScoreValue(double best) override;
  void PlayEffect(const QString& file) override;

  // MusicWindow, the rest of what the sound and music side needs.
  QWidget* MusicOwner() override { return this; }
  SettingsSaver& settingsSaver() override;
  void SetMusicMark(bool checked) override;
  bool SoundsOn() override;

  // The well's colour on the well, the empty cell and the preview.
  void ApplyBackColor();
  QString PicturePath(const QString& name) const;
  // A picture of the window ("paused.jpg") at its designed size times the
  // window size, drawn from the sharper "@2x" file where one is needed.
  QPixmap Picture(const QString& name) const override;
  // The stored window size onto the window, its pictures and its dialogs:
  // the largest size up to it that fits the free area of the window's screen
  // (the stored choice is kept for a screen where it fits), the window
  // centred where it was, or over the backdrop in full screen.
  void ApplyWindowSize();
  // The window size again when the screen, its free area or the desktop's
  // frame round the window changed.
  void FitToScreen();
  // The whole window at a size, frame and menu bar included.
  QSize OuterSizeAt(int percent) const;
  // The area of the window's screen that panels leave free.
  QRect AvailableArea() const;
  // The largest size up to the stored one that fits there.
  int FittingWindowSize() const;
  bool closing() const { return closing_; }

  // --- Controls.
  const MainMenus& menus() const override { return menus_; }
  WellView* well() const override { return well_; }
  PreviewView* preview() const override { return preview_; }
  QLabel* label(const char* name) const override;
  // A caption or value label sized to its text, centred over the panel.
  void FitLabel(QLabel* label) override;
  QWidget* hintBar(int column) const override { return hints_.at(column - 1); }
  QLabel* pausePicture() const override { return picPause_; }
  QLabel* gameOverPicture() const override { return picGameOver_; }
  FlatButton* startButton(ButtonPair pair) const override;
  FlatButton* pauseButton(ButtonPair pair) const override;
  ButtonPair buttonPair() const override {
    return metrics_.Large() ? ButtonPair::Large : ButtonPair::Small;
  }
  QSize clientSize() const;
  // tmrTimer2: repaints the well while a dialog covers it.
  void SetRepaintTimer(bool enabled) override;
  bool repaintTimerOn() const;
  frmHelp* helpWindow() const;
  bool iconMenuAttached() const;

 signals:
  void Closed();
  // The device modules are in (or known to be missing) and the media and pad have them.
  void DevicesIn();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ApplyLayout();
  // The Window Size menu: the sizes that fit, the one in effect checked.
  void OfferWindowSizes();
  QMargins FrameMargins() const;
  void WatchScreen();
  // The window has been painted once: the player sees it. The device modules
  // are read now, then DevicesLoaded.
  void FirstPainted();
  void AttachIconMenu();
  void DevicesLoaded();
  // No window of ours has the focus: another program took it.
  void CheckFocusLost();
  void Shutdown();

  SettingsStore& store_;
  QString folder_;
  Dialogs& dialogs_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<Game> game_;
  GameDriver* driver_ = nullptr;
  DeviceLoader* devices_ = nullptr;
  GamePadLink* pad_ = nullptr;
  BlockPictures pictures_;
  Metrics metrics_;
  ShellSettings shellSettings_;
  cLangTable lang_;
  MainMenus menus_;
  std::unique_ptr<frmBackGround> backdrop_;  // a window of its own, made on first use
  frmAbout* about_ = nullptr;                // made on first use
  QTimer* tmrTimer2_ = nullptr;
  QTimer* focusSettle_ = nullptr;
  std::unique_ptr<ScoresLink> scores_;
  std::unique_ptr<MediaLink> media_;
  std::unique_ptr<IconMenuLink> iconMenu_;
  std::unique_ptr<MainCommands> commands_;

  QWidget* client_ = nullptr;
  WellView* well_ = nullptr;
  PreviewView* preview_ = nullptr;
  std::array<QWidget*, 10> hints_{};
  QLabel* picPause_ = nullptr;
  QLabel* picGameOver_ = nullptr;
  std::array<FlatButton*, 4> buttons_{};  // cmdStart, cmdPause, cmdStart2, cmdPause2
  std::array<QWidget*, 8> frames_{};
  QPixmap background_;
  QFont baseFont_;  // the application's face at the designed size
  bool closing_ = false;
  bool painted_ = false;
  bool fitting_ = false;
  QMargins knownFrame_;
  QMetaObject::Connection screenWatch_;
  QMetaObject::Connection areaWatch_;
  QStringList pendingNotices_;
  QStringList noticesGiven_;
};

}  // namespace ostak
