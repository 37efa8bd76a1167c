#include "shell/scores/HighScores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/GameTypes.h"
#include "shell/files/PlayerFiles.h"
#include "shell/files/ReadLimited.h"
#include "shell/lang/LangTable.h"
#include "shell/lang/Languages.h"

namespace ostak {
namespace {

constexpr double kDefaultValues[kHighScoreCount] = {1000, 900, 800, 700, 600,
                                                    500,  400, 300, 200, 100};
// The first language's anonymous name; a function, not a global, so a table
// made during static start-up still works.
QString DefaultName() { return QString::fromUtf8(kLanguageTable[0].anonymous); }

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsControl(QChar c) {
  const char16_t u = c.unicode();
  return (u < 0x20 && u != u'\t') || u == 0x7F;
}

// The highest score a table holds: every whole number up to it is exact in
// the table's numbers, and no game comes near it.
constexpr double kMaxTableScore = 9007199254740992.0;  // 2^53

// A score as the game writes it: plain digits, a whole number in its range.
bool IsSoundScore(QStringView text, double value) {
  text = text.trimmed();
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsAsciiDigit) && value >= 0 &&
         value <= kMaxTableScore && value == std::trunc(value);
}

// A line with a stray control character or two is text with a slip in it;
// one full of them is a piece of something that is no score file.
constexpr int kMaxStrayControls = 2;

}  // namespace

ScoreFileText DecodeScoreFile(QByteArray data, const char* legacyCodePage) {
  ScoreFileText result;
  if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
    // "Unicode" as desktop editors save it.
    const bool little = data.startsWith("\xFF\xFE");
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    result.encoding = little ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
    const QString text = decoder(QByteArrayView(data).sliced(2));
    result.lines = text.split(u'\n');
  } else {
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    // Zero bytes are never part of our text: a disk that lost power leaves
    // them, and they must not cost the lines around them.
    if (data.contains('\0')) {
      data.replace(QByteArray(1, '\0'), QByteArray());
      result.strayBytes = true;
    }
    result.encoding = QStringLiteral("UTF-8");
    for (const QByteArray& raw : data.split('\n')) {
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      QString line = utf8(raw);
      // Not UTF-8: an older file in the single-byte code page of its language.
      if (utf8.hasError()) {
        line = DecodeCodePage(raw, legacyCodePage);
        result.encoding = QString::fromLatin1(legacyCodePage);
      }
      result.lines << line;
    }
  }
  if (!result.lines.isEmpty() && result.lines.constLast().isEmpty()) result.lines.removeLast();
  for (QString& line : result.lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return result;
}

std::vector<ScoreEntry> ParseScoreFile(const QByteArray& data, const char* legacyCodePage,
                                       bool& damaged, QString& encoding) {
  std::vector<ScoreEntry> entries;
  const ScoreFileText file = DecodeScoreFile(data, legacyCodePage);
  encoding = file.encoding;
  damaged = file.strayBytes;
  for (const QString& line : file.lines) {
    if (entries.size() == size_t(kHighScoreCount)) break;
    const qsizetype colon = line.indexOf(u':');
    const auto controls = std::count_if(line.begin(), line.end(), IsControl);
    if (colon < 0 || controls > kMaxStrayControls) {
      damaged = true;
      continue;
    }
    if (controls > 0) damaged = true;
    const QStringView scoreText = QStringView(line).mid(colon + 1);
    const double value = ReadScoreNumber(scoreText);
    if (!IsSoundScore(scoreText, value)) {
      // Damage: a number in the game's range keeps its entry (its whole
      // part); anything else ("nan", "1e400", "-5", "1e300") costs the line.
      damaged = true;
      const bool writtenZero = scoreText.trimmed().startsWith(u'0');
      if (value < 0 || value > kMaxTableScore || (value == 0 && !writtenZero)) continue;
      entries.push_back({StorableName(line.left(colon)), std::trunc(value)});
      continue;
    }
    entries.push_back({StorableName(line.left(colon)), value});
  }
  if (entries.size() < size_t(kHighScoreCount)) damaged = true;
  // Best first, or it is no table of ours: sorted, ties in the file's order.
  const auto better = [](const ScoreEntry& a, const ScoreEntry& b) { return a.value > b.value; };
  if (!std::is_sorted(entries.begin(), entries.end(), better)) {
    std::stable_sort(entries.begin(), entries.end(), better);
    damaged = true;
  }
  return entries;
}

QString HighScoreFileName(int gameType) {
  return QString::fromLatin1(GameTypeOf(gameType).scoreFile);
}

double ReadScoreNumber(QStringView text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  qsizetype digits = 0;
  for (; i < n && IsAsciiDigit(text[i]); ++i) ++digits;
  if (i < n && text[i] == u'.') {
    ++i;
    for (; i < n && IsAsciiDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0;
  qsizetype end = i;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (j < n && IsAsciiDigit(text[j])) {
      while (j < n && IsAsciiDigit(text[j])) ++j;
      end = j;
    }
  }
  QString number = text.mid(start, end - start).toString();
  if (number.endsWith(u'.')) number.chop(1);
  bool ok = false;
  const double value = number.toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0.0;
}

QString ScoreText(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  if (value == std::trunc(value) && std::fabs(value) < 1e18)
    return QString::number(static_cast<qint64>(value));
  QString text = QString::number(value, 'f', 6);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString StorableName(const QString& name) {
  QString out;
  out.reserve(name.size());
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    if (u == u':') {
      out += QChar(0x2236);
    } else if (u == u'\r' || u == u'\n' || u == u'\t' || u == 0x0B || u == 0x0C || u == 0x85 ||
               u == 0x2028 || u == 0x2029) {
      out += u' ';
    } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
      continue;
    } else {
      out += c;
    }
  }
  // Blanks around a name only push it out of its column in the table.
  return out.trimmed();
}

cHighScores::cHighScores(QString scoresDir) : scoresDir_(std::move(scoresDir)) {
  SetDefaultTable();
  for (int type = 1; type <= kGameTypes; ++type) RemoveLeftoverWrites(FilePath(type));
}

QString cHighScores::FilePath(int gameType) const {
  return QDir(scoresDir_).filePath(HighScoreFileName(gameType));
}

void cHighScores::SetDefaultTable() {
  for (int k = 0; k < kHighScoreCount; ++k) {
    HighScoreNames[k] = DefaultName();
    HighScoreValues[k] = kDefaultValues[k];
  }
}

bool cHighScores::LoadHighScores(int gameType) {
  // Under the file's lock: a load may write (a default table, a repair).
  const PlayerFileLock lock(FilePath(gameType));
  placed_.clear();
  return LoadLocked(gameType);
}

bool cHighScores::LoadLocked(int gameType) {
  report_ = {};
  const QString path = FilePath(gameType);
  if (LinkLeadsOutside(path, scoresDir_)) {
    SetDefaultTable();
    report_.kind = ScoreFileReport::LinkReplaced;
    report_.file = path;
    WriteTable(gameType);
    return false;
  }
  FileRead file = ReadLimited(QFile::encodeName(path).toStdString(), FileKind::ScoreTable);
  if (file.status == FileRead::Status::Missing) {
    // A missing table becomes the default table.
    SetDefaultTable();
    return WriteTable(gameType);
  }
  if (file.status == FileRead::Status::NotAFile || file.status == FileRead::Status::Unreadable) {
    // What cannot be read may still hold the player's scores: it is left as
    // it is, never written over, and the default table serves this run.
    SetDefaultTable();
    report_.kind = ScoreFileReport::Unreadable;
    report_.file = path;
    report_.reason = QString::fromStdString(file.Why());
    return false;
  }
  // Past its bound a table is read as far as the bound, and counts as damaged.
  const bool tooLarge = file.status == FileRead::Status::TooLarge;
  const QByteArray data(file.bytes.data(), qsizetype(file.bytes.size()));

  bool damaged = false;
  QString encoding;
  const std::vector<ScoreEntry> entries =
      ParseScoreFile(data, legacyCodePage_.constData(), damaged, encoding);
  damaged = damaged || tooLarge;
  FillFrom(entries);

  report_.file = path;
  report_.encoding = encoding;
  if (damaged) {
    // The copy is made before anything can write the mended table over it;
    // it holds the bytes the repair was made from.
    report_.kind = ScoreFileReport::Repaired;
    report_.copy = tooLarge ? KeepDamagedCopy(path) : KeepDamagedCopy(path, data);
    if (report_.copy.isEmpty()) {
      report_.kind = ScoreFileReport::NotCopied;
      return false;
    }
  } else if (encoding != QLatin1String("UTF-8")) {
    // Read in a code page, written back as UTF-8: the old bytes stay beside
    // it in case the code page was guessed wrong.
    report_.kind = ScoreFileReport::Converted;
    report_.copy = KeepCopy(path, encoding.toLower(), data);
    if (report_.copy.isEmpty()) report_.kind = ScoreFileReport::NotCopied;
  }
  return !damaged;
}

void cHighScores::FillFrom(const std::vector<ScoreEntry>& entries) {
  double lowest = std::numeric_limits<double>::infinity();
  for (const ScoreEntry& e : entries) lowest = std::min(lowest, e.value);
  int k = 0;
  for (; k < static_cast<int>(entries.size()); ++k) {
    HighScoreNames[k] = entries[k].name;
    HighScoreValues[k] = entries[k].value;
  }
  // Fill what is missing so that the table still reads best first.
  for (const double value : kDefaultValues) {
    if (k == kHighScoreCount) break;
    if (value < lowest) {
      HighScoreNames[k] = DefaultName();
      HighScoreValues[k++] = value;
    }
  }
  for (; k < kHighScoreCount; ++k) {
    HighScoreNames[k] = DefaultName();
    HighScoreValues[k] = 0;
  }
}

void cHighScores::PeekHighScores(int gameType) {
  if (LinkLeadsOutside(FilePath(gameType), scoresDir_)) return SetDefaultTable();
  const FileRead file =
      ReadLimited(QFile::encodeName(FilePath(gameType)).toStdString(), FileKind::ScoreTable);
  if (!file.Ok() && file.status != FileRead::Status::TooLarge) return SetDefaultTable();
  bool damaged = false;
  QString encoding;
  FillFrom(ParseScoreFile(QByteArray(file.bytes.data(), qsizetype(file.bytes.size())),
                          legacyCodePage_.constData(), damaged, encoding));
}

bool cHighScores::SaveHighScores(int gameType, const QString& languageName,
                                 const QString& anonymousName) {
  const PlayerFileLock lock(FilePath(gameType));
  if (!lock.Held() && !lock.Unavailable()) {
    failureReason_ = QStringLiteral("another copy of the game keeps it busy");
    return false;
  }
  // This run's new entries, placed in the table as the file holds it now.
  std::vector<ScoreEntry> added;
  for (const int place : placed_) added.push_back({HighScoreNames[place], HighScoreValues[place]});
  placed_.clear();
  if (!added.empty()) {
    const auto names = HighScoreNames;
    const auto values = HighScoreValues;
    LoadLocked(gameType);
    const auto kind = report_.kind;
    if (kind == ScoreFileReport::Unreadable || kind == ScoreFileReport::NotCopied) {
      // Not written over: the table as this run knows it stays on screen.
      HighScoreNames = names;
      HighScoreValues = values;
    } else {
      for (const ScoreEntry& entry : added) Shift(PlaceFor(entry.value), entry.name, entry.value);
    }
  }
  for (QString& name : HighScoreNames)
    name = TranslateAnonymousName(name, languageName, anonymousName);
  return WriteTable(gameType);
}

bool cHighScores::WriteTable(int gameType) {
  const QString path = FilePath(gameType);
  const auto fail = [&](const QString& why) {
    failureReason_ = why;
    return false;
  };
  failureReason_.clear();
  if (!QDir().mkpath(scoresDir_)) return fail(QStringLiteral("the folder cannot be made"));

  QByteArray out;
  for (int k = 0; k < kHighScoreCount; ++k) {
    out += StorableName(HighScoreNames[k]).toUtf8();
    out += ':';
    out += ScoreText(HighScoreValues[k]).toLatin1();
    out += "\r\n";
  }
  // A link out of the folder is replaced by a file of its own; the file it
  // led to is left alone.
  if (LinkLeadsOutside(path, scoresDir_) && !QFile::remove(path))
    return fail(QStringLiteral("it is a link that cannot be replaced"));
  // A file that cannot be read is never written over: it may hold scores.
  // The same table again (a language applied at start-up) leaves the file be.
  const FileRead old = ReadLimited(QFile::encodeName(path).toStdString(), FileKind::ScoreTable);
  if (old.status == FileRead::Status::NotAFile || old.status == FileRead::Status::Unreadable)
    return fail(QStringLiteral("the file there cannot be read (%1), so it is not written over")
                    .arg(QString::fromStdString(old.Why())));
  if (report_.kind == ScoreFileReport::NotCopied && report_.file == path)
    return fail(
        QStringLiteral("it is damaged and no copy of it could be kept, so it is not "
                       "written over"));
  if (old.Ok() && old.bytes.size() == size_t(out.size()) &&
      std::equal(old.bytes.begin(), old.bytes.end(), out.begin()))
    return true;
  // Written beside the old file and renamed over it, so a failure at any
  // point leaves the old table in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  // A full disk can take part of the data without reporting an error, so the
  // size that reached the disk is checked too.
  if (file.write(out) != out.size() || !file.flush() || file.size() != out.size()) {
    const QString why = file.error() != QFileDevice::NoError
                            ? file.errorString()
                            : QStringLiteral("only part of it was written; the disk may be full");
    file.cancelWriting();
    return fail(why);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

int cHighScores::PlaceFor(double score) const {
  if (score < HighScoreValues[kHighScoreCount - 1]) return -1;
  for (int k = 0; k < kHighScoreCount; ++k)
    if (score >= HighScoreValues[k]) return k;
  return -1;
}

void cHighScores::InsertAt(int place, const QString& name, double score) {
  if (place < 0 || place >= kHighScoreCount) return;
  for (int& p : placed_)
    if (p >= place) ++p;
  std::erase_if(placed_, [](int p) { return p >= kHighScoreCount; });
  placed_.push_back(place);
  Shift(place, name, score);
}

void cHighScores::Shift(int place, const QString& name, double score) {
  if (place < 0 || place >= kHighScoreCount) return;
  for (int k = kHighScoreCount - 1; k > place; --k) {
    HighScoreNames[k] = HighScoreNames[k - 1];
    HighScoreValues[k] = HighScoreValues[k - 1];
  }
  HighScoreNames[place] = name;
  HighScoreValues[place] = score;
}

}  // namespace ostak
