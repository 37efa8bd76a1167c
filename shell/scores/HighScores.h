#pragma once
// The best-ten table of one game type and its file in the "scores" folder
// beside the program: ten lines of a name, a colon and a score, best first.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

namespace ostak {

inline constexpr int kHighScoreCount = 10;

// The best-ten file of a game type ("scores.lst" for type 1, "scores2.lst" ...),
// from its row of the game-type table; a type outside the table counts as 1.
QString HighScoreFileName(int gameType);

// The number at the start of a text: blanks skipped, then as much as can form
// a decimal number (sign, digits, fraction, exponent). No number gives 0.
double ReadScoreNumber(QStringView text);

// A score as the player sees it and as the file holds it: plain decimal.
QString ScoreText(double value);

// A name as it can live in the file: a colon would end the name early and a
// line break would split the line, so colons become the look-alike ratio sign
// (U+2236), line breaks and tabs become blanks and other control characters go;
// blanks around it go too.
QString StorableName(const QString& name);

// A score file taken apart into lines (line ends removed). Read in this
// order: UTF-16 with its byte-order mark; else each line as UTF-8 (a mark
// skipped), and a line that is no UTF-8 in the legacy single-byte code page,
// that of the interface language's file, as older tables were written.
struct ScoreFileText {
  QStringList lines;
  QString encoding;         // "UTF-8", "UTF-16LE", "CP1251", ...
  bool strayBytes = false;  // zero bytes were dropped
};
ScoreFileText DecodeScoreFile(QByteArray data, const char* legacyCodePage);

// The entries of a score file as far as they can be read, at most ten;
// damaged is set when anything had to be skipped or mended, or the file holds
// fewer than ten entries.
struct ScoreEntry {
  QString name;
  double value;
};
std::vector<ScoreEntry> ParseScoreFile(const QByteArray& data, const char* legacyCodePage,
                                       bool& damaged, QString& encoding);

// What the last load found beyond a sound table, for the player to be told.
struct ScoreFileReport {
  // Unreadable: there, but no table could be read from it (permissions, a
  // folder or a pipe in its place); it is kept and not written over.
  // NotCopied: damaged or in an old encoding, and no copy of it could be
  // kept; read for this run, and not written over.
  enum Kind { Fine, Repaired, Converted, LinkReplaced, Unreadable, NotCopied } kind = Fine;
  QString file;
  QString copy;      // the old file kept beside it, when one was kept
  QString encoding;  // how it was read
  QString reason;    // why it could not be read (the system's words)
};

class cHighScores {
 public:
  // scoresDir: the folder that holds the score files.
  explicit cHighScores(QString scoresDir);

  // Best first: index 0 is the table's first entry.
  std::array<QString, kHighScoreCount> HighScoreNames;
  std::array<double, kHighScoreCount> HighScoreValues{};

  // The code page of tables that are no UTF-8 ("CP1251", ...); "CP1252" at first.
  void SetLegacyCodePage(const QByteArray& codePage) { legacyCodePage_ = codePage; }

  // Fills the table from the game type's file. A missing file is replaced by
  // the default table first (the folder is made when missing); one that is
  // there but cannot be read (or is no regular file) gives the default table
  // for this run and is never written over.
  // A damaged file is read as far as it makes sense: stray zero bytes and
  // control characters are dropped, lines without a colon or full of control
  // characters are skipped, and missing entries are filled from the default
  // table below the lowest score read; a copy of it is kept beside it. A link
  // that leads out of the folder is not read. Returns false when the table
  // had to come from somewhere else than a sound file; Report says what happened.
  bool LoadHighScores(int gameType);
  // The table as LoadHighScores would fill it, without writing, copying or
  // reporting anything: for a look at another type's table.
  void PeekHighScores(int gameType);
  // Turns other languages' anonymous names into anonymousName and writes the
  // game type's file whole, or leaves the old file as it was when that fails.
  // The entries placed since the last load are placed anew in the table the
  // file holds at that moment (another copy of the game may have written it
  // meanwhile), under the file's lock, so that neither copy's entry is lost.
  bool SaveHighScores(int gameType, const QString& languageName, const QString& anonymousName);

  void SetDefaultTable();
  // The place a new score takes (0-based): the first entry it equals or beats,
  // so a tie goes above the old entry. -1 when it is below the last entry.
  int PlaceFor(double score) const;
  // Moves the entries from place down by one (the last one drops out) and
  // writes the new entry there; the next save places it in the file's table.
  void InsertAt(int place, const QString& name, double score);

  QString FilePath(int gameType) const;
  const ScoreFileReport& Report() const { return report_; }
  // Why the last write failed (the system's words), empty after a good one.
  const QString& FailureReason() const { return failureReason_; }
  // The folder the tables are kept in.
  const QString& ScoresDir() const { return scoresDir_; }

 private:
  bool WriteTable(int gameType);
  bool LoadLocked(int gameType);
  void Shift(int place, const QString& name, double score);

  std::vector<int> placed_;  // places of the entries inserted since the last load
  // The entries read, and what is missing filled so that the table still
  // reads best first.
  void FillFrom(const std::vector<ScoreEntry>& entries);

  QString scoresDir_;
  QString failureReason_;
  QByteArray legacyCodePage_ = "CP1252";
  ScoreFileReport report_;
};

}  // namespace ostak
