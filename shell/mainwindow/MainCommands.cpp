// The menu bar and its commands. Every option command changes its setting and
// puts the check marks right inside saver_.Apply, which then saves the
// settings and checks the write.
#include "shell/mainwindow/MainCommands.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "shell/controls/frmControls.h"
#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/WindowParts.h"
#include "shell/dialogs/frmAbout.h"
#include "shell/dialogs/frmBackGround.h"
#include "shell/dialogs/frmHelp.h"
#include "shell/lang/LangTargets.h"
#include "shell/lang/Languages.h"
#include "shell/lang/OwnTexts.h"
#include "shell/lang/ToolkitTranslation.h"
#include "shell/mainwindow/Colors.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/GameHost.h"
#include "shell/mainwindow/GamePadLink.h"
#include "shell/mainwindow/IconMenuLink.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MediaLink.h"
#include "shell/mainwindow/PreviewView.h"
#include "shell/mainwindow/ScoresLink.h"
#include "shell/mainwindow/WellView.h"
#include "shell/settings/SettingsStore.h"

namespace ostak {
namespace {
// How long after the last menu closed the game window is put back in front of the backdrop.
constexpr int kBackInFrontMs = 100;
}  // namespace

MainCommands::MainCommands(MainWindow& window)
    : window_(window),
      store_(window.store()),
      dialogs_(window.dialogs()),
      game_(&window.game()),
      driver_(&window.driver()),
      pad_(&window.gamePad()),
      media_(&window.media()),
      menus_(window.menus()),
      pictures_(window.pictures()),
      shellSettings_(window.shellSettings()),
      colors_(dialogs_),
      saver_(
          store_, [this] { return Current(); },
          [this](const QString& file) {
            window_.Notify(OwnTextOf(OwnText::SettingsNotSaved, window_.InterfaceLanguage())
                               .arg(QDir::toNativeSeparators(file)));
          }) {}

// The watch calls back into the commands: it goes with them, before the
// window deletes its children.
MainCommands::~MainCommands() { delete menuWatch_; }

void MainCommands::Connect() {
  const MainMenus& m = menus_;
  auto on = [this](QAction* a, auto f) { QObject::connect(a, &QAction::triggered, &window_, f); };
  on(m.mnuNewGame, [this] { CommandNewGame(); });
  on(m.mnuExit, [this] { window_.close(); });
  for (int t = 1; t <= kGameTypes; ++t) on(m.gameType[t], [this, t] { CommandGameType(t); });
  on(m.mnuMusicBox, [this] { CommandMusicBox(); });
  on(m.mnuBackgroundColor, [this] { CommandBackgroundColor(); });
  // The player's own choice of control replaces the stored one.
  on(m.mnuKeyboard, [this] {
    keepStoredPad_ = false;
    CommandKeyboard();
  });
  on(m.mnuGamePad, [this] { CommandGamePad(); });
  on(m.mnuControls, [this] { CommandControls(); });
  for (int i = 0; i < 10; ++i) on(m.mnuLevel[i], [this, i] { CommandLevel(i); });
  for (int i = 1; i <= 5; ++i) on(m.mnuSkin[i], [this, i] { CommandSkin(i); });
  on(m.mnuRotateRight, [this] { CommandRotate(true); });
  on(m.mnuRotateLeft, [this] { CommandRotate(false); });
  on(m.mnuMusic, [this] { CommandMusic(); });
  on(m.mnuSound, [this] { CommandSound(); });
  on(m.mnuHint, [this] { CommandHint(); });
  on(m.mnuShowDisLines, [this] { CommandShowDisLines(); });
  on(m.mnuFullScreen, [this] { CommandFullScreen(); });
  on(m.mnuFillLines, [this] { CommandFillLines(); });
  for (size_t i = 0; i < m.windowSize.size(); ++i)
    on(m.windowSize[i], [this, i] { CommandWindowSize(kWindowSizes[i]); });
  for (int i = 0; i < kLanguageCount; ++i) on(m.languages[i], [this, i] { CommandLanguage(i); });
  on(m.mnuHighScore, [this] { CommandHighScores(); });
  on(m.mnuContents, [this] { CommandHelpContents(); });
  on(m.mnuAbout, [this] { CommandAbout(); });
  on(m.mnuMail, [this] { CommandMail(); });
  for (int i = 0; i < int(m.ourGames.size()); ++i)
    on(m.ourGames[i], [this, i] { CommandOurGame(i); });
  // An open menu holds the game: no piece falls behind a menu the player is reading.
  menuWatch_ = new MenuWatch(
      window_.menuBar(), [this](bool open) { MenusOpen(open); }, &window_);
  QObject::connect(driver_, &GameDriver::Settled, &window_, [this] { KeysToTheGame(); });
}

void MainCommands::MenusOpen(bool open) {
  if (open) {
    driver_->Hold();
    return;
  }
  driver_->Release();
  // The window manager may have raised and activated the backdrop while the
  // menu was open; the toolkit then does not tell the backdrop, which would
  // have brought the game window back, and the game would run on unseen.
  // It is brought back once the window manager is done with the click that
  // closed the menu, unless the player has gone to another program.
  if (!window_.closing() && window_.backdrop() && window_.backdrop()->isVisible()) {
    QTimer::singleShot(kBackInFrontMs, &window_, [this] {
      const QWidget* active = QApplication::activeWindow();
      if (window_.closing() || !window_.backdrop()->isVisible() ||
          (active != &window_ && active != window_.backdrop()))
        return;
      window_.raise();
      window_.activateWindow();
    });
  }
  KeysToTheGame();
}

void MainCommands::KeysToTheGame() {
  // A menu left with Escape, or Alt pressed before the game started or
  // resumed, leaves the menu bar taking the arrows and Space: while a game
  // runs, they are the game's.
  QMenuBar* bar = window_.menuBar();
  if (window_.closing() || menuWatch_->AnyOpen() || !game_->State().IsRunning() ||
      game_->Globals().Paused)
    return;
  if (!bar->activeAction() && !bar->hasFocus()) return;
  QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &leave);
  window_.well()->setFocus(Qt::OtherFocusReason);
}

void MainCommands::CommandNewGame() {
  driver_->Command([this] { game_->NewGameCommand(); });
}

void MainCommands::CommandGameType(int type) {
  // A Cancel to the question leaves the old marks: put them back first.
  for (int t = 1; t <= kGameTypes; ++t)
    menus_.gameType[t]->setChecked(t == game_->Settings().GameType);
  driver_->Command([this, type] { game_->SelectGameType(type); });
}

void MainCommands::CommandLevel(int level) {
  saver_.Apply([this, level] {
    driver_->Command([this, level] { game_->SelectStartLevel(level); });
    for (int i = 0; i < 10; ++i) menus_.mnuLevel[i]->setChecked(i == level);
  });
}

void MainCommands::CommandSkin(int skin) {
  saver_.Apply([this, skin] {
    for (int i = 1; i <= 5; ++i) menus_.mnuSkin[i]->setChecked(i == skin);
    pictures_.LoadSkin(skin);
    shellSettings_.SkinNumber = static_cast<int16_t>(skin);
    driver_->Command([this] { game_->RefreshBlockPictures(); });
  });
}

void MainCommands::CommandRotate(bool right) {
  saver_.Apply([this, right] {
    game_->SetTurning(right ? Turning::Right : Turning::Left);
    menus_.mnuRotateRight->setChecked(right);
    menus_.mnuRotateLeft->setChecked(!right);
  });
}

void MainCommands::CommandSound() {
  saver_.Apply([this] {
    game_->SetSounds(!game_->Settings().Sounds);
    menus_.mnuSound->setChecked(game_->Settings().Sounds);
  });
}

void MainCommands::CommandHint() {
  driver_->Command([this] {
    game_->ToggleHint();
    // Saved behind the toggle, which waits while an animation blocks the game.
    game_->scheduler().Post(Scheduler::Input::Command(
        [this] { saver_.Apply([this] { menus_.mnuHint->setChecked(game_->Settings().Hint); }); }));
  });
}

void MainCommands::CommandShowDisLines() {
  saver_.Apply([this] {
    game_->SetDisLines(!game_->Settings().DisLines);
    menus_.mnuShowDisLines->setChecked(game_->Settings().DisLines);
  });
}

void MainCommands::CommandFillLines() {
  saver_.Apply([this] {
    const bool wasOn = game_->Settings().FillLines;
    game_->SetFillLines(!wasOn);
    menus_.mnuFillLines->setChecked(!wasOn);
  });
}

void MainCommands::CommandMusic() {
  saver_.Apply([this] { shellSettings_.MusicOn = !shellSettings_.MusicOn; });
  if (shellSettings_.MusicOn)
    media_->StartMusic();
  else
    media_->StopMusic();
  menus_.mnuMusic->setChecked(shellSettings_.MusicOn);
}

void MainCommands::CommandFullScreen() {
  saver_.Apply([this] {
    if (shellSettings_.FullScreenMode != 0) {
      if (window_.backdrop()) window_.backdrop()->HideBackdrop();
      shellSettings_.FullScreenMode = 0;
      menus_.mnuFullScreen->setChecked(false);
    } else {
      menus_.mnuFullScreen->setChecked(true);
      window_.Backdrop().ShowBackdrop();
      shellSettings_.FullScreenMode = 1;
    }
  });
}

void MainCommands::CommandWindowSize(int percent) {
  if (!Metrics::IsWindowSize(percent)) return;
  saver_.Apply([this, percent] {
    for (size_t i = 0; i < kWindowSizes.size(); ++i)
      menus_.windowSize[i]->setChecked(kWindowSizes[i] == percent);
    if (shellSettings_.WindowSize == percent && window_.metrics().zoom == percent) return false;
    shellSettings_.WindowSize = percent;
    window_.ApplyWindowSize();
    return true;
  });
}

void MainCommands::CommandBackgroundColor() {
  driver_->Command([this] {
    saver_.Apply([this] {
      // The chooser opens at the well's colour, the one it would change.
      colors_.SetColor(FromStoredColor(shellSettings_.BoardBackColor));
      if (!colors_.ShowColor(&window_)) return false;  // cancelled: nothing changes
      shellSettings_.BoardBackColor = ToStoredColor(colors_.Color());
      window_.ApplyBackColor();
      game_->RefreshBlockPictures();
      return true;
    });
  });
}

// The control is saved at once, as every other option is: a run that ends
// before another setting changes keeps the player's choice.
void MainCommands::CommandKeyboard() {
  saver_.Apply([this] {
    game_->SetGamePadMode(0);
    pad_->SetPolling(false);
    menus_.mnuKeyboard->setChecked(true);
    menus_.mnuGamePad->setChecked(false);
  });
}

void MainCommands::CommandGamePad() {
  saver_.Apply([this] {
    // Asked at every choice, so that a pad plugged in since is found.
    pad_->Query(window_.clientSize());
    const PadStatus status = pad_->Status();
    if (status != PadStatus::Answered) {
      const LangLine line = status == PadStatus::Unplugged  ? LangLine::PadUnplugged
                            : status == PadStatus::NoDriver ? LangLine::PadNoDriver
                                                            : LangLine::PadError;
      driver_->Command([this, line] { dialogs_.Critical(&window_, window_.Text(line)); });
      menus_.mnuKeyboard->setChecked(game_->Settings().GamePadMode == 0);
      menus_.mnuGamePad->setChecked(game_->Settings().GamePadMode != 0);
      return false;
    }
    game_->SetGamePadMode(1);
    keepStoredPad_ = false;
    pad_->SetPolling(true);
    menus_.mnuKeyboard->setChecked(false);
    menus_.mnuGamePad->setChecked(true);
    return true;
  });
}

void MainCommands::CommandControls() {
  driver_->Command([this] {
    saver_.Apply([this] {
      frmControls dialog(
          game_->Settings().Bindings, window_.InterfaceLanguage(),
          [this] { return pad_->ButtonsNow(); }, &window_);
      dialogs_.ShowModal(dialog);
      if (dialog.result() != QDialog::Accepted) return false;
      game_->SetBindings(dialog.Chosen());
      return true;
    });
  });
}

void MainCommands::CommandLanguage(int index) {
  saver_.Apply([this, index] {
    for (int i = 0; i < kLanguageCount; ++i) menus_.languages[i]->setChecked(i == index);
    shellSettings_.LanguageName = LanguageName(AllLanguages()[index]).toStdString();
    ApplyLanguage(index);
  });
}

void MainCommands::ApplyLanguage(int index) {
  const LangLoadResult result = window_.langTable().LoadLanguage(
      window_.programFolder() + "/languages", AllLanguages()[index]);
  window_.host().LanguageChanged();
  if (result.Status == LangLoadStatus::FileMissing || result.Status == LangLoadStatus::TooShort ||
      result.Status == LangLoadStatus::TooLarge) {
    window_.Notify(result.MessageIn(AllLanguages()[index]));
    return;
  }
  UseToolkitTranslation(AllLanguages()[index]);
  menus_.mnuControls->setText(OwnTextOf(OwnText::ControlsMenu, AllLanguages()[index]));
  // Menu items and labels of this window; the dialogs relabel themselves.
  for (const LangCaption& c : LangCaptions(window_.langTable())) {
    if (QString(c.Target->Window) != QLatin1String("frmMain")) continue;
    if (c.Target->Kind == LangTargetKind::Label) {
      if (QLabel* l = window_.label(c.ObjectName.toUtf8().constData())) {
        l->setText(c.Text);
        window_.FitLabel(l);
      }
      continue;
    }
    QAction* a = window_.menuBar()->findChild<QAction*>(c.ObjectName);
    if (!a) continue;
    if (c.Target->Icon) window_.iconMenu().CaptionChanged(a->text(), c.Text);
    a->setText(c.Text);
  }
  // A caption the first language files had no line for.
  const QString windowSize = window_.langTable().LangText(kLangWindowSizeLine);
  menus_.mnuWindowSize->menuAction()->setText(windowSize.isEmpty() ? QStringLiteral("&Window Size")
                                                                   : windowSize);
  window_.scores().ApplyLanguageTexts();
  window_.NameBackdrop();
  media_->ApplyLanguageTexts();
  window_.scores().ReloadAndSave();
}

void MainCommands::CommandHighScores() {
  driver_->Command([this] { window_.scores().ShowHighScores(); });
}

void MainCommands::CommandHelpContents() {
  // The help window belongs to the program; it opens at the contents of the
  // file of the language, and says so itself when the file cannot be read.
  if (!help_) {
    help_ = new frmHelp(window_.programFolder(), &window_);
    // The whole help on the screen, at any window size.
    help_->resize(windows::SizeWithinScreen(help_->size(), &window_));
    // Beside the game window where the screen has room, so that the two can
    // be read together; over its middle otherwise.
    const QRect game = window_.frameGeometry();
    const QRect area = windows::FreeArea(window_.screen());
    QRect box(QPoint(game.right() + 8, game.top()), help_->size());
    if (!area.contains(box)) box.moveCenter(area.center());
    windows::PlaceWindow(*help_, box.topLeft());
  }
  // Over a running game the help holds it, as every window of ours does, and
  // keeps the game window's keys and buttons until it closes: the game goes
  // on where it was. Between games it stays beside the game window.
  const bool overAGame = game_->State().IsRunning() && !game_->Globals().Paused;
  const bool holding = help_->isVisible() && help_->windowModality() != Qt::NonModal;
  if (overAGame && !holding) {
    help_->hide();
    help_->setWindowModality(Qt::WindowModal);
    driver_->HoldUntilHidden(help_);
  } else if (!overAGame && !help_->isVisible()) {
    help_->setWindowModality(Qt::NonModal);
  }
  help_->ShowContents(QString::fromStdString(shellSettings_.LanguageName));
}

void MainCommands::CommandAbout() {
  driver_->Command([this] {
    // tmrTimer2 keeps the well painted while the box covers it.
    window_.SetRepaintTimer(true);
    QCoreApplication::processEvents();
    dialogs_.ShowAbout(window_.AboutBox());
    window_.SetRepaintTimer(false);
    QCoreApplication::processEvents();
    game_->RedrawChangedCells();
  });
}

void MainCommands::CommandMusicBox() {
  driver_->Command([this] { media_->ShowMusicBox(); });
}

void MainCommands::CommandMail() { dialogs_.OpenUrl(SupportMailUrl()); }

void MainCommands::CommandOurGame(int index) {
  const auto& entries = OurGamesEntries();
  if (index >= 0 && index < int(entries.size())) dialogs_.OpenUrl(entries[size_t(index)].url);
}

StoredSettings MainCommands::Current() const {
  StoredSettings stored{game_->Settings(), shellSettings_};
  // The stored pad, which this run could not have, stays the file's choice.
  if (keepStoredPad_) stored.game.GamePadMode = 1;
  return stored;
}

void MainCommands::SaveInRegistry() {
  StoredSettings stored{game_->Settings(), shellSettings_};
  store_.SaveInRegistry(stored, window_.programFolder());
  game_->ApplySettings(stored.game);
  shellSettings_ = stored.shell;
}

SettingsStore::LoadResult MainCommands::LoadSettings() {
  StoredSettings stored{game_->Settings(), shellSettings_};
  const SettingsStore::LoadResult result = store_.LoadSettings(stored);
  game_->ApplySettings(stored.game);
  shellSettings_ = stored.shell;
  return result;
}

QString MainCommands::WriteRepairs(const QStringList& damaged) {
  return store_.WriteRepairs(damaged, Current());
}

}  // namespace ostak
