// A running game and the windows around it: every window of ours opened over
// it holds it until it closes; another program taking the focus pauses it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "shell/dialogs/frmHelp.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/scores/frmHighScore.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

class HoldsTest : public QObject {
  Q_OBJECT

 private slots:
  void ourWindowsHoldTheGameUntilTheyClose() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Starting Level", " 9"}}));
    MainWindow& w = pf.Window();
    const MainMenus& m = w.menus();
    const GameRecord& s = w.game().State();
    QVERIFY(StartGame(w, pf.clock));

    // Longer than a fall at level 9 passes on the game's clock while the
    // event loop runs: a pump would move the piece. Long enough too for the
    // window of ours to settle as the one with the focus: it is no pause.
    bool stoodStill = false;
    auto whileOpen = [&] {
      const int y = s.PieceY;
      const uint64_t pumps = w.driver().Pumps();
      for (int i = 0; i < 3; ++i) {
        pf.clock.Set(pf.clock.NowUs() + 300'000);
        QTest::qWait(100);
        w.driver().CatchUp();
      }
      stoodStill = s.PieceY == y && w.driver().Pumps() == pumps && !w.game().Globals().Paused;
    };
    // The player of the modal table: once it is up, then OK.
    auto closeScoresAfter = [&] {
      auto* poll = new QTimer(&w);
      QObject::connect(poll, &QTimer::timeout, &w, [&, poll] {
        auto* table = w.findChild<frmHighScore*>();
        if (!table || !table->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        whileOpen();
        table->cmdOk()->click();
      });
      poll->start(10);
    };
    pf.dialogs.whileAbout = whileOpen;
    pf.dialogs.whileModal = [&](QDialog&) { whileOpen(); };
    pf.dialogs.whileColor = whileOpen;
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"help",
         [&] {
           m.mnuContents->trigger();
           QVERIFY(w.helpWindow()->isVisible());
           whileOpen();
           w.helpWindow()->close();
         }},
        {"about", [&] { m.mnuAbout->trigger(); }},
        {"music box", [&] { m.mnuMusicBox->trigger(); }},
        {"best scores",
         [&] {
           closeScoresAfter();
           m.mnuHighScore->trigger();
         }},
        {"colour chooser", [&] { m.mnuBackgroundColor->trigger(); }},
    };
    for (const auto& [name, open] : windows) {
      w.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&w, 30000));
      stoodStill = false;
      open();
      QVERIFY2(stoodStill, name);
      // The focus comes back to the game window, as the desktop gives it.
      w.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&w, 30000));
      // Closed, the game goes on where it was.
      QVERIFY2(!w.driver().Busy(), name);
      const int y = s.PieceY;
      QVERIFY2(RunGame(w, pf.clock, [&] { return s.PieceY != y || !s.IsRunning(); }), name);
      QVERIFY2(!w.game().Globals().Paused, name);
    }
  }

  void anotherProgramTakingTheFocusPausesTheGame() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}}));
    MainWindow& w = pf.Window();
    QVERIFY(StartGame(w, pf.clock));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, 30000));
    // With the focus in the game window the game runs: the pause below is
    // the other program's doing.
    const GameRecord& s = w.game().State();
    const int y = s.PieceY;
    QVERIFY(RunGame(w, pf.clock, [&] { return s.PieceY != y; }));
    QVERIFY(!w.game().Globals().Paused);

    // A window that is no widget of the program stands for another program's.
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitFor([&] { return w.game().Globals().Paused; }, 30000));
    QVERIFY(w.pausePicture()->isVisible());
    QVERIFY(RunGame(w, pf.clock, [&] { return w.windowTitle() == "Orvane Stakkal Pro - Paused"; }));

    // Back in the game window it stays paused until the player resumes.
    other.hide();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, 30000));
    QTest::qWait(20);
    QVERIFY(w.game().Globals().Paused);
    w.driver().Command([&w] { w.game().ClickStart(); });
    QVERIFY(!w.game().Globals().Paused);
    QVERIFY(!w.pausePicture()->isVisible());
  }
};

QTEST_MAIN(HoldsTest)
#include "test_holds.moc"
