// The history table: what is written reads back the same; a damaged line costs
// only itself, in the text and in the file; the bound sums up the oldest games
// without losing any of them from the figures; special files are left alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/files/ReadLimited.h"
#include "shell/history/GameHistory.h"
#include "shell/history/HistoryFile.h"

namespace ostak {
namespace {

// Builds a fixed game from i, each field by modular arithmetic, so equal i give equal games and
// nearby i differ; for example i = 9 gives start level 9, score 71271 % 20000 = 11271, 9 lines,
// level 9 + 0 = 9, and best ten, as 9 % 9 == 0.
PlayedGame Game(int64_t i, int type = 1) {
  PlayedGame g;
  g.endedAt = 1'765'000'000 + i * 600;
  g.type = type;
  g.startLevel = int(i % 10);
  g.score = (i * 7919) % 20000;
  g.lines = i % 90;
  g.level = i % 10 + i % 3;
  g.pieces = 40 + i % 300;
  g.playedMs = 30'000 + (i * 104729) % 900'000;
  g.bestTen = i % 9 == 0;
  return g;
}

// An unopenable or missing file reads as an empty string, so comparing it with any non-empty
// expected text fails.
std::string Bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// ASSERT in a void helper returns only from this helper; the calling test goes on after a failed
// write.
void Write(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

TEST(HistoryText, EveryGameAndSumReadsBackAsWritten) {
  GameHistory history;
  for (int i = 0; i < 200; ++i) history.games.push_back(Game(i, 1 + i % kGameTypes));
  // The limits of each field, and a game at the first second of 1970 and on 29 February.
  PlayedGame edge = Game(7, kGameTypes);
  edge.endedAt = 0;
  edge.score = 1'000'000'000;
  edge.playedMs = 0;
  history.games.push_back(edge);
  edge.endedAt = 1'772'323'199;  // 2026-02-28T23:59:59Z
  history.games.push_back(edge);
  edge.endedAt = 1'709'164'800;  // 2024-02-29T00:00:00Z
  history.games.push_back(edge);
  // Two games summed into type 3, so the round trip covers the total line as well as the game
  // lines.
  history.folded[3].Add(Game(1, 3));
  history.folded[3].Add(Game(2, 3));
  // The whole history, sums included, must come back equal, with no line counted as damaged.
  const HistoryRead read = ReadHistory(HistoryText(history));
  EXPECT_EQ(read.damagedLines, 0u);
  EXPECT_TRUE(read.history == history);
  EXPECT_EQ(UtcText(1'709'164'800), "2024-02-29T00:00:00Z");
  EXPECT_EQ(ParseUtc("2024-02-29T00:00:00Z"), 1'709'164'800);
  // Only game lines are counted; the total line for the summed games is not, so the count is the
  // 203 games.
  EXPECT_EQ(CountGameLines(HistoryText(history)), history.games.size());
}

// Each line stands between two good games: it is read as a game, a sum or a
// note, or it is damaged and costs only itself.
TEST(HistoryText, ADamagedLineCostsOnlyItself) {
  // Each case line is read between two good games, so one test shows both how the line is taken
  // and that its neighbours survive.
  struct Case {
    const char* name;
    std::string line;
    int games;  // games it adds: 1, or 0 for a note, a sum or a damaged line
    bool damaged;
  };
  const std::string good = "game\t2026-12-13T21:03:36Z\t2\t3\t4500\t31\t5\t120\t482125\tyes";
  const Case cases[] = {
      {"a good game", good, 1, false},
      {"blanks for tabs, CR LF", "game  2026-12-13T21:03:36Z 2 3 4500 31 5 120 482125 yes\r", 1,
       false},
      {"a note", "# played on the train", 0, false},
      {"an empty line", "", 0, false},
      {"blanks only", " \t ", 0, false},
      {"a sum", "total\t2\t10\t600000\t4000\t900\t50\t300\t90000\t1", 0, false},
      {"cut off", good.substr(0, 30), 0, true},
      {"one field more", good + "\t7", 0, true},
      {"one field less", "game\t2026-12-13T21:03:36Z\t2\t3\t4500\t31\t5\t120\tyes", 0, true},
      {"type 0", "game\t2026-12-13T21:03:36Z\t0\t3\t4500\t31\t5\t120\t482125\tyes", 0, true},
      {"type past the table", "game\t2026-12-13T21:03:36Z\t11\t3\t4500\t31\t5\t120\t482125\tno", 0,
       true},
      {"start level 10", "game\t2026-12-13T21:03:36Z\t2\t10\t4500\t31\t5\t120\t482125\tno", 0,
       true},
      {"a negative score", "game\t2026-12-13T21:03:36Z\t2\t3\t-4500\t31\t5\t120\t482125\tno", 0,
       true},
      {"a sign", "game\t2026-12-13T21:03:36Z\t2\t3\t+4500\t31\t5\t120\t482125\tno", 0, true},
      {"a huge score", "game\t2026-12-13T21:03:36Z\t2\t3\t99999999999999999999\t31\t5\t120\t1\tno",
       0, true},
      {"a fraction", "game\t2026-12-13T21:03:36Z\t2\t3\t45.5\t31\t5\t120\t482125\tno", 0, true},
      {"30 February", "game\t2026-02-30T21:03:36Z\t2\t3\t4500\t31\t5\t120\t482125\tno", 0, true},
      {"29 February of a common year", "game\t2026-02-29T00:00:00Z\t2\t3\t4500\t31\t5\t120\t1\tno",
       0, true},
      {"hour 24", "game\t2026-12-13T24:00:00Z\t2\t3\t4500\t31\t5\t120\t482125\tno", 0, true},
      {"a local time", "game\t2026-12-13T21:03:36+01\t2\t3\t4500\t31\t5\t120\t482125\tno", 0, true},
      {"best ten neither yes nor no", "game\t2026-12-13T21:03:36Z\t2\t3\t4500\t31\t5\t120\t1\tYES",
       0, true},
      {"a sum of no games", "total\t2\t0\t600000\t4000\t900\t50\t300\t90000\t0", 0, true},
      {"a sum with a longest game past its time", "total\t2\t10\t600\t4000\t900\t50\t300\t90000\t1",
       0, true},
      {"a sum with more best-ten games than games",
       "total\t2\t10\t600000\t4000\t900\t50\t300\t9000\t11", 0, true},
      {"a sum of type 0", "total\t0\t10\t600000\t4000\t900\t50\t300\t90000\t1", 0, true},
      {"zero bytes", std::string("game\0\0", 6), 0, true},
      {"another program's text", "[Main]\nLanguage=English", 0, true},
  };
  // The case line is joined straight onto before, so the expectations rely on GameLine ending its
  // own line.
  const std::string before = GameLine(Game(1)), after = GameLine(Game(2));
  for (const Case& c : cases) {
    const HistoryRead read = ReadHistory(before + c.line + "\n" + after);
    // A case holding a newline is two lines to the reader; the other program's text is the one
    // case where both are damaged.
    EXPECT_EQ(read.damagedLines,
              c.damaged ? (c.line.find('\n') != std::string::npos ? 2u : 1u) : 0u)
        << c.name;
    // ASSERT rather than EXPECT, so front and back are not read when the count is wrong.
    ASSERT_EQ(read.history.games.size(), size_t(2 + c.games)) << c.name;
    EXPECT_EQ(read.history.games.front(), Game(1)) << c.name;
    EXPECT_EQ(read.history.games.back(), Game(2)) << c.name;
  }
}

TEST(HistoryFigures, EachTypeFromItsOwnGamesAndItsSums) {
  GameHistory h;
  const int64_t scores[] = {100, 700, 300, 900};
  for (int i = 0; i < 4; ++i) {
    PlayedGame g = Game(i, 2);
    g.score = scores[i];
    g.lines = 10;
    g.pieces = 30;
    g.playedMs = 60'000 * (i + 1);
    h.games.push_back(g);
  }
  h.games.push_back(Game(5, 4));  // another type counts nowhere here
  TypeFigures f = FiguresOf(h, 2);
  EXPECT_EQ(f.games, 4);
  EXPECT_EQ(f.best, 900);
  EXPECT_DOUBLE_EQ(f.average, 500);
  // Sorted 100, 300, 700, 900: an even count takes the mean of the middle two, (300 + 700) / 2 =
  // 500.
  EXPECT_DOUBLE_EQ(f.median, 500);  // between 300 and 700
  EXPECT_EQ(f.playedMs, 600'000);
  EXPECT_EQ(f.longestMs, 240'000);
  // 40 lines in 600,000 ms, which is 10 minutes, give 4 a minute; 120 pieces give 12.
  EXPECT_DOUBLE_EQ(f.linesPerMinute, 4);
  EXPECT_DOUBLE_EQ(f.piecesPerMinute, 12);
  // Summed up, the oldest still count in everything but the median.
  FoldOldest(h, 4);  // the first game of type 2 summed up
  const TypeFigures folded = FiguresOf(h, 2);
  EXPECT_EQ(folded.games, 4);
  EXPECT_EQ(folded.best, 900);
  // The folded sum still carries the 100, so the mean stays 2000 / 4 = 500 and the count stays 4.
  EXPECT_DOUBLE_EQ(folded.average, 500);
  EXPECT_DOUBLE_EQ(folded.median, 700);  // of 700, 300, 900
  EXPECT_EQ(folded.playedMs, 600'000);
  EXPECT_EQ(FiguresOf(h, 3).games, 0);
  // A window of 2: the first value stands alone, then (10+20)/2 = 15, (20+30)/2 = 25, (30+40)/2 =
  // 35.
  EXPECT_EQ(RunningAverage({10, 20, 30, 40}, 2), (std::vector<double>{10, 15, 25, 35}));
}

// Each test gets its own fresh temporary folder; Path is the history's file in it.
class HistoryFileTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath(kHistoryFileName); }
  QTemporaryDir dir;
};

TEST_F(HistoryFileTest, GamesAreAppendedOneLineEachAndReadBack) {
  HistoryFile file(dir.path());
  // With no file yet, Load gives an empty history and reports it as Fine.
  EXPECT_TRUE(file.Load().games.empty());
  EXPECT_EQ(file.Report().kind, HistoryReport::Fine);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(file.Append(Game(i)));
  const GameHistory h = file.Load();
  ASSERT_EQ(h.games.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h.games[size_t(i)], Game(i));
  // Appending line by line must leave the same bytes as writing the loaded history whole.
  EXPECT_EQ(Bytes(Path()), HistoryText(h));
}

TEST_F(HistoryFileTest, ALineCutOffByAnEarlierWriteCostsOnlyItself) {
  // The second game is cut to 25 bytes and has no newline, as a write stopped partway would leave
  // it.
  const std::string text = HistoryHeader() + GameLine(Game(1)) + GameLine(Game(2)).substr(0, 25);
  Write(Path(), text);
  HistoryFile file(dir.path());
  // The append comes before any Load, on a file whose last line is unfinished.
  ASSERT_TRUE(file.Append(Game(3)));
  const GameHistory h = file.Load();
  EXPECT_EQ(file.Report().kind, HistoryReport::Repaired);
  EXPECT_EQ(file.Report().damagedLines, 1u);
  ASSERT_EQ(h.games.size(), 2u);
  EXPECT_EQ(h.games[0], Game(1));
  EXPECT_EQ(h.games[1], Game(3));
  // The damaged file is kept as it was; the mended one holds the rest.
  EXPECT_EQ(Bytes(file.Report().copy), text + "\n" + GameLine(Game(3)));
  EXPECT_EQ(Bytes(Path()), HistoryText(h));
  // Loading again finds the rewritten file whole, so the repair is not reported twice.
  file.Load();
  EXPECT_EQ(file.Report().kind, HistoryReport::Fine);
}

TEST_F(HistoryFileTest, PastTheBoundTheOldestAreSummedUpAndNoneIsLost) {
  GameHistory full;
  // Three types in turn, so the folded games spread over each type's sums.
  for (size_t i = 0; i < kHistoryMaxGames; ++i)
    full.games.push_back(Game(int64_t(i), 1 + int(i % 3)));
  Write(Path(), HistoryText(full));
  HistoryFile file(dir.path());
  const PlayedGame last = Game(123456, 2);
  // This append takes the file one game past its bound, which sets off the fold.
  ASSERT_TRUE(file.Append(last));
  full.games.push_back(last);

  const GameHistory h = file.Load();
  EXPECT_EQ(file.Report().kind, HistoryReport::Fine);
  ASSERT_EQ(h.games.size(), kHistoryKeptAfterFold);
  EXPECT_EQ(h.games.back(), last);
  // kHistoryMaxGames + 1 games exist in all; all but the newest kHistoryKeptAfterFold are folded.
  const size_t foldedCount = full.games.size() - kHistoryKeptAfterFold;
  EXPECT_EQ(h.games.front(), full.games[foldedCount]);
  for (int type = 1; type <= 3; ++type) {
    TypeTotals expected;
    // Expected sums come from adding the folded games of this type one at a time, in file order.
    for (size_t i = 0; i < foldedCount; ++i)
      if (full.games[i].type == type) expected.Add(full.games[i]);
    EXPECT_EQ(h.folded[size_t(type)], expected) << type;
    // Every figure but the median is that of all the games ever played.
    const TypeFigures before = FiguresOf(full, type), after = FiguresOf(h, type);
    EXPECT_EQ(after.games, before.games);
    EXPECT_EQ(after.best, before.best);
    EXPECT_EQ(after.playedMs, before.playedMs);
    EXPECT_EQ(after.longestMs, before.longestMs);
    EXPECT_EQ(after.bestTen, before.bestTen);
    EXPECT_DOUBLE_EQ(after.average, before.average);
    EXPECT_DOUBLE_EQ(after.linesPerMinute, before.linesPerMinute);
  }
}

TEST_F(HistoryFileTest, AFileTooLargeIsReadToItsBoundAndKept) {
  std::string text = HistoryHeader();
  // Lines are added until the text is past the byte bound, so the file ends one line over it.
  for (int i = 0; text.size() <= MaxBytesOf(FileKind::History); ++i) text += GameLine(Game(i));
  Write(Path(), text);
  HistoryFile file(dir.path());
  const GameHistory h = file.Load();
  EXPECT_EQ(file.Report().kind, HistoryReport::Repaired);
  // The copy keeps every byte of the oversized file, including what lay past the bound.
  EXPECT_EQ(Bytes(file.Report().copy), text);
  // What was read is held to the game bound, the oldest folded into type 1's sums and the others'.
  EXPECT_EQ(h.games.size(), kHistoryKeptAfterFold);
  EXPECT_GT(h.folded[1].games, 0);
}

// Special files in the history's place: never waited on, read or written over.
TEST_F(HistoryFileTest, SpecialFilesAreLeftAlone) {
  // Each case makes something other than a plain file at the history's path.
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
  };
  // Lies outside each case's folder; the link case points at it, and the last check shows it
  // untouched.
  QTemporaryDir outside;
  Write(outside.filePath("other.txt"), "the player's own notes\n");
  const Case cases[] = {
      {"a folder", [](const QString& p) { QDir().mkpath(p); }},
      {"a named pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
      {"a link out of the folder",
       [&](const QString& p) { QFile::link(outside.filePath("other.txt"), p); }},
  };
  for (const Case& c : cases) {
    // A fresh folder per case, so nothing one case made is seen by the next.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(kHistoryFileName);
    c.make(path);
    HistoryFile file(folder.path());
    EXPECT_TRUE(file.Load().games.empty()) << c.name;
    EXPECT_EQ(file.Report().kind, HistoryReport::Unreadable) << c.name;
    // Appending must fail rather than write through the pipe, the folder or the link.
    EXPECT_FALSE(file.Append(Game(1))) << c.name;
    EXPECT_EQ(file.Report().kind, HistoryReport::Unreadable) << c.name;
    // The report must say why the file could not be used, in both Load and Append.
    EXPECT_FALSE(file.Report().reason.isEmpty()) << c.name;
  }
  EXPECT_EQ(Bytes(outside.filePath("other.txt")), "the player's own notes\n");
}

}  // namespace
}  // namespace ostak
