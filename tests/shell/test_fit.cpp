// The game window on a screen 800 pixels high: only the sizes that fit are
// offered, a stored size too large for it comes up as the largest that fits
// and stays stored, every change keeps the window centred where it stood
// (over the backdrop in full screen) and the designed size comes back to the
// pixel. CTest runs it on a 1280 x 800 screen.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include "shell/dialogs/frmBackGround.h"
#include "shell/dialogs/frmHelp.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/WindowFit.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

QStringList Offered(const QMenu& menu) {
  QStringList names;
  for (QAction* a : menu.actions())
    if (a->isVisible()) names << a->objectName();
  return names;
}

QString Checked(const QMenu& menu) {
  for (QAction* a : menu.actions())
    if (a->isChecked()) return a->objectName();
  return {};
}

bool Inside(const QRect& frame, const QRect& area) { return area.contains(frame); }

QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void Choose(MainWindow& w, int percent) {
  w.menus()
      .mnuWindowSize->findChild<QAction*>(QStringLiteral("mnuWindowSize%1").arg(percent))
      ->trigger();
  QCoreApplication::processEvents();
}

}  // namespace

class FitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.size() != QSize(1280, 800))
      QSKIP("needs the 1280 x 800 screen CTest gives it (offscreen:configfile=...)");
  }

  void aStoredSizeTooLargeShowsTheLargestThatFits() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Window Size", " 200"}}));
    MainWindow& w = pf.Window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const QRect area = w.screen()->availableGeometry();
    QCOMPARE(w.metrics().zoom, 150);
    QVERIFY2(Inside(w.frameGeometry(), area), qPrintable(Describe(w.frameGeometry())));
    const QMenu& sizes = *w.menus().mnuWindowSize;
    QCOMPARE(Offered(sizes), (QStringList{"mnuWindowSize100", "mnuWindowSize150"}));
    QCOMPARE(Checked(sizes), QStringLiteral("mnuWindowSize150"));
    // The player's choice waits for a larger screen.
    QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "Window Size"), " 200");
    QCOMPARE(w.shellSettings().WindowSize, 200);
  }

  void everyChangeIsCentredAndTheDesignedSizeComesBack() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}}));
    MainWindow& w = pf.Window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const QRect area = w.screen()->availableGeometry();
    const QSize designed = w.size();
    // The player put the window near a corner.
    w.move(area.topLeft() + QPoint(40, 30));
    QCoreApplication::processEvents();
    QPoint centre = w.frameGeometry().center();
    for (const int percent : {150, 100, 150, 100}) {
      Choose(w, percent);
      QCOMPARE(w.metrics().zoom, percent);
      const QRect frame = w.frameGeometry();
      QVERIFY2(Inside(frame, area), qPrintable(Describe(frame)));
      // Centred where it stood, as far as the screen allows.
      const QPoint expected = CentredInside(frame.size(), centre, area).center();
      QVERIFY2((frame.center() - expected).manhattanLength() <= 2,
               qPrintable(Describe(frame) + " centre wanted at " + QString::number(expected.x()) +
                          "," + QString::number(expected.y())));
      centre = frame.center();
      // No strip grows under the panel: 100 % is the designed size to the pixel.
      if (percent == 100) QCOMPARE(w.size(), designed);
      QCOMPARE(w.height() - w.clientSize().height(), w.menuBar()->height());
    }
  }

  // Enlarged, the help still fits the screen, and the marks of the check
  // boxes and option buttons grow with their text.
  void dialogsFitAndTheirControlsScale() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}}));
    MainWindow& w = pf.Window();
    const QStyle::PixelMetric marks[] = {QStyle::PM_IndicatorWidth,
                                         QStyle::PM_ExclusiveIndicatorHeight};
    int designed[2];
    for (int i = 0; i < 2; ++i) designed[i] = QApplication::style()->pixelMetric(marks[i]);
    Choose(w, 150);
    for (int i = 0; i < 2; ++i)
      QCOMPARE(QApplication::style()->pixelMetric(marks[i]), qRound(designed[i] * 1.5));
    w.menus().mnuContents->trigger();
    QWidget* help = w.helpWindow();
    QVERIFY(help && QTest::qWaitForWindowExposed(help));
    const QRect area = w.screen()->availableGeometry();
    QVERIFY2(Inside(help->frameGeometry(), area), qPrintable(Describe(help->frameGeometry())));
    help->close();
    Choose(w, 100);
    for (int i = 0; i < 2; ++i) QCOMPARE(QApplication::style()->pixelMetric(marks[i]), designed[i]);
  }

  void inFullScreenTheWindowStaysOverTheMiddleOfTheBackdrop() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 1"}}));
    MainWindow& w = pf.Window();
    QVERIFY(QTest::qWaitFor(
        [&] { return pf.startup->BackdropWindow() && pf.startup->BackdropWindow()->isVisible(); },
        30000));
    const QPoint middle = pf.startup->BackdropWindow()->geometry().center();
    for (const int percent : {150, 100}) {
      Choose(w, percent);
      const QPoint centre = w.frameGeometry().center();
      QVERIFY2((centre - middle).manhattanLength() <= 2,
               qPrintable(QStringLiteral("%1 %: centre %2,%3, backdrop's middle %4,%5")
                              .arg(percent)
                              .arg(centre.x())
                              .arg(centre.y())
                              .arg(middle.x())
                              .arg(middle.y())));
    }
  }
};

QTEST_MAIN(FitTest)
#include "test_fit.moc"
