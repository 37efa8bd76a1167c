// The real game window, driven round after round as a player would ("New
// Game", answered with Return, and four drops), must not grow its heap from
// round to round. OSTAK_SOAK_ROUNDS sets the rounds (CTest runs 300 offscreen;
// scripts/soak-window.sh runs thousands on an X server, where a new question
// window each round used to leave some 4 KB behind); the heap in use is
// printed as it goes.
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/WellView.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

size_t HeapInUse() { return mallinfo2().uordblks; }

int Rounds() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("OSTAK_SOAK_ROUNDS", &ok);
  return ok && n > 0 ? n : 300;
}

// The New Game question is the real message box; the player answers it with
// Return once it is up on the screen.
class AnsweringDialogs : public FakeDialogs {
 public:
  bool Question(QWidget* owner, const QString& text) override {
    QTimer::singleShot(0, [] { Answer(); });
    return Dialogs::Question(owner, text);
  }

 private:
  static void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) {
      QTimer::singleShot(5, [] { Answer(); });
      return;
    }
    QTest::keyClick(box, Qt::Key_Return);
  }
};

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT

 private slots:
  void newGameAndFourDropsKeepsTheHeapFlat() {
    ProgramFolder pf;
    StoredSettings s;
    pf.store->SaveInRegistry(s, pf.Path());
    // The settings of a first start: music on, full screen, hint on.
    // The program's own data folders, as installed beside it: pictures,
    // sounds and languages of the build.
    StartupOptions options = pf.Options();
    options.programFolder = QStringLiteral(OSTAK_PROGRAM_DIR);
    AnsweringDialogs dialogs;
    options.dialogs = &dialogs;
    Startup startup(options);
    QVERIFY(startup.Run());
    MainWindow& w = *startup.Main();
    const GameRecord& state = w.game().State();

    // Each step lets the event loop run, as between a player's key presses:
    // paints, posted events and timers all take their turn.
    auto settle = [] { QTest::qWait(1); };
    auto round = [&] {
      w.menus().mnuNewGame->trigger();
      settle();
      if (!RunGame(w, pf.clock, [&] { return state.IsRunning() && state.Piece != 0; }))
        return false;
      for (int drop = 0; drop < 4 && state.IsRunning(); ++drop) {
        const int64_t score = state.Score;
        QTest::keyClick(w.well(), Qt::Key_Space);
        settle();
        // Landed, scored, and the next piece falls (or the game is over).
        if (!RunGame(w, pf.clock, [&] {
              return !state.IsRunning() ||
                     (state.Score > score && state.Piece != 0 && !w.game().Globals().NeedNewPiece);
            }))
          return false;
      }
      return true;
    };

    const int rounds = Rounds();
    // Caches fill in the first rounds (glyphs, pictures, the question's window).
    const int warmUp = std::min(100, rounds / 3);
    for (int i = 0; i < warmUp; ++i) QVERIFY(round());
    malloc_trim(0);
    const size_t start = HeapInUse();
    const int measured = rounds - warmUp;
    for (int i = 1; i <= measured; ++i) {
      QVERIFY2(round(), qPrintable(QStringLiteral("round %1").arg(i)));
      if (i % 250 == 0)
        qInfo("round %d: heap in use %zu bytes (%+lld since round %d)", warmUp + i, HeapInUse(),
              static_cast<long long>(HeapInUse()) - static_cast<long long>(start), warmUp);
    }
    malloc_trim(0);
    const long long grown = static_cast<long long>(HeapInUse()) - static_cast<long long>(start);
    const double perRound = static_cast<double>(grown) / measured;
    qInfo(
        "heap in use: %zu bytes after %d rounds, %+lld bytes over the last %d, %.1f bytes a round",
        HeapInUse(), rounds, grown, measured, perRound);
    // Generous: the creep this guards against was some 3 to 6 KB a round.
    QVERIFY2(perRound < 1024, qPrintable(QStringLiteral("%1 bytes a round").arg(perRound)));
  }
};

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
