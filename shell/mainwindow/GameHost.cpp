// The game core's requests, answered by the window.
#include "shell/mainwindow/GameHost.h"

#include <functional>

#include <QAction>
#include <QLabel>

#include "shell/mainwindow/FlatButton.h"
#include "shell/mainwindow/MainCommands.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MediaLink.h"
#include "shell/mainwindow/PreviewView.h"
#include "shell/mainwindow/ScoresLink.h"
#include "shell/mainwindow/WellView.h"

namespace ostak {

void GameHost::DrawCell(int col, int row, int value) {
  window_.well()->DrawCell(col, row, window_.pictures().Cell(value));
}

void GameHost::PresentWell() { window_.well()->Present(); }

void GameHost::SetLabel(Label which, int64_t value) {
  const char* name = which == Label::Score   ? "lblScore"
                     : which == Label::Lines ? "lblLines"
                                             : "lblLevel";
  QLabel* l = window_.label(name);
  l->setText(QString::number(value));
  window_.FitLabel(l);
}

void GameHost::SetHintBars(const std::array<bool, 10>& shown) {
  for (int i = 0; i < 10; ++i) window_.hintBar(i + 1)->setVisible(shown[i]);
}

void GameHost::ShowPreview(const Preview& preview) { window_.preview()->Show(preview); }

void GameHost::SetWindowTitle(const std::string& title) {
  window_.setWindowTitle(QString::fromStdString(title));
}

namespace {
// A picture read on its first showing; a missing file leaves the plain face.
void ShowPicture(QLabel* label, bool shown, const std::function<QPixmap()>& picture) {
  if (shown && label->pixmap().isNull()) label->setPixmap(picture());
  label->setVisible(shown);
}
}  // namespace

void GameHost::ShowPausePicture(bool shown) {
  ShowPicture(window_.pausePicture(), shown, [this] { return window_.Picture("paused.jpg"); });
}

void GameHost::ShowGameOverPicture(bool shown) {
  ShowPicture(window_.gameOverPicture(), shown, [this] { return window_.Picture("gameover.jpg"); });
}

void GameHost::ShowStartButton(ButtonPair pair, bool startShown) {
  FlatButton* start = window_.startButton(pair);
  FlatButton* pause = window_.pauseButton(pair);
  start->setVisible(startShown);
  start->setEnabled(startShown);
  pause->setVisible(!startShown);
  pause->setEnabled(!startShown);
}

void GameHost::EnableMenuItem(MenuItem item, bool enabled) {
  const MainMenus& menus = window_.menus();
  QAction* a = nullptr;
  switch (item) {
    case MenuItem::RotateRight: a = menus.mnuRotateRight; break;
    case MenuItem::RotateLeft: a = menus.mnuRotateLeft; break;
    case MenuItem::NewGame: a = menus.mnuNewGame; break;
    case MenuItem::HighScore: a = menus.mnuHighScore; break;
  }
  if (a) a->setEnabled(enabled);
}

void GameHost::FocusWell() { window_.well()->setFocus(Qt::OtherFocusReason); }

bool GameHost::ConfirmNewGame() {
  return window_.dialogs().Question(&window_, window_.Text(LangLine::NewGameQuestion));
}

void GameHost::PlaySound(const std::string& file) {
  window_.media().PlaySound(QString::fromStdString(file));
}

int64_t GameHost::PlaySoundWait(const std::string& file) {
  return window_.media().PlaySoundWait(QString::fromStdString(file));
}

void GameHost::CheckHighScore() { window_.scores().Check(); }

void GameHost::GameTypeApplied(int gameType) {
  const MainMenus& menus = window_.menus();
  for (int t = 1; t <= kGameTypes; ++t) menus.gameType[t]->setChecked(t == gameType);
  window_.commands().SaveSettings();
  window_.ShowBestScore();
}

}  // namespace ostak
