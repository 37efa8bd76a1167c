#include "shell/scores/HighScoreCheck.h"

#include "core/LangLines.h"
#include "shell/lang/Languages.h"

namespace ostak {

cHighScoreCheck::Result cHighScoreCheck::CheckHighScore() {
  if (host_.AbortGame() || host_.HighScoreDone()) return {};

  const int gameType = host_.GameType();
  table_.LoadHighScores(gameType);  // the file may have changed since the game began
  const double score = host_.Score();
  const int place = table_.PlaceFor(score);
  if (place < 0) {
    host_.PlaySound(EffectSound::Lost);
    return {Outcome::Lost, -1};
  }

  table_.InsertAt(place, QString(), score);
  host_.PlaySound(EffectSound::Win);

  const QString prompt = host_.LangText(LineNumber(LangLine::NamePromptFirst)) + QLatin1Char('\n') +
                         host_.LangText(LineNumber(LangLine::NamePromptSecond));
  // Stored as it will read back from the file; nothing but blanks is no name.
  QString name = StorableName(host_.AskName(prompt));
  const QString language = host_.LanguageName();
  const QString anonymous =
      AnonymousName(language, host_.LangText(LineNumber(LangLine::AnonymousName)));
  if (name.isEmpty()) name = anonymous;
  table_.HighScoreNames[place] = name;

  if (!table_.SaveHighScores(gameType, language, anonymous)) host_.ReportSaveFailure();
  host_.SetHighScoreDone();
  host_.ShowHighScores();
  return {Outcome::Entered, place};
}

}  // namespace ostak
