// The player's history on the real window: every finished game is noted with
// the time it was played (pauses and holds left out), and Game > History
// shows a seeded history's figures, picture and list as the test computes
// them from the same games, in the format of the player's language.
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <random>

#include "shell/history/HistoryFile.h"
#include "shell/history/frmHistory.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/HistoryLink.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/scores/frmHighScore.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

GameHistory ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return ReadHistory(f.readAll().toStdString()).history;
}

void WriteFile(const QString& path, const std::string& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.data(), qint64(text.size()));
}

// The best-ten table that a game may open at its end: OK once it shows.
void CloseBestTenWhenShown(MainWindow& w) {
  auto* poll = new QTimer(&w);
  QObject::connect(poll, &QTimer::timeout, &w, [&w, poll] {
    auto* table = w.findChild<frmHighScore*>();
    if (table && table->isVisible()) table->cmdOk()->click();
  });
  poll->start(10);
}

// The test's own figures of a type, from the games themselves.
struct Expected {
  int64_t games = 0, playedMs = 0, best = 0, lines = 0, pieces = 0, longestMs = 0, bestTen = 0;
  double average = 0, median = 0;
};
Expected ExpectedOf(const std::vector<PlayedGame>& games, int type) {
  Expected e;
  std::vector<int64_t> scores;
  for (const PlayedGame& g : games) {
    if (g.type != type) continue;
    ++e.games;
    e.playedMs += g.playedMs;
    e.best = std::max(e.best, g.score);
    e.lines += g.lines;
    e.pieces += g.pieces;
    e.longestMs = std::max(e.longestMs, g.playedMs);
    e.bestTen += g.bestTen;
    scores.push_back(g.score);
  }
  std::sort(scores.begin(), scores.end());
  int64_t sum = 0;
  for (int64_t s : scores) sum += s;
  e.average = double(sum) / double(scores.size());
  const size_t n = scores.size();
  e.median =
      n % 2 ? double(scores[n / 2]) : (double(scores[n / 2 - 1]) + double(scores[n / 2])) / 2;
  return e;
}

std::vector<PlayedGame> SeededGames(int count) {
  std::mt19937 random(32);
  std::vector<PlayedGame> games;
  int64_t when = 1'765'000'000;
  for (int i = 0; i < count; ++i) {
    PlayedGame g;
    when += 60 + random() % 7200;
    g.endedAt = when;
    g.type = std::array{1, 2, 2, 5}[random() % 4];
    g.startLevel = int(random() % 10);
    g.score = int64_t(random() % 40000) + i * 20;
    g.lines = int64_t(random() % 120);
    g.level = g.startLevel + g.lines / 10;
    g.pieces = 30 + g.lines * 3 + int64_t(random() % 40);
    g.playedMs = 20'000 + int64_t(random() % 1'200'000);
    g.bestTen = random() % 6 == 0;
    games.push_back(g);
  }
  return games;
}

QString Cell(QTableWidget* table, int row, int column) { return table->item(row, column)->text(); }

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // A game played to its end with a pause and a hold in it: one line in the
  // history with the game's own figures and only the time it was played.
  void aFinishedGameIsNotedWithTheTimePlayed() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Starting Level", " 9"}, {"Quadrel Type", " 2"}}));
    MainWindow& w = pf.Window();
    w.history().SetWallClock([] { return int64_t{1'765'000'000}; });
    const GameRecord& s = w.game().State();
    CloseBestTenWhenShown(w);
    const int64_t start = pf.clock.NowUs();
    QVERIFY(StartGame(w, pf.clock));

    // Paused for a minute, then held (a menu) for half a minute: neither counts.
    w.driver().Command([&w] { w.game().ClickPause(); });
    pf.clock.Set(pf.clock.NowUs() + 60'000'000);
    w.driver().Command([&w] { w.game().ClickStart(); });
    w.driver().Hold();
    pf.clock.Set(pf.clock.NowUs() + 30'000'000);
    w.driver().Release();

    int64_t ended = 0;
    for (int drops = 0; drops < 300 && s.IsRunning(); ++drops) {
      w.driver().Command([&w] { w.game().KeyDown(32); });
      RunGame(
          w, pf.clock, [&] { return !s.IsRunning(); }, 300);
      if (!s.IsRunning() && ended == 0) ended = pf.clock.NowUs();
    }
    QVERIFY(!s.IsRunning());
    // The game-over sequence to its end: the best-ten check, then the note.
    RunGame(
        w, pf.clock, [] { return false; }, 1000);

    const GameHistory h = ReadFile(pf.Path() + "/scores/" + kHistoryFileName);
    QCOMPARE(h.games.size(), size_t(1));
    const PlayedGame& g = h.games[0];
    QCOMPARE(g.endedAt, int64_t{1'765'000'000});
    QCOMPARE(g.type, 2);
    QCOMPARE(g.startLevel, 9);
    QCOMPARE(g.score, s.Score);
    QCOMPARE(g.lines, int64_t{s.Lines});
    QCOMPARE(g.level, int64_t{s.Level});
    QCOMPARE(g.pieces, int64_t{w.game().Globals().PiecesDealt});
    QVERIFY(g.pieces > 5);
    QCOMPARE(g.playedMs, (ended - start - 90'000'000) / 1000);
    // The default table's lowest score is 100: at or above it the game entered it.
    QCOMPARE(g.bestTen, s.Score >= 100);

    // A game abandoned for a new one is not finished, and not noted.
    QVERIFY(StartGame(w, pf.clock));
    w.driver().Command([&w] { w.game().NewGameCommand(); });
    QVERIFY(RunGame(w, pf.clock, [&] { return s.Piece != 0; }));
    w.close();
    QCOMPARE(ReadFile(pf.Path() + "/scores/" + kHistoryFileName).games.size(), size_t(1));
  }

  // A seeded history of a few hundred games: the figures of each type, the
  // picture of the chosen type and its list, as computed from the games.
  void theWindowShowsTheFiguresPictureAndList_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("German") << "German";
  }
  void theWindowShowsTheFiguresPictureAndList() {
    QFETCH(QString, language);
    ProgramRun pf;
    const std::vector<PlayedGame> games = SeededGames(300);
    GameHistory seeded;
    seeded.games = games;
    WriteFile(pf.Path() + "/scores/" + kHistoryFileName, HistoryText(seeded));
    // Type 2's best ten, lowest 12345.
    WriteFile(pf.Path() + "/scores/scores2.lst",
              "A:90000\r\nB:80000\r\nC:70000\r\nD:60000\r\nE:50000\r\nF:40000\r\nG:30000\r\n"
              "H:20000\r\nI:15000\r\nJ:12345\r\n");
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Quadrel Type", " 2"}, {"Language", language}}));
    MainWindow& w = pf.Window();
    const QLocale locale(language == "German" ? QLocale::German : QLocale::English,
                         language == "German" ? QLocale::Germany : QLocale::UnitedStates);
    bool checked = false;
    pf.dialogs.whileModal = [&](QDialog& dialog) {
      auto* window = qobject_cast<frmHistory*>(&dialog);
      QVERIFY(window);
      QCOMPARE(window->windowTitle(), language == "German" ? "Verlauf" : "History");
      // One row of figures for each type played, in the type table's order.
      QTableWidget* figures = window->figuresTable();
      QCOMPARE(figures->rowCount(), 3);
      const int types[] = {1, 2, 5};
      for (int row = 0; row < 3; ++row) {
        const Expected e = ExpectedOf(games, types[row]);
        QCOMPARE(Cell(figures, row, 0), QString::fromUtf8(GameTypeName(types[row])));
        QCOMPARE(Cell(figures, row, 1), locale.toString(qlonglong(e.games)));
        QCOMPARE(Cell(figures, row, 2), DurationText(e.playedMs));
        QCOMPARE(Cell(figures, row, 3), locale.toString(qlonglong(e.best)));
        QCOMPARE(Cell(figures, row, 4), locale.toString(e.average, 'f', 0));
        QCOMPARE(Cell(figures, row, 5), locale.toString(e.median, 'f', 0));
        const double minutes = double(e.playedMs) / 60000;
        QCOMPARE(Cell(figures, row, 6), locale.toString(double(e.lines) / minutes, 'f', 1));
        QCOMPARE(Cell(figures, row, 7), locale.toString(double(e.pieces) / minutes, 'f', 1));
        QCOMPARE(Cell(figures, row, 8), DurationText(e.longestMs));
        QCOMPARE(Cell(figures, row, 9), locale.toString(qlonglong(e.bestTen)));
      }
      // Scores in the tens of thousands show the language's group separator.
      QVERIFY(Cell(figures, 1, 3).contains(language == "German" ? u'.' : u','));

      // The picture starts at the player's game type, the last 500 games: all of them.
      std::vector<int64_t> scores2, scores5;
      for (const PlayedGame& g : games) {
        if (g.type == 2) scores2.push_back(g.score);
        if (g.type == 5) scores5.push_back(g.score);
      }
      HistoryChart* chart = window->chart();
      QCOMPARE(window->ChosenType(), 2);
      QCOMPARE(chart->ShownScores(), scores2);
      QCOMPARE(chart->Threshold(), 12345.0);
      const std::vector<double> averages = chart->ShownAverages();
      const size_t last = scores2.size() - 1;
      double sum = 0;
      for (size_t i = last - 19; i <= last; ++i) sum += double(scores2[i]);
      QCOMPARE(averages.back(), sum / 20);
      window->shownButton(50)->click();
      QCOMPARE(chart->ShownScores(), std::vector<int64_t>(scores2.end() - 50, scores2.end()));
      const QImage last50 = chart->grab().toImage();

      // The list: that type's games, newest first, dated in the language's format.
      QAbstractItemModel* list = window->gamesView()->model();
      QCOMPARE(list->rowCount(), int(scores2.size()));
      const PlayedGame* newest = nullptr;
      for (const PlayedGame& g : games)
        if (g.type == 2) newest = &g;
      QCOMPARE(list->index(0, 0).data().toString(),
               locale.toString(QDateTime::fromSecsSinceEpoch(newest->endedAt).toLocalTime(),
                               QLocale::ShortFormat));
      QCOMPARE(list->index(0, 1).data().toString(), locale.toString(qlonglong(newest->score)));

      // Another type: another picture, another threshold (its default table), another list.
      QComboBox* chooser = window->typeChooser();
      chooser->setCurrentIndex(chooser->findData(5));
      QCOMPARE(window->ChosenType(), 5);
      QCOMPARE(chart->ShownScores(),
               std::vector<int64_t>(scores5.end() - std::min<size_t>(50, scores5.size()),
                                    scores5.end()));
      QCOMPARE(chart->Threshold(), 100.0);
      QCOMPARE(list->rowCount(), int(scores5.size()));
      QVERIFY(chart->grab().toImage() != last50);
      // A type never played: an empty picture and list.
      chooser->setCurrentIndex(chooser->findData(3));
      QVERIFY(chart->ShownScores().empty());
      QCOMPARE(list->rowCount(), 0);
      QVERIFY(window->foldedNote()->isHidden());
      checked = true;
    };
    w.menus().mnuHistory->trigger();
    QVERIFY(checked);
    QVERIFY(pf.dialogs.warnings.isEmpty());
  }

  // A damaged line is told once and costs only itself; the rest is shown.
  void aDamagedHistoryIsToldAndTheRestShown() {
    ProgramRun pf;
    const std::vector<PlayedGame> games = SeededGames(20);
    GameHistory seeded;
    seeded.games = games;
    std::string text = HistoryText(seeded);
    text.insert(text.find("game\t", text.size() / 2), "game\tdamaged by hand\n");
    WriteFile(pf.Path() + "/scores/" + kHistoryFileName, text);
    QVERIFY(pf.Start({{"Screen Mode", " 0"}}));
    MainWindow& w = pf.Window();
    size_t shown = 0;
    pf.dialogs.whileModal = [&](QDialog& dialog) {
      shown = static_cast<frmHistory&>(dialog).history().games.size();
    };
    w.menus().mnuHistory->trigger();
    QCOMPARE(shown, games.size());
    QCOMPARE(pf.dialogs.warnings.size(), 1);
    QVERIFY(pf.dialogs.warnings[0].contains(".damaged"));
    QVERIFY(QFile::exists(pf.Path() + "/scores/" + kHistoryFileName + ".damaged"));
    QCOMPARE(ReadFile(pf.Path() + "/scores/" + kHistoryFileName).games, games);
  }
};

QTEST_MAIN(HistoryTest)
#include "test_history.moc"
