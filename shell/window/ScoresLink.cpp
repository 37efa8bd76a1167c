/*
 * Joins the high-score table and its dialog to the window and the game. The dialog is made on
 * first need by LoadWindow and kept. Its OkPressed redraws the well and writes the new best score
 * into lblHighScores. The small getters read the live game's globals, state and settings, so the
 * cHighScoreCheck made in Check sees the running game through this object. Loading and saving
 * always use the current game type.
 */
#include "ScoresLink.h"

#include <QLabel>

#include "MainWindow.h"
#include "WellView.h"

namespace ostak {

ScoresLink::ScoresLink(MainWindow& window, QString scoresDir)
    : window_(window), table_(std::move(scoresDir)) {}

ScoresLink::~ScoresLink() { delete dialog_.data(); }

void ScoresLink::LoadWindow() {
  // Made once only; later calls keep the same dialog, so its signals are never connected twice.
  if (dialog_) return;
  dialog_ = new frmHighScore([this](int line) { return window_.Text(line); },
                             window_.metrics().dpi, &window_);
  QObject::connect(dialog_, &frmHighScore::RepaintTimerWanted, &window_,
                   [this](bool enabled) { window_.SetRepaintTimer(enabled); });
  // After OK the well cells are redrawn, and the best score goes into lblHighScores, which is then
  // resized to its new text.
  QObject::connect(dialog_, &frmHighScore::OkPressed, &window_, [this](double best) {
    window_.game().RedrawChangedCells();
    window_.label("lblHighScores")->setText(ScoreText(best));
    window_.FitLabel(window_.label("lblHighScores"));
  });
}

void ScoresLink::ApplyLanguageTexts() {
  if (dialog_) dialog_->ApplyLanguageTexts();
}

void ScoresLink::LoadHighScores() { table_.LoadHighScores(GameType()); }

// The table is read again from its file before saving, so the save starts from the stored contents
// for this game type.
void ScoresLink::ReloadAndSave() {
  table_.LoadHighScores(GameType());
  table_.SaveHighScores(GameType(), LanguageName(),
                        AnonymousName(LanguageName(), window_.langTable().LangText(41)));
}

void ScoresLink::Check() {
  cHighScoreCheck check(table_, *this);
  check.CheckHighScore();
}

void ScoresLink::ShowHighScores() {
  // LoadWindow first, so dialog_ is never null below.
  LoadWindow();
  dialog_->ShowHighScores(table_, GameTypeName(GameType()),
                          static_cast<double>(window_.game().GameState.Score));
}

// Only the value 1 counts as an aborted game.
bool ScoresLink::AbortGame() const { return window_.game().g.AbortGame == 1; }
bool ScoresLink::HighScoreDone() const { return window_.game().g.HighScoreDone; }
void ScoresLink::SetHighScoreDone() { window_.game().g.HighScoreDone = true; }
int ScoresLink::GameType() const { return window_.game().g.GameType; }
double ScoresLink::Score() const { return static_cast<double>(window_.game().GameState.Score); }
QString ScoresLink::LanguageName() const {
  return QString::fromStdString(window_.game().settings.LanguageName);
}
QString ScoresLink::LangText(int line) const { return window_.langTable().LangText(line); }

QString ScoresLink::AskName(const QString& prompt) {
  return window_.dialogs().AskName(&window_, prompt);
}

void ScoresLink::PlaySound(const QString& file) {
  // Effect sounds obey the Sound option like every other.
  if (window_.game().settings.Sounds()) window_.PlaySound(file.toStdString());
}

void ScoresLink::ReportSaveFailure(const QString& message) {
  window_.dialogs().Warning(&window_, message);
}

}  // namespace ostak
