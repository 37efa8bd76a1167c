#pragma once
// The high-score check at the end of a game. Everything it needs from the
// window, the sound and the language goes through IHighScoreHost, so the
// check runs the same with a window and in tests.
#include <QString>

#include "shell/media/EffectSounds.h"
#include "shell/scores/HighScores.h"

namespace ostak {

class IHighScoreHost {
 public:
  virtual ~IHighScoreHost() = default;

  virtual bool AbortGame() const = 0;  // the program is closing
  virtual bool HighScoreDone() const = 0;
  virtual void SetHighScoreDone() = 0;
  virtual int GameType() const = 0;
  virtual double Score() const = 0;  // the final score of the game
  virtual QString LanguageName() const = 0;
  virtual QString LangText(int line) const = 0;

  // The name prompt, titled "Orvane Stakkal Pro" with an empty default answer;
  // Cancel answers an empty text.
  virtual QString AskName(const QString& prompt) = 0;
  virtual void PlaySound(EffectSound sound) = 0;  // Win or Lost
  // Shows the table (already saved) with the entries equal to Score() marked.
  virtual void ShowHighScores() = 0;
  // The new entry could not be written; the table's FailureReason says why.
  virtual void ReportSaveFailure() = 0;
};

class cHighScoreCheck {
 public:
  enum class Outcome { Skipped, Lost, Entered };
  struct Result {
    Outcome outcome = Outcome::Skipped;
    int place = -1;  // 0-based place of the new entry
  };

  cHighScoreCheck(cHighScores& table, IHighScoreHost& host) : table_(table), host_(host) {}

  // The game-over hand-off: reloads the table, and when the score enters it,
  // plays "Win.wav", asks the name, saves and shows the table. A score below
  // the table plays "Lost.wav" and shows nothing.
  Result CheckHighScore();

 private:
  cHighScores& table_;
  IHighScoreHost& host_;
};

}  // namespace ostak
