/*
 * Links the game window, seen through ScoresWindow, to the best-ten table of the current game
 * type, the replays kept beside the tables and the best-ten dialog. It also acts as the
 * IHighScoreHost that cHighScoreCheck asks about the game, the player and the language. Every load
 * first sets the table's legacy code page from the language, then tells the player what the load
 * found. The dialog is made only when first needed, and DropWindow deletes it while it is hidden
 * so that the next LoadWindow builds it again.
 */
#include "shell/mainwindow/ScoresLink.h"

#include <QDir>
#include <QLoggingCategory>

#include "core/Game.h"
#include "engines/EngineFactory.h"
#include "shell/lang/LangTable.h"
#include "shell/lang/OwnTexts.h"
#include "shell/mainwindow/Dialogs.h"

namespace ostak {

Q_LOGGING_CATEGORY(lcReplays, "ostak.replays")

ScoresLink::ScoresLink(ScoresWindow& window, QString scoresDir)
    : window_(window), table_(scoresDir), replays_(ReplayStore::FolderBesideScores(scoresDir)) {}

// QPointer gives null if the dialog's owner has already deleted it, and deleting null does
// nothing.
ScoresLink::~ScoresLink() { delete dialog_.data(); }

void ScoresLink::LoadWindow() {
  // One dialog at a time, so its signals are connected only once.
  if (dialog_) return;
  dialog_ = new frmHighScore([this](int line) { return window_.Text(line); }, window_.Dpi(),
                             window_.ScoresOwner());
  // The owner window is the connections' context, so they end when that window is destroyed.
  QObject::connect(dialog_, &frmHighScore::RepaintTimerWanted, window_.ScoresOwner(),
                   [this](bool enabled) { window_.SetRepaintTimer(enabled); });
  // The cells the dialog covered are drawn again, and the well's best score shows the value the
  // dialog hands back.
  QObject::connect(dialog_, &frmHighScore::OkPressed, window_.ScoresOwner(), [this](double best) {
    window_.game().RedrawChangedCells();
    window_.ShowBestScoreValue(best);
  });
}

void ScoresLink::DropWindow() {
  // A visible dialog is kept. A deleted one leaves dialog_ null, so LoadWindow builds it anew.
  if (dialog_ && !dialog_->isVisible()) delete dialog_.data();
}

void ScoresLink::ApplyLanguageTexts() {
  if (dialog_) dialog_->ApplyLanguageTexts();
}

QByteArray ScoresLink::LegacyCodePage() const {
  // Older tables were written in the code page of the player's language.
  const cLangTable& lang = window_.langTable();
  const auto language = window_.InterfaceLanguage();
  // The loaded language table's own charset comes first. Without a table, the usual charset of the
  // interface language is used, and without a language, 0.
  const int charset = lang.IsLoaded() ? lang.LangCharset()
                      : language      ? UsualCharsetOf(*language)
                                      : 0;
  return CodePageForCharset(charset);
}

void ScoresLink::UseLanguageCodePage() { table_.SetLegacyCodePage(LegacyCodePage()); }

double ScoresLink::ThresholdOf(int gameType) {
  // A separate table on the same folder, so table_, its report and its failure reason are left
  // untouched.
  cHighScores peek(table_.ScoresDir());
  peek.SetLegacyCodePage(LegacyCodePage());
  peek.PeekHighScores(gameType);
  // The last of the kHighScoreCount rows holds the lowest score that is still in the table.
  return peek.HighScoreValues[kHighScoreCount - 1];
}

void ScoresLink::TellWhatTheLoadFound() {
  const ScoreFileReport& report = table_.Report();
  const QString file = QDir::toNativeSeparators(report.file);
  const auto language = window_.InterfaceLanguage();
  if (report.kind == ScoreFileReport::Repaired)
    window_.Notify(OwnTextOf(OwnText::ScoresRepaired, language)
                       .arg(file, QDir::toNativeSeparators(report.copy)));
  else if (report.kind == ScoreFileReport::LinkReplaced)
    window_.Notify(OwnTextOf(OwnText::ScoresLinkReplaced, language).arg(file));
  else if (report.kind == ScoreFileReport::Unreadable)
    window_.Notify(OwnTextOf(OwnText::ScoresUnreadable, language).arg(file, report.reason));
  else if (report.kind == ScoreFileReport::NotCopied)
    window_.Notify(OwnTextOf(OwnText::FileNotCopied, language).arg(file));
  // A save failure recorded during the load is told as well.
  if (!table_.FailureReason().isEmpty()) ReportSaveFailure();
}

void ScoresLink::LoadHighScores() {
  // The code page is set before the read, so that older tables decode in the player's language.
  UseLanguageCodePage();
  table_.LoadHighScores(GameType());
  TellWhatTheLoadFound();
}

void ScoresLink::ReloadAndSave() {
  LoadHighScores();
  // A table that could not be read has been told of, and is not written over.
  if (table_.Report().kind == ScoreFileReport::Unreadable ||
      table_.Report().kind == ScoreFileReport::NotCopied)
    return;
  // The table is written with the new language's name and its anonymous name, and a false return
  // is told to the player.
  if (!table_.SaveHighScores(
          GameType(), LanguageName(),
          AnonymousName(LanguageName(), window_.langTable().LangText(LangLine::AnonymousName))))
    ReportSaveFailure();
}

QString ScoresLink::KeepEndedGame() {
  const Recording& rec = window_.game().CurrentRecording();
  const std::pair<uint64_t, int64_t> game{rec.Start.Seed, rec.LengthUs};
  // The seed and length pair keeps the same ended game from being stored twice when the check runs
  // again.
  if (!rec.Finished || AbortGame() || HighScoreDone() || game == keptGame_) return {};
  keptGame_ = game;
  const ReplayStore::Kept kept = replays_.KeepFinishedGame(rec, &MakeEngine);
  // A replay that was not kept is only logged, and the check goes on.
  if (kept.path.isEmpty()) qCWarning(lcReplays) << "The game's replay was not kept:" << kept.why;
  return kept.path;
}

cHighScoreCheck::Result ScoresLink::Check() {
  UseLanguageCodePage();
  // The replay is kept before the check, so its path is at hand to link to a row the check enters.
  const QString kept = KeepEndedGame();
  cHighScoreCheck check(table_, *this);
  const cHighScoreCheck::Result result = check.CheckHighScore();
  if (result.outcome == cHighScoreCheck::Outcome::Entered && !kept.isEmpty()) {
    QVector<ReplayStore::Row> rows;
    // The rows are copied after the check, so they include the new entry. With place 3, rows[3] is
    // the player's new row.
    for (int k = 0; k < kHighScoreCount; ++k)
      rows.push_back({table_.HighScoreNames[k], table_.HighScoreValues[k]});
    const int place = result.place;
    // The place is range-checked before it indexes rows.
    if (place >= 0 && place < kHighScoreCount &&
        !replays_.LinkRow(GameType(), rows[place], kept, rows))
      qCWarning(lcReplays) << "The best-ten row's replay could not be written beside the tables";
  }
  // The check read the table, so its findings are told as after any other load.
  TellWhatTheLoadFound();
  return result;
}

void ScoresLink::ShowHighScores() {
  // The dialog may have been dropped, so it is made again first.
  LoadWindow();
  dialog_->ShowHighScores(table_, GameTypeName(GameType()),
                          static_cast<double>(window_.game().State().Score));
}

bool ScoresLink::AbortGame() const { return window_.game().Aborted(); }
bool ScoresLink::HighScoreDone() const { return window_.game().Globals().HighScoreDone; }
void ScoresLink::SetHighScoreDone() { window_.game().MarkHighScoreDone(); }
int ScoresLink::GameType() const { return window_.game().Settings().GameType; }
double ScoresLink::Score() const { return static_cast<double>(window_.game().State().Score); }
QString ScoresLink::LanguageName() const { return window_.LanguageName(); }
QString ScoresLink::LangText(int line) const { return window_.langTable().LangText(line); }

QString ScoresLink::AskName(const QString& prompt) {
  return window_.dialogs().AskName(window_.ScoresOwner(), prompt);
}

void ScoresLink::PlaySound(EffectSound sound) {
  // Effect sounds obey the Sound option like every other.
  if (window_.game().Settings().Sounds) window_.PlayEffect(sound);
}

void ScoresLink::ReportSaveFailure() {
  // The message names the current game type's file and the reason the table recorded.
  window_.Notify(
      OwnTextOf(OwnText::ScoresNotSaved, window_.InterfaceLanguage())
          .arg(QDir::toNativeSeparators(table_.FilePath(GameType())), table_.FailureReason()));
}

}  // namespace ostak
