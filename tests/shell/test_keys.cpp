// The keyboard around a running game: Alt alone, the open menus that hold the
// game, and the name box that opens as a game ends.
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/WellView.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

// A key event as the window system delivers it, auto-repeat included.
void SendKey(QWidget* to, QEvent::Type type, int key, const QString& text, bool autoRepeat) {
  QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
  QApplication::sendEvent(to, &e);
}

// Alt pressed and let go by itself, as the window system reports it: the
// press carries the Alt modifier, the release no longer.
void AltAlone(QWidget* to) {
  for (const auto type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
    QKeyEvent press(type, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(to, &press);
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(to, &release);
}

}  // namespace

class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  void altAloneLeavesTheKeysWithTheGame() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}}));
    MainWindow& w = pf.Window();
    QMenuBar* bar = w.menuBar();
    QVERIFY(StartGame(w, pf.clock));
    const GameRecord& s = w.game().State();

    // Alt pressed and let go by itself: the menu bar stays out of it, and the
    // arrows still steer the piece.
    AltAlone(w.well());
    QVERIFY(!bar->hasFocus());
    QVERIFY(!bar->activeAction());
    const int x = s.PieceX;
    QTest::keyClick(w.focusWidget(), Qt::Key_Left);
    QCOMPARE(s.PieceX, x - 1);

    // Alt with a menu's letter opens that menu, which holds the game; left
    // with Escape, it leaves the keys with the game, not with the menu bar.
    QTest::keyClick(w.well(), Qt::Key_G, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return w.menus().mnuFile->isVisible(); }, 30000));
    QVERIFY(w.driver().Busy());
    QTest::keyClick(w.menus().mnuFile, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !w.driver().Busy(); }, 30000));
    QVERIFY(!w.menus().mnuFile->isVisible());
    QVERIFY(!bar->hasFocus());
    const int x1 = s.PieceX;
    QTest::keyClick(w.focusWidget(), Qt::Key_Left);
    QCOMPARE(s.PieceX, x1 - 1);

    // Paused, Alt hands the keyboard to the menu bar as usual: its first
    // title lights up.
    QTest::keyClick(w.well(), Qt::Key_P);
    QVERIFY(w.game().Globals().Paused);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, 30000));
    AltAlone(w.focusWidget());
    QCOMPARE(bar->activeAction(), w.menus().mnuFile->menuAction());
    // Resumed with the Start button: the keys are the game's again.
    w.driver().Command([&w] { w.game().ClickStart(); });
    QVERIFY(!w.game().Globals().Paused);
    QVERIFY(!bar->activeAction());
    QVERIFY(!bar->hasFocus());
    const int x2 = s.PieceX;
    QTest::keyClick(w.focusWidget(), Qt::Key_Right);
    QCOMPARE(s.PieceX, x2 + 1);
  }

  void theGameHoldsWhileAnyMenuIsOpen() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Starting Level", " 9"}}));
    MainWindow& w = pf.Window();
    const MainMenus& m = w.menus();
    QVERIFY(StartGame(w, pf.clock));
    const GameRecord& s = w.game().State();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, 30000));

    // Open by the keyboard, then from one menu to the next and into a
    // submenu, for longer than a fall takes at level 9: the game never moves,
    // not even in the moment one menu closes and the next opens.
    QTest::keyClick(w.well(), Qt::Key_G, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return m.mnuFile->isVisible(); }, 30000));
    const int y = s.PieceY;
    const uint64_t pumps = w.driver().Pumps();
    // The game's clock passes a fall at each step: a pump would move the piece.
    auto longerThanAFall = [&] {
      pf.clock.Set(pf.clock.NowUs() + 300'000);
      w.driver().CatchUp();
      QCoreApplication::processEvents();
    };
    longerThanAFall();
    QTest::keyClick(m.mnuFile, Qt::Key_Right);
    QVERIFY(QTest::qWaitFor([&] { return m.mnuOptions->isVisible(); }, 30000));
    QVERIFY(!m.mnuFile->isVisible());
    longerThanAFall();
    QTest::keyClick(m.mnuOptions, Qt::Key_Right);  // its first item opens the Game Type submenu
    QVERIFY(QTest::qWaitFor([&] { return m.mnuGameType->isVisible(); }, 30000));
    longerThanAFall();
    QCOMPARE(w.driver().Pumps(), pumps);
    QCOMPARE(s.PieceY, y);
    QVERIFY(w.driver().Busy());

    // Closed, the game goes on.
    QTest::keyClick(m.mnuGameType, Qt::Key_Escape);
    QTest::keyClick(m.mnuOptions, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !w.driver().Busy(); }, 30000));
    QVERIFY(RunGame(w, pf.clock, [&] { return s.PieceY > y || !s.IsRunning(); }));
  }

  void theNameBoxIgnoresKeysHeldAsItOpens() {
    // The player presses Space (the drop) and a letter before the box is on
    // screen; still holds Space and P as it shows, and both repeat; then
    // types a name, with a repeated letter and a held arrow.
    Dialogs dialogs;
    QString typed;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QVERIFY(box);
      QLineEdit* edit = box->findChild<QLineEdit*>();
      QVERIFY(edit);
      QVERIFY(!box->windowHandle()->isExposed());
      SendKey(edit, QEvent::KeyPress, Qt::Key_Space, " ", false);
      SendKey(edit, QEvent::KeyPress, Qt::Key_X, "x", false);
      SendKey(edit, QEvent::KeyRelease, Qt::Key_X, "x", false);
      SendKey(edit, QEvent::KeyPress, Qt::Key_P, "p", false);
      QVERIFY(QTest::qWaitForWindowExposed(box));
      QCOMPARE(edit->text(), QString());
      for (int i = 0; i < 3; ++i) SendKey(edit, QEvent::KeyPress, Qt::Key_Space, " ", true);
      SendKey(edit, QEvent::KeyPress, Qt::Key_P, "p", true);
      SendKey(edit, QEvent::KeyRelease, Qt::Key_Space, " ", false);
      SendKey(edit, QEvent::KeyRelease, Qt::Key_P, "p", false);
      for (const auto& [key, text] : {std::pair{Qt::Key_Z, "Z"}, std::pair{Qt::Key_O, "o"}}) {
        SendKey(edit, QEvent::KeyPress, key, text, false);
        SendKey(edit, QEvent::KeyRelease, key, text, false);
      }
      // A letter held here repeats, as in any text box; a game key does not.
      SendKey(edit, QEvent::KeyPress, Qt::Key_E, "e", false);
      SendKey(edit, QEvent::KeyPress, Qt::Key_E, "e", true);
      SendKey(edit, QEvent::KeyRelease, Qt::Key_E, "e", false);
      SendKey(edit, QEvent::KeyPress, Qt::Key_Space, " ", false);
      SendKey(edit, QEvent::KeyPress, Qt::Key_Space, " ", true);
      SendKey(edit, QEvent::KeyRelease, Qt::Key_Space, " ", false);
      // Pressed anew, P types.
      SendKey(edit, QEvent::KeyPress, Qt::Key_P, "p", false);
      SendKey(edit, QEvent::KeyRelease, Qt::Key_P, "p", false);
      typed = edit->text();
      box->accept();
    });
    const QString name = dialogs.AskName(nullptr, "Your name");
    QCOMPARE(typed, QString("Zoee p"));
    QCOMPARE(name, QString("Zoee p"));
  }
};

QTEST_MAIN(KeysTest)
#include "test_keys.moc"
