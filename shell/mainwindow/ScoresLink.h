#pragma once
// The window's side of the best-ten tables: the table of the current game
// type, the game-over check and the dialog.
#include <QPointer>
#include <memory>

#include "shell/mainwindow/ScoresWindow.h"
#include "shell/replays/ReplayStore.h"
#include "shell/scores/HighScoreCheck.h"
#include "shell/scores/HighScores.h"
#include "shell/scores/frmHighScore.h"

namespace ostak {

class ScoresLink : public IHighScoreHost {
 public:
  ScoresLink(ScoresWindow& window, QString scoresDir);
  ~ScoresLink() override;

  // Creates the dialog, hidden (start-up).
  void LoadWindow();
  // The dialog is made anew when next shown (the window size changed).
  void DropWindow();
  void LoadHighScores();
  // Language changed: the table is read and written again in the new language.
  void ReloadAndSave();
  double Best() const { return table_.HighScoreValues[0]; }
  const cHighScores& table() const { return table_; }
  // The kept replays beside the tables (the last games, the rows' replays).
  ReplayStore& replays() { return replays_; }
  frmHighScore* dialog() const { return dialog_; }
  void ApplyLanguageTexts();

  // The game-over hand-off and the Best Scores command.
  cHighScoreCheck::Result Check();
  // The lowest score of a game type's best-ten table, read without writing.
  double ThresholdOf(int gameType);
  void ShowHighScores() override;

  // IHighScoreHost.
  bool AbortGame() const override;
  bool HighScoreDone() const override;
  void SetHighScoreDone() override;
  int GameType() const override;
  double Score() const override;
  QString LanguageName() const override;
  QString LangText(int line) const override;
  QString AskName(const QString& prompt) override;
  void PlaySound(EffectSound sound) override;
  void ReportSaveFailure() override;

 private:
  // The code page older tables were written in: that of the player's language.
  QByteArray LegacyCodePage() const;
  void UseLanguageCodePage();
  // A repaired table or a link replaced is told to the player once.
  void TellWhatTheLoadFound();
  // The ended game's replay, checked by playing it through headless, kept
  // among the last games; empty when it was not kept.
  QString KeepEndedGame();

  ScoresWindow& window_;
  cHighScores table_;
  QPointer<frmHighScore> dialog_;
  ReplayStore replays_;
  // The game whose replay was kept last (its seed and length), kept once.
  std::pair<uint64_t, int64_t> keptGame_{0, -1};
};

}  // namespace ostak
