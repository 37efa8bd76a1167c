// The game core's requests, answered by the window.
#include "shell/mainwindow/GameHost.h"

#include <functional>
#include <optional>

#include <QAction>
#include <QLabel>

#include "core/Game.h"
#include "core/GameTypes.h"
#include "core/LangLines.h"
#include "shell/mainwindow/BlockPictures.h"
#include "shell/mainwindow/FlatButton.h"
#include "shell/mainwindow/MainMenus.h"
#include "shell/mainwindow/PreviewView.h"
#include "shell/mainwindow/WellView.h"
#include "shell/media/EffectSounds.h"

namespace ostak {

// Each cell is drawn from the ready-made, cell-sized picture for its value, so the well does no
// scaling here.
void GameHost::DrawCell(int col, int row, int value) {
  window_.well()->DrawCell(col, row, window_.pictures().Cell(value));
}

void GameHost::PresentWell() { window_.well()->Present(); }

void GameHost::SetLabel(Label which, int64_t value) {
  // Any label other than Score or Lines falls to "lblLevel"; for example, Label::Lines with value
  // 42 sets "lblLines" to "42".
  const char* name = which == Label::Score   ? "lblScore"
                     : which == Label::Lines ? "lblLines"
                                             : "lblLevel";
  QLabel* l = window_.label(name);
  l->setText(QString::number(value));
  // The label is refitted after every change, because a longer number, such as 999 becoming 1000,
  // widens it.
  window_.FitLabel(l);
}

void GameHost::SetHintBars(const std::array<bool, 10>& shown) {
  // The hint bars are numbered from 1, so shown[0] drives hintBar(1) and shown[9] drives
  // hintBar(10).
  for (int i = 0; i < 10; ++i) window_.hintBar(i + 1)->setVisible(shown[i]);
}

void GameHost::ShowPreview(const Preview& preview) { window_.preview()->Show(preview); }

namespace {
// A picture read on its first showing; a missing file leaves the plain face.
void ShowPicture(QLabel* label, bool shown, const std::function<QPixmap()>& picture) {
  // The file is read only while the label holds no pixmap; if the read gives a null pixmap, the
  // next showing tries again.
  if (shown && label->pixmap().isNull()) label->setPixmap(picture());
  label->setVisible(shown);
}
}  // namespace

void GameHost::Happened(GameEvent event) {
  // The history hears of the event before the window's parts change for it.
  window_.FollowForHistory(event);
  switch (event) {
    case GameEvent::Started:
    case GameEvent::Resumed:
      ShowPausePicture(false);
      ShowGameOverPicture(false);
      ShowStartButton(false);
      // A new game's pieces turn one way: the direction is chosen between games.
      if (event == GameEvent::Started) EnableRotateItems(false);
      // The well takes the focus, so the game keys reach it once play starts or resumes.
      window_.well()->setFocus(Qt::OtherFocusReason);
      LeavePausedTitle();
      break;
    case GameEvent::Paused:
      ShowPausePicture(true);
      ShowStartButton(true);
      ShowPausedTitle();
      break;
    // Ending shows only the Start button; the game-over picture waits for OverShown.
    case GameEvent::Ended: ShowStartButton(true); break;
    case GameEvent::OverShown:
      ShowGameOverPicture(true);
      EnableRotateItems(true);
      break;
    case GameEvent::TypeChanged: {
      const int type = window_.game().Settings().GameType;
      ShowPausePicture(false);
      ShowGameOverPicture(false);
      ShowTypeTitle();
      const MainMenus& menus = window_.menus();
      // The game-type items are indexed from 1 to kGameTypes, and only the current type stays
      // checked.
      for (int t = 1; t <= kGameTypes; ++t) menus.gameType[t]->setChecked(t == type);
      window_.GameTypeChosen();
      // This still leaves the Rotate items disabled when the new type's pieces do not turn.
      EnableRotateItems(true);
      break;
    }
  }
}

void GameHost::ShowPausePicture(bool shown) {
  ShowPicture(window_.pausePicture(), shown, [this] { return window_.Picture("paused.jpg"); });
}

void GameHost::ShowGameOverPicture(bool shown) {
  ShowPicture(window_.gameOverPicture(), shown, [this] { return window_.Picture("gameover.jpg"); });
}

void GameHost::ReloadPictures() {
  // Clearing the labels makes ShowPicture read the files again; a hidden picture is read at its
  // next showing.
  for (QLabel* picture : {window_.pausePicture(), window_.gameOverPicture()}) picture->clear();
  if (window_.pausePicture()->isVisible()) ShowPausePicture(true);
  if (window_.gameOverPicture()->isVisible()) ShowGameOverPicture(true);
}

void GameHost::ShowStartButton(bool startShown) {
  FlatButton* start = window_.startButton(window_.buttonPair());
  FlatButton* pause = window_.pauseButton(window_.buttonPair());
  // Start and Pause are always opposite, and each is enabled exactly when it is visible.
  start->setVisible(startShown);
  start->setEnabled(startShown);
  pause->setVisible(!startShown);
  pause->setEnabled(!startShown);
}

void GameHost::EnableRotateItems(bool enabled) {
  const bool turns = GameTypeOf(window_.game().Settings().GameType).rules.turns;
  window_.menus().mnuRotateRight->setEnabled(enabled && turns);
  window_.menus().mnuRotateLeft->setEnabled(enabled && turns);
}

void GameHost::ShowPausedTitle() {
  window_.SetTitle(window_.Text(LineNumber(LangLine::PausedTitle)));
  // This flag lets LeavePausedTitle and LanguageChanged tell the paused title from any other
  // title.
  pausedTitleShown_ = true;
}

void GameHost::LeavePausedTitle() {
  if (pausedTitleShown_) ShowTypeTitle();
}

void GameHost::ShowTypeTitle() {
  window_.SetTitle(QString::fromStdString(GameTypeTitle(window_.game().Settings().GameType)));
  pausedTitleShown_ = false;
}

void GameHost::LanguageChanged() {
  // Only a paused title is redrawn in the new language; the game-type title is left as it is.
  if (pausedTitleShown_) ShowPausedTitle();
}

bool GameHost::ConfirmNewGame() {
  return window_.AskQuestion(window_.Text(LineNumber(LangLine::NewGameQuestion)));
}

void GameHost::Played(const PlayEvent& event) {
  const std::optional<EffectSound> sound = SoundOf(event);
  // A sound plays only when the event has one in the table and the Sounds setting is on.
  if (sound && window_.game().Settings().Sounds) window_.PlayEffect(*sound);
}

void GameHost::CheckHighScore() { window_.CheckHighScore(); }

}  // namespace ostak
