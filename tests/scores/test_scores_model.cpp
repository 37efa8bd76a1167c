// The score files and the game-over check, on files in temporary folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GameTypes.h"
#include "shell/lang/Languages.h"
#include "shell/scores/HighScoreCheck.h"
#include "shell/scores/HighScores.h"

using namespace ostak;

namespace {

// These are the exact bytes of a fresh table: ten Anonymous entries from 1000 down to 100 in steps
// of 100, each ending in CR LF.
const QByteArray kDefaultFile =
    "Anonymous:1000\r\nAnonymous:900\r\nAnonymous:800\r\nAnonymous:700\r\nAnonymous:600\r\n"
    "Anonymous:500\r\nAnonymous:400\r\nAnonymous:300\r\nAnonymous:200\r\nAnonymous:100\r\n";

// A file that cannot be opened reads as empty, so a missing file and an empty one compare the
// same.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  // A failed QVERIFY or QCOMPARE here returns from this helper only; the failure is recorded but
  // the calling test carries on.
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(data), data.size());
}

// "name:score" per entry, for short comparisons.
QStringList Rows(const cHighScores& t) {
  QStringList rows;
  for (int k = 0; k < kHighScoreCount; ++k)
    rows << t.HighScoreNames[k] + u':' + ScoreText(t.HighScoreValues[k]);
  return rows;
}

// Ten lines, each ended by CR LF, each a name, one colon, and a plain number.
bool IsWellFormed(const QByteArray& file) {
  // A file ending in a newline splits into one more part than it has lines, and that last part
  // must be empty. For a sound table, eleven parts give ten lines.
  QList<QByteArray> lines = file.split('\n');
  if (!lines.takeLast().isEmpty() || lines.size() != kHighScoreCount) return false;
  // Each line is a name with no colon and no character below 0x20, one colon, an optional minus
  // sign, digits with an optional fraction, and a final CR left over from the CR LF.
  static const QRegularExpression line(
      QStringLiteral("^[^:\\x00-\\x1f]*:-?[0-9]+(\\.[0-9]+)?\\r$"));
  for (const QByteArray& l : lines)
    if (!line.match(QString::fromUtf8(l)).hasMatch()) return false;
  return true;
}

struct FakeHost : IHighScoreHost {
  bool abort = false;
  bool done = false;
  int type = 1;
  double score = 0;
  QString language = QStringLiteral("English");
  QMap<int, QString> texts{{39, QStringLiteral("You made the best ten!")},
                           {40, QStringLiteral("Your name:")},
                           {41, QStringLiteral("Anonymous")}};
  QString answer;
  std::vector<EffectSound> sounds;
  QStringList prompts;
  int failures = 0;
  int shown = 0;

  bool AbortGame() const override { return abort; }
  bool HighScoreDone() const override { return done; }
  void SetHighScoreDone() override { done = true; }
  int GameType() const override { return type; }
  double Score() const override { return score; }
  QString LanguageName() const override { return language; }
  QString LangText(int line) const override { return texts.value(line); }
  QString AskName(const QString& prompt) override {
    prompts << prompt;
    return answer;
  }
  void PlaySound(EffectSound sound) override { sounds.push_back(sound); }
  void ShowHighScores() override { ++shown; }
  void ReportSaveFailure() override { ++failures; }
};

}  // namespace

class ScoresModelTest : public QObject {
  Q_OBJECT

 private slots:
  void fileNames() {
    // Table 1 has no number in its file name, other types get theirs, and types outside
    // 1..kGameTypes fall back to the first table's name.
    QCOMPARE(HighScoreFileName(1), QStringLiteral("scores.lst"));
    QCOMPARE(HighScoreFileName(2), QStringLiteral("scores2.lst"));
    QCOMPARE(HighScoreFileName(10), QStringLiteral("scores10.lst"));
    QCOMPARE(HighScoreFileName(0), QStringLiteral("scores.lst"));
    QCOMPARE(HighScoreFileName(kGameTypes + 1), QStringLiteral("scores.lst"));
  }

  void readScoreNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // The reader skips leading blanks, takes the longest leading number (sign, fraction and
    // exponent included) and ignores the rest. It gives 0 when there is no number, when the value
    // overflows, or for digits outside ASCII.
    QTest::newRow("plain") << "1000" << 1000.0;
    QTest::newRow("leading blanks") << "  \t 250" << 250.0;
    QTest::newRow("stops at a letter") << "1234xyz" << 1234.0;
    QTest::newRow("stops at a blank") << "12 34" << 12.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("fraction") << "12.5" << 12.5;
    QTest::newRow("trailing point") << "7." << 7.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("bare e") << "5e" << 5.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
    QTest::newRow("not ASCII digits") << "١٢٣" << 0.0;
  }
  void readScoreNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ReadScoreNumber(text), value);
  }

  void scoreText() {
    QCOMPARE(ScoreText(0), QStringLiteral("0"));
    QCOMPARE(ScoreText(1000000), QStringLiteral("1000000"));
    // Whole numbers print without exponent or fraction even above 2^32, a true fraction keeps its
    // digits, and negative zero prints as "0".
    QCOMPARE(ScoreText(4294967296.0), QStringLiteral("4294967296"));
    QCOMPARE(ScoreText(12.5), QStringLiteral("12.5"));
    QCOMPARE(ScoreText(-0.0), QStringLiteral("0"));
  }

  void missingFileBecomesDefault() {
    QTemporaryDir tmp;
    // The folder does not exist yet either.
    cHighScores table(tmp.filePath(QStringLiteral("nested/scores")));
    // Loading a missing table creates its nested folder and writes the default file, and the load
    // still counts as a success.
    QVERIFY(table.LoadHighScores(7));
    QCOMPARE(ReadAll(table.FilePath(7)), kDefaultFile);
    QVERIFY(table.FilePath(7).endsWith(QStringLiteral("/scores7.lst")));
    QCOMPARE(table.HighScoreValues[0], 1000.0);
    QCOMPARE(table.HighScoreNames[9], QStringLiteral("Anonymous"));
  }

  void damagedFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    const QStringList defaults = {
        "Anonymous:1000", "Anonymous:900", "Anonymous:800", "Anonymous:700", "Anonymous:600",
        "Anonymous:500",  "Anonymous:400", "Anonymous:300", "Anonymous:200", "Anonymous:100"};
    QTest::newRow("empty") << QByteArray() << defaults;
    // Bob and Ann are read, then default values below the lowest read score (650) fill in: 600
    // down to 100 is six entries, eight in all, and the last two places get 0.
    QTest::newRow("short, filled below the lowest")
        << QByteArray("Bob:5000\r\nAnn:650\r\n")
        << QStringList{"Bob:5000",      "Ann:650",       "Anonymous:600", "Anonymous:500",
                       "Anonymous:400", "Anonymous:300", "Anonymous:200", "Anonymous:100",
                       "Anonymous:0",   "Anonymous:0"};
    // The first 40 bytes hold "Anonymous:1000" and "Anonymous:900" whole, then "Anonymous" with no
    // colon, which is skipped. The fill below 900 (800 down to 100) then gives back exactly the
    // defaults.
    QTest::newRow("truncated mid-line") << kDefaultFile.left(40) << defaults;
    // "Bob 5000" and the empty and colon-less lines are skipped, and the LF-only "Ann:900" is
    // read. The fill below 900 adds eight entries and one 0.
    QTest::newRow("lines without a colon are skipped")
        << QByteArray("Bob 5000\r\n\r\nAnn:900\nno colon here") << [] {
             QStringList rows{"Ann:900"};
             for (int v = 800; v >= 100; v -= 100) rows << QStringLiteral("Anonymous:%1").arg(v);
             return rows << "Anonymous:0";
           }();
    QTest::newRow("text garbage") << QByteArray("%%%%%\nzzzzz\n!!!") << defaults;
    QByteArray binary;
    // A fixed byte pattern from a simple formula, the same on every run, so the binary case can be
    // repeated.
    for (int i = 0; i < 512; ++i) binary += char((i * 37 + 11) % 256);
    QTest::newRow("binary") << binary << defaults;
    // (A table out of order is sorted as it is read.)
    QTest::newRow("a stray control character is dropped, not its entry")
        << QByteArray(
               "Bo\x01"
               "b:950\r\n") +
               kDefaultFile
        << defaults.mid(0, 1) + QStringList{"Bob:950"} + defaults.mid(1, 8);
    QTest::newRow("two stray control characters still keep the entry")
        << QByteArray(
               "B\x01o\x1F"
               "b:950\r\n") +
               kDefaultFile
        << defaults.mid(0, 1) + QStringList{"Bob:950"} + defaults.mid(1, 8);
    // A third control byte in the same line makes it no entry at all, so only the defaults remain.
    QTest::newRow("three make the line no entry") << QByteArray(
                                                         "B\x01o\x1F"
                                                         "b\x7F:950\r\n") +
                                                         kDefaultFile
                                                  << defaults;
    // A name byte that is not valid UTF-8 is read through the single-byte code page. 3000 goes on
    // top and 100 drops out.
    QTest::newRow("single-byte code page") << QByteArray("Bj\xF6rn:3000\r\n") + kDefaultFile
                                           << QStringList{"Björn:3000"} + defaults.mid(0, 9);
    // The UTF-8 mark is skipped and LF endings are accepted. Of the twelve entries, the two lowest
    // (100 and Extra's 50) are dropped.
    QTest::newRow("UTF-8 with BOM, LF endings, more than ten lines")
        << QByteArray("\xEF\xBB\xBFZoë:1200\n") + kDefaultFile + "Extra:50\r\n"
        << QStringList{"Zoë:1200"} + defaults.mid(0, 9);
    // A score that is no plain whole number is damage: a number in the game's
    // range keeps its entry, anything else costs the line.
    QTest::newRow("score read as a leading number")
        << QByteArray("A:  77xyz\r\nB:abc\r\nC:1:2\r\n") +
               kDefaultFile.left(kDefaultFile.indexOf("Anonymous:300"))
        << defaults.mid(0, 7) + QStringList{"A:77", "C:1", "Anonymous:0"};
  }
  void damagedFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // Table 3 is written and read through its own file name. Whatever load returns, the rows must
    // match.
    WriteAll(table.FilePath(3), content);
    table.LoadHighScores(3);
    QCOMPARE(Rows(table), expected);

    // The next save mends the file, and it reads back the same.
    QVERIFY(table.SaveHighScores(3, QStringLiteral("English"), QStringLiteral("Anonymous")));
    const QByteArray saved = ReadAll(table.FilePath(3));
    QVERIFY2(IsWellFormed(saved), saved.constData());
    cHighScores again(tmp.path());
    QVERIFY(again.LoadHighScores(3));
    QCOMPARE(Rows(again), expected);
  }

  // Files that players already have: older code pages, other Unicode forms,
  // and the slips of a disk. Every name and score must survive.
  void legacyAndDamagedFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("codePage");  // the interface language's
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("kind");            // ScoreFileReport::Kind
    QTest::addColumn<QString>("copySuffix");  // the copy kept beside it, "" for none
    const QStringList tail = {"Anonymous:900", "Anonymous:800", "Anonymous:700",
                              "Anonymous:600", "Anonymous:500", "Anonymous:400",
                              "Anonymous:300", "Anonymous:200", "Anonymous:100"};
    // The default file without its first line, holding the entries from 900 down to 100.
    const QByteArray rest = kDefaultFile.mid(kDefaultFile.indexOf('\n') + 1);
    // Two names in the Russian code page on top of the entries from 900 to 200 make exactly ten.
    // They must come out as the listed names, be reported as converted, and leave a copy ending
    // ".cp1251".
    QTest::newRow("Russian in CP1251")
        << QByteArray(
               "\xC8\xE2\xE0\xED:1200\r\n\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9:1000\r\n") +
               rest.left(rest.lastIndexOf("Anonymous:100"))
        << QByteArray("CP1251") << QStringList{"Иван:1200", "Неизвестный:1000"} + tail.mid(0, 8)
        << int(ScoreFileReport::Converted) << "cp1251";
    QTest::newRow("Hungarian in CP1250")
        << QByteArray("\xC1rp\xE1\x64 \xD5r\xF6s:1500\r\n") + rest << QByteArray("CP1250")
        << QStringList{"Árpád Őrös:1500"} + tail << int(ScoreFileReport::Converted) << "cp1250";
    QTest::newRow("Slovene in CP1250")
        << QByteArray(
               "\x8Akofja \x9E"
               "aba:1100\r\n") +
               rest
        << QByteArray("CP1250") << QStringList{"Škofja žaba:1100"} + tail
        << int(ScoreFileReport::Converted) << "cp1250";
    QTest::newRow("UTF-16LE with its mark") <<
        [&] {
          const QString text = QStringLiteral("Zoë:1300\r\n") + QString::fromLatin1(rest);
          QByteArray b("\xFF\xFE", 2);
          // The string's UTF-16 code units are appended as they lie in memory, after the
          // little-endian mark.
          b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
          return b;
        }() << QByteArray("CP1252") << QStringList{"Zoë:1300"} + tail
                                            << int(ScoreFileReport::Converted) << "utf-16le";
    QTest::newRow("UTF-16BE with its mark") <<
        [&] {
          const QString text = QStringLiteral("Noël:1300\r\n") + QString::fromLatin1(rest);
          QByteArray b("\xFE\xFF", 2);
          // Each code unit is written high byte first, to match the big-endian mark.
          for (const QChar c : text)
            b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
          return b;
        }() << QByteArray("CP1252") << QStringList{"Noël:1300"} + tail
                                            << int(ScoreFileReport::Converted) << "utf-16be";
    QTest::newRow("one zero byte at the end")
        << kDefaultFile + QByteArray(1, '\0') << QByteArray("CP1252")
        << QStringList{"Anonymous:1000"} + tail << int(ScoreFileReport::Repaired) << "damaged";
    // The first 60 bytes end just before the LF of "Anonymous:700", so that entry is still read.
    // The zeros after it are damage, and the fill below 700 adds 600 down to 100.
    QTest::newRow("a block of zeros after a power cut")
        << kDefaultFile.left(60) + QByteArray(4096, '\0') << QByteArray("CP1252")
        << QStringList{"Anonymous:1000", "Anonymous:900", "Anonymous:800", "Anonymous:700"} +
               tail.mid(3, 6)
        << int(ScoreFileReport::Repaired) << "damaged";
    QTest::newRow("a stray control character in a name")
        << QByteArray("Mi\x07la:1250\r\n") + rest << QByteArray("CP1252")
        << QStringList{"Mila:1250"} + tail << int(ScoreFileReport::Repaired) << "damaged";
    // A file that is sound UTF-8 is read as it is even when the interface code page differs. It is
    // reported fine and no copy is made.
    QTest::newRow("a sound UTF-8 table")
        << kDefaultFile << QByteArray("CP1251") << QStringList{"Anonymous:1000"} + tail
        << int(ScoreFileReport::Fine) << "";
  }
  void legacyAndDamagedFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, codePage);
    QFETCH(QStringList, expected);
    QFETCH(int, kind);
    QFETCH(QString, copySuffix);
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    table.SetLegacyCodePage(codePage);
    WriteAll(table.FilePath(4), content);
    table.LoadHighScores(4);
    QCOMPARE(Rows(table), expected);
    QCOMPARE(int(table.Report().kind), kind);
    // A converted or repaired table keeps its original bytes in a copy named after the table plus
    // the suffix. A fine table leaves nothing beside it.
    const QString copy = table.FilePath(4) + u'.' + copySuffix;
    if (copySuffix.isEmpty()) {
      QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"scores4.lst"});
    } else {
      QCOMPARE(table.Report().copy, copy);
      QCOMPARE(ReadAll(copy), content);
    }

    // Saved in UTF-8, it reads back the same in any interface language, and
    // the Russian anonymous name is still known as one.
    QVERIFY(table.SaveHighScores(4, QStringLiteral("German"), QStringLiteral("Anonym")));
    const QByteArray saved = ReadAll(table.FilePath(4));
    QVERIFY2(IsWellFormed(saved), saved.constData());
    cHighScores again(tmp.path());
    again.SetLegacyCodePage("CP1252");
    QVERIFY(again.LoadHighScores(4));
    QStringList translated = expected;
    translated.replaceInStrings(QStringLiteral("Неизвестный:"), QStringLiteral("Anonym:"));
    translated.replaceInStrings(QStringLiteral("Anonymous:"), QStringLiteral("Anonym:"));
    QCOMPARE(Rows(again), translated);
  }

  // A table that is a link out of the folder is neither read nor written
  // through; a link within the folder is the player's business.
  void linksOutOfTheFolder() {
    QTemporaryDir tmp;
    const QString outside = tmp.filePath("secret.txt");
    WriteAll(outside, "root:x:0:0:root:/root:/bin/bash\n");
    QVERIFY(QDir(tmp.path()).mkdir("scores"));
    cHighScores table(tmp.filePath("scores"));
    // Table 1's file is made a link to a file outside the scores folder.
    QVERIFY(QFile::link(outside, table.FilePath(1)));

    // Such a link counts as a failed load reported as LinkReplaced. The outside file is left byte
    // for byte, and the link itself is replaced by a regular file holding the defaults.
    QVERIFY(!table.LoadHighScores(1));
    QCOMPARE(table.Report().kind, ScoreFileReport::LinkReplaced);
    QCOMPARE(Rows(table).first(), QStringLiteral("Anonymous:1000"));
    QCOMPARE(ReadAll(outside), QByteArray("root:x:0:0:root:/root:/bin/bash\n"));
    QVERIFY(!QFileInfo(table.FilePath(1)).isSymLink());
    QCOMPARE(ReadAll(table.FilePath(1)), kDefaultFile);

    // A dangling link out of the folder is replaced too.
    QVERIFY(QFile::link(tmp.filePath("gone/none.lst"), table.FilePath(2)));
    table.LoadHighScores(2);
    QVERIFY(!QFileInfo(table.FilePath(2)).isSymLink());
    QVERIFY(!QFileInfo::exists(tmp.filePath("gone")));

    // Within the folder a link is read and written through.
    WriteAll(table.FilePath(6), kDefaultFile);
    // Table 3 is linked to table 6's file inside the same folder. Loading and saving go through
    // the link, the link survives, and the new top entry lands in table 6's file.
    QVERIFY(QFile::link(table.FilePath(6), table.FilePath(3)));
    QVERIFY(table.LoadHighScores(3));
    table.InsertAt(0, QStringLiteral("Lin"), 5000);
    QVERIFY(table.SaveHighScores(3, QStringLiteral("English"), QStringLiteral("Anonymous")));
    QVERIFY(QFileInfo(table.FilePath(3)).isSymLink());
    QVERIFY(ReadAll(table.FilePath(6)).startsWith("Lin:5000\r\n"));
  }

  // A table that is there but cannot be read may hold the player's scores:
  // it is left as it is and never written over, and the load says why.
  void unreadableTableIsNeverWrittenOver_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("write-only (mode 200)") << "mode200";
    QTest::newRow("no rights at all (mode 000)") << "mode000";
  }
  void unreadableTableIsNeverWrittenOver() {
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    const QString path = table.FilePath(4);
    const QByteArray mine = "Mia:5000\r\n";
    // Each case puts something at table 4's path that exists but cannot be read as a table: a
    // named pipe, a folder, or a file whose mode denies reading.
    if (kind == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "folder") QVERIFY(QDir(tmp.path()).mkdir("scores4.lst"));
    if (kind.startsWith("mode")) {
      // Mode bits do not stop the superuser from reading, so these two cases cannot be tested as
      // root.
      if (::geteuid() == 0) QSKIP("the system lets the superuser read any file");
      WriteAll(path, mine);
      QVERIFY(::chmod(QFile::encodeName(path).constData(), kind == "mode200" ? 0200 : 0) == 0);
    }

    // The load fails, says why, and leaves the defaults in memory. A later save with a new entry
    // must then refuse with a "cannot be read" reason instead of replacing what is there.
    QVERIFY(!table.LoadHighScores(4));
    QCOMPARE(table.Report().kind, ScoreFileReport::Unreadable);
    QVERIFY(!table.Report().reason.isEmpty());
    QCOMPARE(Rows(table).first(), QStringLiteral("Anonymous:1000"));
    table.InsertAt(0, QStringLiteral("Lin"), 9000);
    QVERIFY(!table.SaveHighScores(4, QStringLiteral("English"), QStringLiteral("Anonymous")));
    QVERIFY(table.FailureReason().contains(QStringLiteral("cannot be read")));
    // Listing system entries and folders too shows that the pipe or folder is still the only
    // entry, so no temporary file or copy was left behind.
    QCOMPARE(
        QDir(tmp.path()).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList{"scores4.lst"});
    if (kind.startsWith("mode")) {
      // Read rights are given back so the test can confirm the player's bytes are untouched and
      // the temporary folder can be removed.
      QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
      QCOMPARE(ReadAll(path), mine);
    }
  }

  void leftoverWritesAreClearedAtStart() {
    QTemporaryDir tmp;
    // A table name followed by a random-looking suffix, as "Ab12Cd" or "zzzzz7", must be removed
    // when a table object is made. A ".damaged" copy, ".backup", and files not named after a table
    // must stay.
    for (const char* name : {"scores.lst.Ab12Cd", "scores10.lst.zzzzz7", "scores.lst.damaged",
                             "notes.txt.Ab12Cd", "scores.lst.backup"})
      WriteAll(tmp.filePath(name), "x");
    cHighScores table(tmp.path());
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files),
             QStringList({"notes.txt.Ab12Cd", "scores.lst.backup", "scores.lst.damaged"}));
  }

  void damagedCopyIsKeptOnceAndNeverOverwritten() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // One CR LF line is a short table, which is damage, so loading it keeps a copy.
    WriteAll(table.FilePath(1), "Ann:500\r\n");
    table.LoadHighScores(1);
    // Loading the same damaged bytes again reuses the existing copy instead of making a second
    // one.
    table.LoadHighScores(1);  // the same damage again: no second copy
    QCOMPARE(table.Report().copy, table.FilePath(1) + ".damaged");
    WriteAll(table.FilePath(1), "Bob:600\r\n");
    // Different damaged bytes get the next free name, "-2", and both copies keep their own
    // contents.
    table.LoadHighScores(1);  // other damage: a copy of its own
    QCOMPARE(table.Report().copy, table.FilePath(1) + ".damaged-2");
    QCOMPARE(ReadAll(table.FilePath(1) + ".damaged"), QByteArray("Ann:500\r\n"));
    QCOMPARE(ReadAll(table.FilePath(1) + ".damaged-2"), QByteArray("Bob:600\r\n"));
  }

  // A table out of order, or a score that is no whole number in the game's
  // range, is damage: read sorted, kept as a copy, told, and written back
  // sound at the next save.
  void unsoundScoresAreDamage_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    const QByteArray rest = kDefaultFile.mid(kDefaultFile.indexOf('\n') + 1);  // 900 ... 100
    const QStringList tail = {"Anonymous:900", "Anonymous:800", "Anonymous:700",
                              "Anonymous:600", "Anonymous:500", "Anonymous:400",
                              "Anonymous:300", "Anonymous:200", "Anonymous:100"};
    // Cutting 15 bytes removes the final "Anonymous:100" line, leaving 900 to 200. Sorted, High's
    // 5000 comes first and Low's 100 comes last.
    QTest::newRow("out of order") << QByteArray("Low:100\r\nHigh:5000\r\n") +
                                         rest.left(rest.size() - 15)
                                  << QStringList{"High:5000"} + tail.mid(0, 8) +
                                         QStringList{"Low:100"};
    // Overflow, nan, a value too large for the game, and a negative score each cost their line.
    // The nine entries left are filled with one 0.
    QTest::newRow("1e400") << QByteArray("Big:1e400\r\n") + rest
                           << tail + QStringList{"Anonymous:0"};
    QTest::newRow("nan") << QByteArray("Odd:nan\r\n") + rest << tail + QStringList{"Anonymous:0"};
    QTest::newRow("1e300") << QByteArray("Huge:1e300\r\n") + rest
                           << tail + QStringList{"Anonymous:0"};
    QTest::newRow("negative") << QByteArray("Neg:-5\r\n") + rest
                              << tail + QStringList{"Anonymous:0"};
    // 950.5 keeps its whole part, 950, so the entry stays between 1000 and 900.
    QTest::newRow("a fraction keeps its whole part")
        << QByteArray("Frac:950.5\r\n") + rest << QStringList{"Frac:950"} + tail;
  }
  void unsoundScoresAreDamage() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    WriteAll(table.FilePath(2), content);
    // Unsound scores make the load fail even though a table is read, with Repaired as the kind and
    // the original bytes in the copy.
    QVERIFY(!table.LoadHighScores(2));
    QCOMPARE(Rows(table), expected);
    QCOMPARE(table.Report().kind, ScoreFileReport::Repaired);
    QCOMPARE(ReadAll(table.Report().copy), content);
    QVERIFY(table.SaveHighScores(2, "English", "Anonymous"));
    const QByteArray saved = ReadAll(table.FilePath(2));
    for (const QByteArray& line : saved.split('\n')) {
      if (line.isEmpty()) continue;
      const QByteArray score = line.mid(line.indexOf(':') + 1).trimmed();
      // Every saved score is at most 16 digits and at most 2^53, the range in which a double holds
      // every whole number exactly.
      QVERIFY2(score.size() <= 16 && score.toULongLong() <= 9007199254740992ULL, line.constData());
    }
    cHighScores again(tmp.path());
    QVERIFY(again.LoadHighScores(2));
    QCOMPARE(Rows(again), expected);
  }

  // Two copies of the game: the second ends its game and enters its name
  // while the first one's name box is still open. Both entries stay.
  void twoCopiesEachEnterAName() {
    QTemporaryDir tmp;
    // Both tables work on the same folder, like two copies of the game.
    cHighScores first(tmp.path()), second(tmp.path());
    FakeHost secondHost;
    secondHost.score = 3000;
    secondHost.answer = "Ben";
    struct FirstHost : FakeHost {
      std::function<void()> meanwhile;
      // The first copy's name prompt runs the second copy's whole check before it answers, so
      // Ben's 3000 is saved while Ann's entry is still pending.
      QString AskName(const QString& prompt) override {
        meanwhile();
        return FakeHost::AskName(prompt);
      }
    } firstHost;
    firstHost.score = 2000;
    firstHost.answer = "Ann";
    firstHost.meanwhile = [&] { cHighScoreCheck(second, secondHost).CheckHighScore(); };
    // Ann's 2000 must be entered into the file as Ben's save left it. The file then holds Ben, Ann
    // and the old 1000 at the top, and the first table in memory must match the file.
    QCOMPARE(cHighScoreCheck(first, firstHost).CheckHighScore().outcome,
             cHighScoreCheck::Outcome::Entered);
    QVERIFY(firstHost.failures == 0 && secondHost.failures == 0);
    cHighScores file(tmp.path());
    QVERIFY(file.LoadHighScores(1));
    QCOMPARE(Rows(file).mid(0, 3), (QStringList{"Ben:3000", "Ann:2000", "Anonymous:1000"}));
    QCOMPARE(Rows(first), Rows(file));  // the table shown is the file's
  }

  // Two writers at once, each entering five scores as fast as it can: the
  // file ends with all ten, a write lost to the other writer's shows.
  void twoWritersAtOnceLoseNothing() {
    QTemporaryDir tmp;
    { cHighScores(tmp.path()).LoadHighScores(1); }
    constexpr int kRounds = kHighScoreCount / 2;
    const auto writer = [&](int parity) {
      cHighScores table(tmp.path());
      bool ok = true;
      for (int i = 0; i < kRounds; ++i) {
        table.LoadHighScores(1);
        // Writer 0 enters 5000, 5002 up to 5008 and writer 1 enters 5001 up to 5009, so no two
        // scores are the same.
        const double score = 5000 + 2 * i + parity;
        table.InsertAt(table.PlaceFor(score), QStringLiteral("W%1-%2").arg(parity).arg(i), score);
        // The save comes first in the expression, so every round saves even after an earlier
        // failure.
        ok = table.SaveHighScores(1, "English", "Anonymous") && ok;
      }
      return ok;
    };
    auto a = std::async(std::launch::async, writer, 0);
    auto b = std::async(std::launch::async, writer, 1);
    QVERIFY(a.get());
    QVERIFY(b.get());
    cHighScores file(tmp.path());
    QVERIFY(file.LoadHighScores(1));
    QStringList best;
    // The expected rows count down from 5009 to 5000. The parity and round come back from each
    // score, for example 5007 is round 3 of writer 1.
    for (int score = 5000 + 2 * kRounds - 1; best.size() < kHighScoreCount; --score)
      best << QStringLiteral("W%1-%2:%3").arg(score % 2).arg((score - 5000) / 2).arg(score);
    QCOMPARE(Rows(file), best);
  }

  // No copy, no replacement: a damaged table whose copy cannot be made
  // (every copy name taken by a named pipe) is read for this run, said so,
  // and never written over.
  void damagedTableWithoutCopyIsNotReplaced() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    const QByteArray damaged = "Ann:500\r\n";
    WriteAll(table.FilePath(1), damaged);
    // A named pipe is put at ".damaged" and at each of "-2" to "-99", so no copy of the damaged
    // table can be made.
    for (int n = 1; n < 100; ++n) {
      const QString name =
          table.FilePath(1) + ".damaged" + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
      QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    }
    // Without a copy the load fails and is reported as NotCopied with no copy path, yet the
    // damaged entry is still used for this run.
    QVERIFY(!table.LoadHighScores(1));
    QCOMPARE(table.Report().kind, ScoreFileReport::NotCopied);
    QVERIFY(table.Report().copy.isEmpty());
    QCOMPARE(Rows(table).first(), QStringLiteral("Ann:500"));
    table.InsertAt(0, "Bob", 900);
    // The save is refused, so the damaged bytes on disk stay exactly as they were.
    QVERIFY(!table.SaveHighScores(1, "English", "Anonymous"));
    QCOMPARE(ReadAll(table.FilePath(1)), damaged);
  }

  void soundFileLoadsAsWritten() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    WriteAll(table.FilePath(1), kDefaultFile);
    QVERIFY(table.LoadHighScores(1));
    QVERIFY(table.FailureReason().isEmpty());
    // A sound default file saved again is rewritten byte for byte the same.
    QVERIFY(table.SaveHighScores(1, QStringLiteral("English"), QStringLiteral("Anonymous")));
    QCOMPARE(ReadAll(table.FilePath(1)), kDefaultFile);
  }

  void unusableFolderGivesDefaultsAndAMessage() {
    QTemporaryDir tmp;
    WriteAll(tmp.filePath(QStringLiteral("scores")), "a file where the folder should be");
    cHighScores table(tmp.filePath(QStringLiteral("scores")));
    // The values are set to 1 first to show that a failed load still resets the table to its
    // defaults.
    table.HighScoreValues.fill(1);
    QVERIFY(!table.LoadHighScores(1));
    QCOMPARE(table.HighScoreValues[0], 1000.0);
    QVERIFY(!table.FailureReason().isEmpty());
    QVERIFY(!table.SaveHighScores(1, QStringLiteral("English"), QStringLiteral("Anonymous")));

    // A folder in place of the file itself.
    cHighScores other(tmp.path());
    // A folder in place of the table file fails the load but still leaves the defaults in memory.
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("scores5.lst")));
    QVERIFY(!other.LoadHighScores(5));
    QCOMPARE(Rows(other).first(), QStringLiteral("Anonymous:1000"));
  }

  void failedWriteKeepsTheOldFile() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    QVERIFY(table.LoadHighScores(2));
    // A 400-character name makes the saved table larger than the 100-byte file size limit set
    // below.
    table.HighScoreNames[0] = QString(400, u'x');  // more than the disk will take

    // A file size limit stands in for a full disk, also for root.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = 100;
    // Writing past the limit raises SIGXFSZ, which would end the process. Ignoring it makes the
    // write fail with an error instead, and both the handler and the limit are restored right
    // after the save.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool saved =
        table.SaveHighScores(2, QStringLiteral("English"), QStringLiteral("Anonymous"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The failed save must give a reason, keep the old file intact and leave no temporary file
    // beside it.
    QVERIFY(!saved);
    QVERIFY(!table.FailureReason().isEmpty());
    QCOMPARE(ReadAll(table.FilePath(2)), kDefaultFile);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"scores2.lst"});
  }

  void namesWithControlCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A colon in a name is replaced with a look-alike character, so each line keeps a single colon
    // as its separator.
    QTest::newRow("colon") << "Mr: X:1"
                           << "Mr∶ X∶1";
    // Each line-break character becomes a blank, so CR LF gives two blanks between Ann and Bob.
    QTest::newRow("line breaks") << "Ann\r\nBob\nCy"
                                 << "Ann  Bob Cy";
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    QTest::newRow("unicode line separator") << QStringLiteral("a\u2028b") << "a b";
    // Of these four control characters, three vanish and one leaves a blank, giving "xyz w".
    QTest::newRow("other controls go") << QStringLiteral("x\u0001y\u007fz\u0085\u009bw") << "xyz w";
    QTest::newRow("letters of any script stay") << "Ärger 日本 Ωμέγα"
                                                << "Ärger 日本 Ωμέγα";
    // Blanks, tabs and line breaks around the name are removed.
    QTest::newRow("blanks around go") << "  \t Ива \n"
                                      << "Ива";
  }
  void namesWithControlCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QTemporaryDir tmp;
    FakeHost host;
    host.score = 5000;
    host.answer = typed;
    cHighScores table(tmp.path());
    // A score of 5000 goes to index 0 of the default table. The stored name must be the cleaned
    // one, written as a well-formed first line, and read back the same.
    cHighScoreCheck(table, host).CheckHighScore();
    QCOMPARE(table.HighScoreNames[0], stored);

    const QByteArray file = ReadAll(table.FilePath(1));
    QVERIFY2(IsWellFormed(file), file.constData());
    QVERIFY(file.startsWith(stored.toUtf8() + ":5000\r\n"));
    cHighScores again(tmp.path());
    QVERIFY(again.LoadHighScores(1));
    QCOMPARE(Rows(again), Rows(table));
  }

  void placement_data() {
    QTest::addColumn<double>("score");
    QTest::addColumn<int>("place");  // 0-based, -1: not in the table
    QTest::addColumn<QStringList>("values");
    // A score equal to the last entry goes above it, at index 9, and the old 100 drops off. A
    // score below every entry stays out.
    QTest::newRow("100 enters last, above the old 100")
        << 100.0 << 9
        << QStringList{"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"};
    QTest::newRow("99 stays out") << 99.0 << -1 << QStringList{"1000", "900", "800", "700", "600",
                                                               "500",  "400", "300", "200", "100"};
    QTest::newRow("1000 enters first")
        << 1000.0 << 0
        << QStringList{"1000", "1000", "900", "800", "700", "600", "500", "400", "300", "200"};
    QTest::newRow("a tie goes above")
        << 700.0 << 3
        << QStringList{"1000", "900", "800", "700", "700", "600", "500", "400", "300", "200"};
    QTest::newRow("between two") << 650.0 << 4 << QStringList{"1000", "900", "800", "700", "650",
                                                              "600",  "500", "400", "300", "200"};
    QTest::newRow("above all") << 250000.0 << 0
                               << QStringList{"250000", "1000", "900", "800", "700",
                                              "600",    "500",  "400", "300", "200"};
  }
  void placement() {
    QFETCH(double, score);
    QFETCH(int, place);
    QFETCH(QStringList, values);
    QTemporaryDir tmp;
    FakeHost host;
    host.score = score;
    host.answer = QStringLiteral("Newcomer");
    cHighScores table(tmp.path());
    const auto result = cHighScoreCheck(table, host).CheckHighScore();

    QStringList shown;
    for (double v : table.HighScoreValues) shown << ScoreText(v);
    QCOMPARE(shown, values);
    // A score that stays out plays the Lost sound and does not prompt, show the table or mark the
    // game done. Only the default file exists.
    if (place < 0) {
      QCOMPARE(result.outcome, cHighScoreCheck::Outcome::Lost);
      QVERIFY(host.sounds == std::vector{EffectSound::Lost});
      QVERIFY(host.prompts.isEmpty());
      QCOMPARE(host.shown, 0);
      QVERIFY(!host.done);
      QCOMPARE(ReadAll(table.FilePath(1)), kDefaultFile);  // only the default file was made
      return;
    }
    QCOMPARE(result.outcome, cHighScoreCheck::Outcome::Entered);
    QCOMPARE(result.place, place);
    QCOMPARE(table.HighScoreNames[place], QStringLiteral("Newcomer"));
    // The new name appears exactly once, so the entry was inserted and not duplicated.
    QCOMPARE(int(std::count(table.HighScoreNames.begin(), table.HighScoreNames.end(),
                            QStringLiteral("Newcomer"))),
             1);
    QVERIFY(host.sounds == std::vector{EffectSound::Win});
    QCOMPARE(host.prompts, QStringList{"You made the best ten!\nYour name:"});
    QCOMPARE(host.shown, 1);
    QVERIFY(host.done);
    cHighScores saved(tmp.path());
    QVERIFY(saved.LoadHighScores(1));
    QCOMPARE(Rows(saved), Rows(table));
  }

  void checkReadsTheFileAgain() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // The file on disk holds ten scores of 9000, while a table only constructed would hold the
    // defaults.
    WriteAll(table.FilePath(4), QByteArray("Top:9000\r\n").repeated(10));
    FakeHost host;
    host.type = 4;
    host.score = 5000;  // would enter the default table held in memory
    // The check reads the file again before placing the score, so 5000 misses the table.
    QCOMPARE(cHighScoreCheck(table, host).CheckHighScore().outcome, cHighScoreCheck::Outcome::Lost);
  }

  void checkDoesNothingWhenClosingOrDone() {
    // One round aborts the game and the other has already been handled. Either way the check is
    // skipped before it touches anything, so not even the default file is created.
    for (const bool closing : {true, false}) {
      QTemporaryDir tmp;
      FakeHost host;
      host.abort = closing;
      host.done = !closing;
      host.score = 5000;
      cHighScores table(tmp.path());
      QCOMPARE(cHighScoreCheck(table, host).CheckHighScore().outcome,
               cHighScoreCheck::Outcome::Skipped);
      QVERIFY(host.sounds.empty() && host.prompts.isEmpty() && host.shown == 0);
      QVERIFY(!QFile::exists(table.FilePath(1)));
    }
  }

  void blankAnswer_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line41");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Cancel") << "English"
                            << "Anonymous"
                            << ""
                            << "Anonymous";
    QTest::newRow("one blank") << "German"
                               << "Anonym"
                               << " "
                               << "Anonym";
    QTest::newRow("two blanks") << "German"
                                << "Anonym"
                                << "  "
                                << "Anonym";
    QTest::newRow("three blanks") << "German"
                                  << "Anonym"
                                  << "   "
                                  << "Anonym";
    QTest::newRow("any number of blanks") << "German"
                                          << "Anonym"
                                          << "          "
                                          << "Anonym";
    QTest::newRow("spaces of a held drop key, then a name") << "German"
                                                            << "Anonym"
                                                            << "    Ива  "
                                                            << "Ива";
    QTest::newRow("blanks inside stay") << "German"
                                        << "Anonym"
                                        << " Ann  Lee "
                                        << "Ann  Lee";
    QTest::newRow("tabs and line breaks only") << "German"
                                               << "Anonym"
                                               << "\t \r\n"
                                               << "Anonym";
    QTest::newRow("empty line 41: built-in name") << "French"
                                                  << ""
                                                  << ""
                                                  << "Anonyme";
    QTest::newRow("no language at all") << "Klingon"
                                        << ""
                                        << ""
                                        << "Anonymous";
  }
  void blankAnswer() {
    QFETCH(QString, language);
    QFETCH(QString, line41);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    QTemporaryDir tmp;
    FakeHost host;
    host.language = language;
    host.texts[41] = line41;
    host.answer = answer;
    host.score = 450;
    cHighScores table(tmp.path());
    // 450 lies between 500 and 400 of the default table, so it always enters at index 6.
    QCOMPARE(cHighScoreCheck(table, host).CheckHighScore().place, 6);
    QCOMPARE(table.HighScoreNames[6], stored);
  }

  void anonymousTranslation_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line41");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::newRow("English to German") << "German"
                                       << "Anonym"
                                       << "Anonymous"
                                       << "Anonym";
    QTest::newRow("German back to English") << "English"
                                            << "Anonymous"
                                            << "Anonym"
                                            << "Anonymous";
    QTest::newRow("English stays in English") << "English"
                                              << "Anonymous"
                                              << "Anonymous"
                                              << "Anonymous";
    QTest::newRow("Russian to French") << "French"
                                       << "Anonyme"
                                       << "Неизвестный"
                                       << "Anonyme";
    QTest::newRow("Swedish word to Russian") << "Russian"
                                             << "Неизвестный"
                                             << "Namnlös"
                                             << "Неизвестный";
    QTest::newRow("Hungarian stored spelling") << "Italian"
                                               << "Anonimo"
                                               << "Nйvtelen"
                                               << "Anonimo";
    QTest::newRow("own language's other spelling stays") << "Hungarian"
                                                         << "Névtelen"
                                                         << "Nйvtelen"
                                                         << "Nйvtelen";
    QTest::newRow("the language file's own word wins") << "German"
                                                       << "Unbekannt"
                                                       << "Anonymous"
                                                       << "Unbekannt";
    QTest::newRow("exact comparison") << "German"
                                      << "Anonym"
                                      << "anonymous"
                                      << "anonymous";
    QTest::newRow("a real name stays") << "Spanish"
                                       << "Desconocido"
                                       << "Anonimo Jr"
                                       << "Anonimo Jr";
  }
  void anonymousTranslation() {
    QFETCH(QString, language);
    QFETCH(QString, line41);
    QFETCH(QString, name);
    QFETCH(QString, saved);
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // The first load creates table 9 with the defaults, so index 4 holds an Anonymous entry until
    // it is replaced.
    QVERIFY(table.LoadHighScores(9));
    table.HighScoreNames[4] = name;
    QVERIFY(table.SaveHighScores(9, language, AnonymousName(language, line41)));
    cHighScores again(tmp.path());
    QVERIFY(again.LoadHighScores(9));
    QCOMPARE(again.HighScoreNames[4], saved);
    // The default "Anonymous" entries follow the same rule.
    QCOMPARE(again.HighScoreNames[0], language == QStringLiteral("English")
                                          ? QStringLiteral("Anonymous")
                                          : AnonymousName(language, line41));
  }
};

QTEST_GUILESS_MAIN(ScoresModelTest)
#include "test_scores_model.moc"
