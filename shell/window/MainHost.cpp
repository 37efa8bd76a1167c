// The game core's requests, answered by the window.
#include <QAction>
#include <QDir>
#include <QLabel>

#include "FlatButton.h"
#include "GameDriver.h"
#include "MainWindow.h"
#include "MediaLink.h"
#include "OwnTexts.h"
#include "PreviewView.h"
#include "ScoresLink.h"
#include "SettingsStore.h"
#include "WellView.h"

namespace ostak {
namespace {
// What the user reads when no language file gave a text for a message.
const char* EnglishMessage(int line) {
  // Gives an English fallback for the message lines the window raises itself. Any other line gives
  // the empty text.
  switch (line) {
    case 37: return "A game is in progress. Abandon it and start a new game?";
    case 38: return "Orvane Stakkal Pro - Paused";
    case 39: return "Congratulations! Your score is one of the ten best.";
    case 40: return "Please enter your name:";
    case 41: return "Anonymous";
    case 45:
      return "This screen resolution is not supported. Set the display to 96 or 120 dots per "
             "inch and start the game again.";
    case 67: return "The game pad is unplugged. Connect it and start the game again.";
    case 68: return "No driver for the game pad was found.";
    case 69: return "The game pad cannot be used.";
    default: return "";
  }
}
}  // namespace

QString MainWindow::Text(int line) const {
  const QString& text = lang_.LangText(line);
  // An empty text from the loaded language falls back to English. A line that EnglishMessage lacks
  // still comes back empty.
  return text.isEmpty() ? QString::fromUtf8(EnglishMessage(line)) : text;
}

void MainWindow::DrawCell(int col, int row, int value) {
  well_->DrawCell(col, row, pictures_.Cell(value));
}

void MainWindow::PresentWell() { well_->Present(); }

void MainWindow::SetLabel(Label which, int64_t value) {
  // Every label other than Score and Lines goes to lblLevel.
  const char* name = which == Label::Score ? "lblScore" : which == Label::Lines ? "lblLines" : "lblLevel";
  QLabel* l = label(name);
  l->setText(QString::number(value));
  FitLabel(l);
}

void MainWindow::SetHintBars(const std::array<bool, 10>& shown) {
  // Reads entries 0 to 9 of shown, one per hint bar, so hints_ must hold at least ten bars.
  for (int i = 0; i < 10; ++i) hints_[i]->setVisible(shown[i]);
}

void MainWindow::ShowPreview(const Preview& preview) { preview_->Show(preview); }

void MainWindow::SetWindowTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
}


namespace {
// A picture read on its first showing; a missing file leaves the plain face.
void ShowPicture(QLabel* label, bool shown, const QString& file) {
  // The file is read only while the label has no pixmap. A file that fails to load leaves the
  // pixmap null, so the next showing tries again.
  if (shown && label->pixmap().isNull()) label->setPixmap(QPixmap(file));
  label->setVisible(shown);
}
}  // namespace

void MainWindow::ShowPausePicture(bool shown) {
  ShowPicture(picPause_, shown, PicturePath("paused.jpg"));
}

void MainWindow::ShowGameOverPicture(bool shown) {
  ShowPicture(picGameOver_, shown, PicturePath("gameover.jpg"));
}

void MainWindow::ShowStartButton(ButtonPair pair, bool startShown) {
  FlatButton* start = startButton(pair);
  FlatButton* pause = pauseButton(pair);
  // Only one button of the pair is visible and enabled at a time, so the hidden one cannot take a
  // click.
  start->setVisible(startShown);
  start->setEnabled(startShown);
  pause->setVisible(!startShown);
  pause->setEnabled(!startShown);
}

void MainWindow::EnableMenuItem(MenuItem item, bool enabled) {
  QAction* a = nullptr;
  switch (item) {
    case MenuItem::RotateRight: a = menus_.mnuRotateRight; break;
    case MenuItem::RotateLeft: a = menus_.mnuRotateLeft; break;
    case MenuItem::NewGame: a = menus_.mnuNewGame; break;
    case MenuItem::HighScore: a = menus_.mnuHighScore; break;
  }
  // An item outside the four cases leaves a null, and nothing changes.
  if (a) a->setEnabled(enabled);
}

void MainWindow::FocusWell() { well_->setFocus(Qt::OtherFocusReason); }

bool MainWindow::ConfirmNewGame() { return dialogs_.Question(this, Text(LangLine::NewGameQuestion)); }

void MainWindow::PlaySound(const std::string& file) {
  media_->PlaySound(QString::fromStdString(file));
}

int64_t MainWindow::PlaySoundWait(const std::string& file) {
  return media_->PlaySoundWait(QString::fromStdString(file));
}

void MainWindow::CheckHighScore() { scores_->Check(); }

void MainWindow::GameTypeApplied(int gameType) {
  for (int t = 1; t <= kGameTypes; ++t) menus_.gameType[t]->setChecked(t == gameType);
  SaveSettings();
  ShowBestScore();
}

void MainWindow::ShowBestScore() {
  scores_->LoadHighScores();
  QLabel* l = label("lblHighScores");
  l->setText(scores_->BestText());
  FitLabel(l);
}

void MainWindow::SaveSettings() {
  // During Load the commands apply the stored values through this method. Nothing is written then;
  // Load writes back only the damaged values.
  if (loading_) return;
  StoredSettings stored{game_->Settings(), shellSettings_};
  // When a stored game pad cannot be had, the keyboard takes over for this run only. The pad is
  // still written as the choice, so the stored setting is kept for later runs.
  if (keepStoredPad_) stored.game.GamePadMode = 1;
  store_.SaveSettings(stored);
  if (!store_.LastWriteOk())
    Notify(OwnTextOf(OwnText::SettingsNotSaved, InterfaceLanguage())
               .arg(QDir::toNativeSeparators(store_.FileName())));
}

std::optional<Language> MainWindow::InterfaceLanguage() const {
  return LanguageFromName(QString::fromStdString(shellSettings_.LanguageName));
}

void MainWindow::Notify(const QString& text) {
  // Each distinct text is given at most once. Before the first paint, while the window is hidden,
  // or while it is closing, the text waits in pendingNotices_ until FirstPainted shows it.
  if (text.isEmpty() || noticesGiven_.contains(text)) return;
  noticesGiven_ << text;
  if (painted_ && isVisible() && !closing_)
    dialogs_.Warning(this, text);
  else
    pendingNotices_ << text;
}

void MainWindow::SaveInRegistry() {
  StoredSettings stored{game_->Settings(), shellSettings_};
  // Whatever stored holds after the store has written it becomes the settings of both the game and
  // the window.
  store_.SaveInRegistry(stored, folder_);
  game_->ApplySettings(stored.game);
  shellSettings_ = stored.shell;
}

SettingsStore::LoadResult MainWindow::LoadSettings() {
  // The current settings seed stored. After the read, stored goes to the game and the window, and
  // the result lists the damaged values for Load to repair.
  StoredSettings stored{game_->Settings(), shellSettings_};
  const SettingsStore::LoadResult result = store_.LoadSettings(stored);
  game_->ApplySettings(stored.game);
  shellSettings_ = stored.shell;
  return result;
}

}  // namespace ostak
