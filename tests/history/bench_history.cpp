// What the history costs with 100,000 games: reading the file, and opening
// Game > History to its first painted picture, as the window does it (the
// file read, every type's best-ten threshold looked at, the window made,
// shown and painted); and noting a game, near the bound and past it. Prints
// figures; asserts nothing.   ostak_history_bench [ROUNDS]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <time.h>
#include <vector>

#include "shell/history/HistoryChart.h"
#include "shell/history/HistoryFile.h"
#include "shell/history/frmHistory.h"
#include "shell/scores/HighScores.h"

using namespace ostak;

namespace {

GameHistory Seeded(std::size_t count) {
  std::mt19937 random(100000);
  GameHistory h;
  int64_t when = 1'700'000'000;
  for (std::size_t i = 0; i < count; ++i) {
    PlayedGame g;
    when += 60 + random() % 3600;
    g.endedAt = when;
    g.type = 1 + int(random() % 3);
    g.startLevel = int(random() % 10);
    g.score = int64_t(random() % 60000);
    g.lines = int64_t(random() % 150);
    g.level = g.startLevel + g.lines / 10;
    g.pieces = 30 + g.lines * 3;
    g.playedMs = 20'000 + int64_t(random() % 1'500'000);
    g.bestTen = random() % 50 == 0;
    h.games.push_back(g);
  }
  return h;
}

void Write(const QString& path, const std::string& text) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.data(), qint64(text.size()));
}

// A painted flag on the picture: the window counts as open once it has been drawn.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// The processor time of the process: on a busy machine the wall clock also
// counts the time others took.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
  std::vector<double> readMs, openMs, readCpuMs, openCpuMs;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(kHistoryFileName);
  const std::string text = HistoryText(Seeded(kHistoryMaxGames));
  Write(path, text);
  std::printf("history of %zu games: %.1f MiB\n", kHistoryMaxGames, text.size() / 1048576.0);

  Figures f;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuMs();
    HistoryFile file(dir.path());
    GameHistory history = file.Load();
    f.readMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    f.readCpuMs.push_back(CpuMs() - cpu);
    std::array<double, kGameTypes + 1> thresholds{};
    cHighScores scores(dir.path());
    for (int type = 1; type <= kGameTypes; ++type) {
      scores.PeekHighScores(type);
      thresholds[std::size_t(type)] = scores.HighScoreValues[kHighScoreCount - 1];
    }
    frmHistory window(std::move(history), thresholds, Language::English, 1);
    // All games of the type in the picture: the most there is to draw.
    window.ChooseShown(0);
    PaintWatch watch;
    window.chart()->installEventFilter(&watch);
    window.show();
    while (!watch.painted) app.processEvents(QEventLoop::AllEvents, 5);
    f.openMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    f.openCpuMs.push_back(CpuMs() - cpu);
    window.hide();
  }
  const auto most = [](const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
  };
  std::printf("%d rounds; wall clock, then processor time of the program\n", rounds);
  std::printf(
      "read the file:              median %6.1f ms, most %6.1f ms; processor %6.1f ms, most %6.1f "
      "ms\n",
      Median(f.readMs), most(f.readMs), Median(f.readCpuMs), most(f.readCpuMs));
  std::printf(
      "open Game > History, drawn: median %6.1f ms, most %6.1f ms; processor %6.1f ms, most %6.1f "
      "ms (target 200 ms)\n",
      Median(f.openMs), most(f.openMs), Median(f.openCpuMs), most(f.openCpuMs));

  // Noting a game: an append below the bound, then the one that passes it.
  Write(path, HistoryText(Seeded(kHistoryMaxGames - 1)));
  HistoryFile file(dir.path());
  PlayedGame game = Seeded(1).games[0];
  QElapsedTimer clock;
  clock.start();
  file.Append(game);
  const double appendMs = double(clock.nsecsElapsed()) / 1e6;
  clock.restart();
  file.Append(game);
  const double foldMs = double(clock.nsecsElapsed()) / 1e6;
  std::printf("note a game at 99,999 games: %6.1f ms (counted, as the file is near its bound)\n",
              appendMs);
  std::printf(
      "note the game past the bound: %6.1f ms (%zu oldest summed up, the file written whole)\n",
      foldMs, kHistoryMaxGames + 1 - kHistoryKeptAfterFold);
  return 0;
}
