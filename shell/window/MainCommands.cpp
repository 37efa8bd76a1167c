// The menu bar and its commands. Every option command changes its setting,
// puts the check marks right and saves the settings at once.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "Colors.h"
#include "GameDriver.h"
#include "GamePadLink.h"
#include "IconMenuLink.h"
#include "LangTargets.h"
#include "Languages.h"
#include "MainWindow.h"
#include "MediaLink.h"
#include "PreviewView.h"
#include "ScoresLink.h"
#include "ToolkitTranslation.h"
#include "WellView.h"
#include "WebLinks.h"
#include "frmAbout.h"
#include "frmBackGround.h"
#include "frmHelp.h"

namespace ostak {
namespace {
// How long after the last menu closed the game window is put back in front of the backdrop.
constexpr int kBackInFrontMs = 100;
}  // namespace

void MainWindow::BuildMenus() {
  BuildMainMenus(menuBar(), menus_);
  MainMenus& m = menus_;
  auto on = [this](QAction* a, auto f) { connect(a, &QAction::triggered, this, f); };
  on(m.mnuNewGame, [this] { CommandNewGame(); });
  on(m.mnuExit, [this] { close(); });
  for (int t = 1; t <= kGameTypes; ++t) on(m.gameType[t], [this, t] { CommandGameType(t); });
  on(m.mnuMusicBox, [this] { CommandMusicBox(); });
  on(m.mnuBackgroundColor, [this] { CommandBackgroundColor(); });
  // The player's own choice of control replaces the stored one.
  on(m.mnuKeyboard, [this] {
    keepStoredPad_ = false;
    CommandKeyboard();
  });
  on(m.mnuGamePad, [this] { CommandGamePad(); });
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
  for (int i = 0; i < kLanguageCount; ++i) on(m.languages[i], [this, i] { CommandLanguage(i); });
  on(m.mnuHighScore, [this] { CommandHighScores(); });
  on(m.mnuContents, [this] { CommandHelpContents(); });
  on(m.mnuAbout, [this] { CommandAbout(); });
  on(m.mnuMail, [this] { CommandMail(); });
  for (int i = 0; i < int(m.ourGames.size()); ++i) on(m.ourGames[i], [this, i] { CommandOurGame(i); });
  // An open menu holds the game, as the original's menu loop did.
  menuWatch_ = new MenuWatch(menuBar(), [this](bool open) { MenusOpen(open); }, this);
  connect(driver_, &GameDriver::Settled, this, [this] { KeysToTheGame(); });
}

void MainWindow::MenusOpen(bool open) {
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
  if (!closing_ && backdrop_ && backdrop_->isVisible()) {
    QTimer::singleShot(kBackInFrontMs, this, [this] {
      const QWidget* active = QApplication::activeWindow();
      if (closing_ || !backdrop_->isVisible() || (active != this && active != backdrop_.get())) return;
      raise();
      activateWindow();
    });
  }
  KeysToTheGame();
}

void MainWindow::KeysToTheGame() {
  // A menu left with Escape, or Alt pressed before the game started or
  // resumed, leaves the menu bar taking the arrows and Space: while a game
  // runs, they are the game's.
  QMenuBar* bar = menuBar();
  if (closing_ || menuWatch_->AnyOpen() || !game_->State().IsRunning() || game_->Globals().Paused) return;
  if (!bar->activeAction() && !bar->hasFocus()) return;
  QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &leave);
  FocusWell();
}

void MainWindow::CommandNewGame() {
  driver_->Command([this] { game_->NewGameCommand(); });
}

void MainWindow::CommandGameType(int type) {
  // A Cancel to the question leaves the old marks: put them back first.
  for (int t = 1; t <= kGameTypes; ++t) menus_.gameType[t]->setChecked(t == game_->Settings().GameType);
  driver_->Command([this, type] { game_->SelectGameType(type); });
}

void MainWindow::CommandLevel(int level) {
  driver_->Command([this, level] { game_->SelectStartLevel(level); });
  for (int i = 0; i < 10; ++i) menus_.mnuLevel[i]->setChecked(i == level);
  SaveSettings();
}

void MainWindow::CommandSkin(int skin) {
  for (int i = 1; i <= 5; ++i) menus_.mnuSkin[i]->setChecked(i == skin);
  pictures_.LoadSkin(skin);
  shellSettings_.SkinNumber = static_cast<int16_t>(skin);
  driver_->Command([this] { game_->RefreshBlockPictures(); });
  SaveSettings();
}

void MainWindow::CommandRotate(bool right) {
  game_->SetTurning(right ? Turning::Right : Turning::Left);
  menus_.mnuRotateRight->setChecked(right);
  menus_.mnuRotateLeft->setChecked(!right);
  SaveSettings();
}

void MainWindow::CommandSound() {
  game_->SetSounds(!game_->Settings().Sounds);
  menus_.mnuSound->setChecked(game_->Settings().Sounds);
  SaveSettings();
}

void MainWindow::CommandHint() {
  driver_->Command([this] {
    game_->ToggleHint();
    // Queued behind the toggle, which waits while an animation blocks the game.
    game_->scheduler().Post(Scheduler::Input::Command([this] {
      menus_.mnuHint->setChecked(game_->Settings().Hint);
      SaveSettings();
    }));
  });
}

void MainWindow::CommandShowDisLines() {
  game_->SetDisLines(!game_->Settings().DisLines);
  menus_.mnuShowDisLines->setChecked(game_->Settings().DisLines);
  SaveSettings();
}

void MainWindow::CommandFillLines() {
  const bool wasOn = game_->Settings().FillLines;
  game_->SetFillLines(!wasOn);
  menus_.mnuFillLines->setChecked(!wasOn);
  SaveSettings();
}

void MainWindow::CommandMusic() {
  if (!shellSettings_.MusicOn) {
    shellSettings_.MusicOn = true;
    SaveSettings();
    media_->StartMusic();
    menus_.mnuMusic->setChecked(true);
  } else {
    shellSettings_.MusicOn = false;
    SaveSettings();
    media_->StopMusic();
    menus_.mnuMusic->setChecked(false);
  }
}

void MainWindow::CommandFullScreen() {
  if (shellSettings_.FullScreenMode != 0) {
    if (backdrop_) backdrop_->HideBackdrop();
    shellSettings_.FullScreenMode = 0;
    menus_.mnuFullScreen->setChecked(false);
  } else {
    menus_.mnuFullScreen->setChecked(true);
    Backdrop().ShowBackdrop();
    shellSettings_.FullScreenMode = 1;
  }
  SaveSettings();
}

void MainWindow::CommandBackgroundColor() {
  driver_->Command([this] {
    // The chooser opens at the well's colour, the one it would change.
    colors_.SetColor(FromStoredColor(shellSettings_.BoardBackColor));
    if (!colors_.ShowColor(this)) return;  // cancelled: nothing changes
    shellSettings_.BoardBackColor = ToStoredColor(colors_.Color());
    ApplyBackColor();
    game_->RefreshBlockPictures();
    SaveSettings();
  });
}

void MainWindow::CommandKeyboard() {
  game_->SetGamePadMode(0);
  pad_->SetPolling(false);
  menus_.mnuKeyboard->setChecked(true);
  menus_.mnuGamePad->setChecked(false);
}

void MainWindow::CommandGamePad() {
  // Asked at every choice, so that a pad plugged in since is found.
  pad_->Query(client_->size());
  const int status = pad_->Status();
  if (status != 0) {
    const LangLine line = status == 167 ? LangLine::PadUnplugged : status == 6 ? LangLine::PadNoDriver : LangLine::PadError;
    driver_->Command([this, line] { dialogs_.Critical(this, Text(line)); });
    menus_.mnuKeyboard->setChecked(game_->Settings().GamePadMode == 0);
    menus_.mnuGamePad->setChecked(game_->Settings().GamePadMode != 0);
    return;
  }
  game_->SetGamePadMode(1);
  keepStoredPad_ = false;
  pad_->SetPolling(true);
  menus_.mnuKeyboard->setChecked(false);
  menus_.mnuGamePad->setChecked(true);
}

void MainWindow::CommandLanguage(int index) {
  for (int i = 0; i < kLanguageCount; ++i) menus_.languages[i]->setChecked(i == index);
  shellSettings_.LanguageName = LanguageName(AllLanguages()[index]).toStdString();
  ApplyLanguage(index);
  SaveSettings();
}

void MainWindow::ApplyLanguage(int index) {
  const LangLoadResult result =
      lang_.LoadLanguage(folder_ + "/languages", AllLanguages()[index]);
  game_->SetPausedTitle(Text(LangLine::PausedTitle).toStdString());
  if (result.Status == LangLoadStatus::FileMissing || result.Status == LangLoadStatus::TooShort ||
      result.Status == LangLoadStatus::TooLarge) {
    Notify(result.MessageIn(AllLanguages()[index]));
    return;
  }
  UseToolkitTranslation(AllLanguages()[index]);
  // Menu items and labels of this window; the dialogs relabel themselves.
  for (const LangCaption& c : LangCaptions(lang_)) {
    if (QString(c.Target->Window) != QLatin1String("frmMain")) continue;
    if (c.Target->Kind == LangTargetKind::Label) {
      if (QLabel* l = label(c.ObjectName.toUtf8().constData())) {
        l->setText(c.Text);
        FitLabel(l);
      }
      continue;
    }
    QAction* a = menuBar()->findChild<QAction*>(c.ObjectName);
    if (!a) continue;
    if (c.Target->Icon) iconMenu_->CaptionChanged(a->text(), c.Text);
    a->setText(c.Text);
  }
  scores_->ApplyLanguageTexts();
  media_->ApplyLanguageTexts();
  scores_->ReloadAndSave();
}

void MainWindow::CommandHighScores() {
  driver_->Command([this] { scores_->ShowHighScores(); });
}

void MainWindow::CommandHelpContents() {
  // The help window belongs to the program; it opens at the contents of the
  // file of the language, and says so itself when the file cannot be read.
  if (!help_) {
    help_ = new frmHelp(folder_, this);
    // Beside the game window where the screen has room, so that the two can
    // be read together; over its middle otherwise.
    const QRect game = frameGeometry();
    const QRect area = screen() ? screen()->availableGeometry() : game;
    QRect box(QPoint(game.right() + 8, game.top()), help_->size());
    if (!area.contains(box)) box.moveCenter(area.center());
    help_->move(box.topLeft());
  }
  help_->ShowContents(QString::fromStdString(shellSettings_.LanguageName));
}

void MainWindow::CommandAbout() {
  driver_->Command([this] {
    // tmrTimer2 keeps the well painted while the box covers it.
    SetRepaintTimer(true);
    QCoreApplication::processEvents();
    dialogs_.ShowAbout(AboutBox());
    SetRepaintTimer(false);
    QCoreApplication::processEvents();
    game_->RedrawChangedCells();
  });
}

void MainWindow::CommandMusicBox() {
  driver_->Command([this] { media_->ShowMusicBox(); });
}

void MainWindow::CommandMail() { dialogs_.OpenUrl(SupportMailUrl()); }

void MainWindow::CommandOurGame(int index) {
  const auto& entries = OurGamesEntries();
  if (index >= 0 && index < int(entries.size())) dialogs_.OpenUrl(entries[size_t(index)].url);
}

}  // namespace ostak
