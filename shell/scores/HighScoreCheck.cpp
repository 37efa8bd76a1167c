#include "shell/scores/HighScoreCheck.h"

#include <algorithm>

#include "core/LangLines.h"
#include "shell/lang/Languages.h"

namespace ostak {

namespace {}  // namespace

bool IsBlankAnswer(const QString& answer) {
  return answer.size() <= 3 &&
         std::all_of(answer.begin(), answer.end(), [](QChar c) { return c == u' '; });
}

cHighScoreCheck::Result cHighScoreCheck::CheckHighScore() {
  if (host_.AbortGame() || host_.HighScoreDone()) return {};

  const int gameType = host_.GameType();
  table_.LoadHighScores(gameType);  // the file may have changed since the game began
  const double score = host_.Score();
  const int place = table_.PlaceFor(score);
  if (place < 0) {
    host_.PlaySound(QStringLiteral("Lost.wav"));
    return {Outcome::Lost, -1};
  }

  table_.InsertAt(place, QString(), score);
  host_.PlaySound(QStringLiteral("Win.wav"));

  const QString prompt = host_.LangText(LineNumber(LangLine::NamePromptFirst)) + QLatin1Char('\n') +
                         host_.LangText(LineNumber(LangLine::NamePromptSecond));
  QString name = host_.AskName(prompt);
  const QString language = host_.LanguageName();
  const QString anonymous =
      AnonymousName(language, host_.LangText(LineNumber(LangLine::AnonymousName)));
  if (IsBlankAnswer(name)) name = anonymous;
  // Shown as it will read back from the file.
  table_.HighScoreNames[place] = StorableName(name);

  if (!table_.SaveHighScores(gameType, language, anonymous))
    host_.ReportSaveFailure(table_.LastError());
  host_.SetHighScoreDone();
  host_.ShowHighScores();
  return {Outcome::Entered, place};
}

}  // namespace ostak
