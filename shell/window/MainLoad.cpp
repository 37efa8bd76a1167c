// The window's load handler, its events and shutdown.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "BenchMark.h"
#include "ProgramFolders.h"
#include "DeviceLoader.h"
#include "FlatButton.h"
#include "GameDriver.h"
#include "GamePadLink.h"
#include "IconMenuLink.h"
#include "KeyMap.h"
#include "Languages.h"
#include "MainWindow.h"
#include "MediaLink.h"
#include "OwnTexts.h"
#include "PreviewView.h"
#include "ScoresLink.h"
#include "SettingsStore.h"
#include "WellView.h"
#include "WebLinks.h"
#include "frmAbout.h"
#include "frmBackGround.h"
#include "frmHelp.h"

namespace ostak {

void MainWindow::LoadMusicWindow() { media_->LoadMusicWindow(); }
void MainWindow::LoadHighScoreWindow() { scores_->LoadWindow(); }
frmAbout& MainWindow::AboutBox() {
  if (!about_) about_ = new frmAbout(folder_, metrics_.dpi, this);
  return *about_;
}

frmBackGround& MainWindow::Backdrop() {
  if (!backdrop_) backdrop_ = std::make_unique<frmBackGround>(folder_, metrics_.dpi, this);
  return *backdrop_;
}

bool MainWindow::Load(const std::function<void()>& unloadSplash) {
  auto yield = [] { QCoreApplication::processEvents(); };
  Game& game = *game_;

  // 1. Hidden, centred on the screen.
  hide();
  auto centre = [this] {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
  };
  centre();

  BenchMark("load.2");
  // 2. The game pad is asked once, and its range scaled to the client area.
  // Its module pulls in a large library: unless the stored control is the pad,
  // the question waits until the window is up (DevicesLoaded) or the Game Pad
  // command asks for it.
  if (game.Settings().GamePadMode != 0) pad_->Query(client_->size());

  BenchMark("load.3");
  // 3. The resolution's pictures and sizes.
  if (!metrics_.Supported()) {
    dialogs_.Critical(this, Text(LangLine::ResolutionUnsupported));
    return false;
  }
  // The pause and game-over pictures are read when first shown (MainHost).
  background_.load(PicturePath("background.jpg"));
  ApplyLayout();
  centre();
  if (metrics_.Large()) {
    buttons_[0]->hide();
    buttons_[1]->hide();
    buttons_[2]->show();
    buttons_[2]->setEnabled(true);
  }

  BenchMark("load.4");
  // 4. First start, or another version wrote the store: every default.
  yield();
  if (store_.NeedsDefaults()) SaveInRegistry();

  BenchMark("load.5");
  // 5. A damaged value takes its default; the others keep what the file holds.
  // The commands below only apply them, so they save nothing: the file is
  // written only where a value was damaged, at the end of the load.
  loading_ = true;
  const SettingsStore::LoadResult loaded = LoadSettings();

  BenchMark("load.6");
  // 6. The well's colour on the well, the empty cell and the preview.
  ApplyBackColor();
  driver_->Command([&game] { game.RefreshBlockPictures(); });

  BenchMark("load.7");
  // 7. The settings onto the menus; the load has put every value in its range.
  const GameSettings& settings = game.Settings();
  menus_.mnuSound->setChecked(settings.Sounds);
  // A stored game pad that cannot be had leaves the keyboard in control for
  // this run only.
  const bool padStored = settings.GamePadMode != 0;
  if (padStored) CommandGamePad();
  if (!padStored || !pad_->Polling()) {
    CommandKeyboard();
    keepStoredPad_ = padStored;
  }
  menus_.mnuHint->setChecked(settings.Hint);
  menus_.mnuShowDisLines->setChecked(settings.DisLines);
  for (int i = 0; i < 10; ++i) menus_.mnuLevel[i]->setChecked(i == settings.StartLevel);
  SetLabel(Label::Level, settings.StartLevel);
  menus_.mnuFillLines->setChecked(settings.FillLines);
  for (int i = 1; i <= kSkinCount; ++i) menus_.mnuSkin[i]->setChecked(i == shellSettings_.SkinNumber);
  pictures_.LoadSkin(shellSettings_.SkinNumber);
  driver_->Command([&game] { game.RefreshBlockPictures(); });
  if (shellSettings_.MusicOn) {
    menus_.mnuMusic->setChecked(true);
    media_->StartMusic();
  } else {
    menus_.mnuMusic->setChecked(false);
  }

  BenchMark("load.8");
  // 8. The stored language; an unknown name keeps the designed captions.
  if (const auto language = LanguageFromName(QString::fromStdString(shellSettings_.LanguageName))) {
    const auto& all = AllLanguages();
    CommandLanguage(int(std::find(all.begin(), all.end(), *language) - all.begin()));
  }

  BenchMark("load.9");
  // 9. Rotation direction.
  if (settings.Turn != Turning::Unchosen) CommandRotate(settings.Turn == Turning::Right);

  BenchMark("load.10");
  // 10. The game type: title, marks and best score.
  CommandGameType(settings.GameType);

  BenchMark("load.11");
  // 11.
  menus_.mnuFullScreen->setChecked(shellSettings_.FullScreenMode != 0);

  BenchMark("load.12");
  // 12. The icon menus: made once the window is up (FirstPainted), since no
  // menu can open before.

  BenchMark("load.13");
  // 13. The classic operations once each on a piece with no shape: a redraw.
  yield();
  driver_->Command([&game] { game.StartupProbe(); });

  BenchMark("load.14");
  // 14. Best score of the type.
  ShowBestScore();

  BenchMark("load.15");
  // 15. Full-screen mode, read again. The backdrop, a picture the size of the
  // screen, comes up right after the game window's first paint (FirstPainted),
  // so that the player does not wait for it.
  shellSettings_.FullScreenMode = store_.ReadSetting(Setting::ScreenMode).trimmed().toInt();

  // Only what was damaged is written back, after a copy of the file as it was.
  loading_ = false;
  if (!loaded.Ok()) {
    StoredSettings stored{game.Settings(), shellSettings_};
    if (keepStoredPad_) stored.game.GamePadMode = 1;
    const QString copy = store_.WriteRepairs(loaded.damaged, stored);
    Notify(OwnTextOf(OwnText::SettingsRepaired, InterfaceLanguage())
               .arg(loaded.damaged.join(QStringLiteral(", ")), QDir::toNativeSeparators(copy)));
  }

  BenchMark("load.16");
  // 16. The splash goes, the window comes.
  yield();
  if (unloadSplash) unloadSplash();
  yield();
  show();
  raise();
  activateWindow();
  FocusWell();

  // The device modules are read on a helper thread once the window is up:
  // after its first paint, or a little later where nothing paints it.
  QTimer::singleShot(500, this, [this] { FirstPainted(); });
  return true;
}

void MainWindow::AttachIconMenu() {
  // When the component can be had; the captions are those of the language now.
  if (iconMenu_->Create(ProgramModuleFolder(), this)) {
    std::vector<std::pair<QString, QString>> bindings = {
        {menus_.mnuNewGame->text(), "NEW"},         {menus_.mnuMusicBox->text(), "MUSIC"},
        {menus_.mnuOtherOurGames->menuAction()->text(), "WEB"},
        {menus_.mnuContents->text(), "HELP"},       {menus_.mnuMail->text(), "MAIL"},
        {menus_.mnuHighScore->text(), "TABLE"},     {menus_.mnuBackgroundColor->text(), "COLOR"},
        {menus_.mnuGameControl->menuAction()->text(), "CONTROL"}};
    const auto& ourGames = OurGamesEntries();
    for (size_t i = 0; i < menus_.ourGames.size() && i < ourGames.size(); ++i)
      bindings.emplace_back(menus_.ourGames[i]->text(), ourGames[i].iconKey);
    // The menus tile a texture of their own: the window's picture has the
    // well's rim near its corner, which would run through every menu.
    const QPixmap texture(metrics_.PictureFile(folder_ + "/pics/menu.jpg"));
    iconMenu_->Attach(this, texture.isNull() ? background_ : texture, folder_ + "/pics/icons",
                      bindings);
  }
}

void MainWindow::FirstPainted() {
  if (painted_) return;
  painted_ = true;
  BenchMark("painted");
  // Queued: the paint ends first.
  QTimer::singleShot(0, this, [this] {
    if (closing_) return;
    if (shellSettings_.FullScreenMode == 1 && !Backdrop().BackdropOn()) Backdrop().ShowBackdrop();
    // The large application icon is decoded only now; the desktop takes it
    // whenever it comes.
    QApplication::setWindowIcon(QIcon(folder_ + "/pics/ostakpro.png"));
    devices_->Preload([this] { DevicesLoaded(); });
    AttachIconMenu();
    // What the load repaired, now that the player can see the window.
    for (const QString& text : std::exchange(pendingNotices_, {})) dialogs_.Warning(this, text);
  });
}

void MainWindow::DevicesLoaded() {
  if (closing_) return;
  BenchMark("devices");
  media_->DevicesArrived(devices_->MediaModule());
  if (!pad_->Queried()) pad_->Query(client_->size());
  BenchMark("devices in");
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool keyEvent =
      type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
  // Alt alone puts the menu bar into keyboard mode, which would take the
  // arrows and Space from the game while it runs on: while a game runs, Alt
  // alone does nothing. Alt with a menu's letter still opens that menu (and
  // an open menu holds the game); paused or between games Alt works as ever.
  if (keyEvent && watched->isWidgetType() && !closing_ && AltAlone(*static_cast<QKeyEvent*>(event)) &&
      static_cast<QWidget*>(watched)->window() == this && game_->State().IsRunning() &&
      !game_->Globals().Paused && !game_->Globals().GameOver)
    return true;
  // Every key reaches the window before its controls (the menu bar keeps its own).
  if (type == QEvent::KeyPress && watched->isWidgetType() && !closing_) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() == this && !qobject_cast<QMenuBar*>(w)) {
      if (const auto vk = VirtualKeyOf(*static_cast<QKeyEvent*>(event))) {
        driver_->Command([this, code = *vk] { game_->KeyDown(code); });
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && !closing_) {
    const bool minimised = isMinimized();
    driver_->Command([this, minimised] { game_->WindowStateChanged(minimised); });
    if (backdrop_ && shellSettings_.FullScreenMode == 1) backdrop_->MainWindowStateChanged(windowState());
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    well_->update();
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Shutdown();
  event->accept();
  emit Closed();
}

void MainWindow::Shutdown() {
  if (closing_) return;
  closing_ = true;
  // No question, nothing saved: settings and scores were written when they changed.
  media_->StopMusic();
  pad_->SetPolling(false);
  SetRepaintTimer(false);
  driver_->Stop();
  game_->Close();
  if (scores_->dialog()) scores_->dialog()->hide();
  if (backdrop_) backdrop_->HideBackdrop();
  if (help_) help_->close();
}

}  // namespace ostak
