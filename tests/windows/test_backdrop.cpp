// The full-screen backdrop: its one-time layout by screen width, handing the
// front to the game window, and following the game window's minimising.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "frmBackGround.h"

using ostak::frmBackGround;

namespace {

// The backdrop on a screen of a chosen size.
class Backdrop : public frmBackGround {
 public:
  // The given rectangle replaces the real screen's, so layout can be checked for any size without
  // a matching display.
  Backdrop(const QString& folder, int dpi, QWidget* main, QRect screen)
      : frmBackGround(folder, dpi, main), screen_(screen) {}
  QRect screen_;

 protected:
  // Read by the backdrop when it lays itself out; layoutIsMadeOnce changes screen_ after the first
  // showing to prove it is not read again.
  QRect ScreenGeometry() const override { return screen_; }
};

}  // namespace

class TestBackdrop : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

 private slots:
  // Gives every backdrop here a folder holding pics/fullscreen.jpg, a plain 64 x 27 picture, so
  // Image1 has a pixmap to show.
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkpath("pics"));
    QImage picture(64, 27, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    QVERIFY(picture.save(folder_.filePath("pics/fullscreen.jpg")));
  }

  // A twip is 1/1440 inch, so pixels are twips × dpi / 1440: 9615 × 120 / 1440 = 801.25 and 4050 ×
  // 120 / 1440 = 337.5, rounded to 801 and 338.
  void layoutByScreenWidth_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<bool>("titleShown");
    QTest::addColumn<int>("makerWidth");
    QTest::addColumn<int>("pictureHeight");
    // The designed width 9615 twips is 641 pixels at 96 and 801 at 120;
    // the picture's 4050 twips are 270 and 338 pixels.
    QTest::newRow("1024 wide") << 96 << QRect(0, 0, 1024, 768) << true << 1024 << 270;
    // 801 and 800 bracket the threshold: wider than 800 shows the title and stretches the maker
    // labels to the screen width; 800 and below hides the title and keeps the labels at the
    // designed width.
    QTest::newRow("801 wide") << 96 << QRect(0, 0, 801, 600) << true << 801 << 270;
    QTest::newRow("800 wide") << 96 << QRect(0, 0, 800, 600) << false << 641 << 270;
    QTest::newRow("640 wide") << 96 << QRect(0, 0, 640, 480) << false << 641 << 270;
    QTest::newRow("1280 wide, large fonts") << 120 << QRect(0, 0, 1280, 1024) << true << 1280 << 338;
    QTest::newRow("800 wide, large fonts") << 120 << QRect(0, 0, 800, 600) << false << 801 << 338;
  }

  void layoutByScreenWidth() {
    QFETCH(int, dpi);
    QFETCH(QRect, screen);
    QFETCH(bool, titleShown);
    QFETCH(int, makerWidth);
    QFETCH(int, pictureHeight);

    QWidget main;
    Backdrop backdrop(folder_.path(), dpi, &main, screen);
    // Nothing is measured or placed before the first ShowBackdrop, though the constructor has
    // already loaded the picture.
    QVERIFY(!backdrop.LaidOut());
    QVERIFY(!backdrop.Image1()->pixmap().isNull());
    backdrop.ShowBackdrop();
    QVERIFY(backdrop.LaidOut());

    QCOMPARE(backdrop.geometry(), screen);
    QCOMPARE(!backdrop.Label1()->isHidden(), titleShown);
    QCOMPARE(!backdrop.Label2()->isHidden(), titleShown);
    QVERIFY(!backdrop.Label3()->isHidden());
    QVERIFY(!backdrop.Label4()->isHidden());
    QCOMPARE(backdrop.Label4()->width(), makerWidth);
    QCOMPARE(backdrop.Label3()->width(), makerWidth);
    if (titleShown) {
      QCOMPARE(backdrop.Label1()->width(), screen.width());
      QCOMPARE(backdrop.Label1()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }
    // Stretched along the bottom edge, full width.
    QVERIFY(!backdrop.Image1()->isHidden());
    // The picture keeps its designed height and sits on the bottom edge: for 1024 x 768 at 96 dpi
    // its top is 768 − 270 = 498.
    QCOMPARE(backdrop.Image1()->geometry(),
             QRect(0, screen.height() - pictureHeight, screen.width(), pictureHeight));
    QVERIFY(backdrop.Image1()->hasScaledContents());
  }

  void layoutIsMadeOnce() {
    QWidget main;
    Backdrop backdrop(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    backdrop.ShowBackdrop();
    // Off and on again: the screen is not measured again.
    backdrop.HideBackdrop();
    QVERIFY(!backdrop.isVisible());
    // This smaller screen would hide the title and move the picture if the layout were made again;
    // the checks below still see the 1024 x 768 layout.
    backdrop.screen_ = QRect(0, 0, 800, 600);
    backdrop.ShowBackdrop();
    QVERIFY(backdrop.isVisible());
    QCOMPARE(backdrop.geometry(), QRect(0, 0, 1024, 768));
    QVERIFY(!backdrop.Label1()->isHidden());
    QCOMPARE(backdrop.Image1()->geometry(), QRect(0, 498, 1024, 270));
  }

  void activatingOrClickingHandsTheFrontToTheGameWindow() {
    QWidget main;
    main.setWindowTitle("game");
    main.resize(400, 470);
    Backdrop backdrop(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    // Counts emissions of Activated, which the click below must raise.
    QSignalSpy activated(&backdrop, &frmBackGround::Activated);

    // Showing the backdrop shows the game window in front of it.
    QVERIFY(!main.isVisible());
    backdrop.ShowBackdrop();
    QVERIFY(main.isVisible());
    // QTRY_COMPARE polls until the window system has moved activation, which happens
    // asynchronously.
    QTRY_COMPARE(QApplication::activeWindow(), &main);

    // Another window in front; a click on the backdrop brings the game back.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    // Counted just before the click so emissions from the earlier showing cannot satisfy the
    // check.
    const int before = activated.count();
    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(500, 700));
    QVERIFY(activated.count() > before);
    QTRY_COMPARE(QApplication::activeWindow(), &main);

    // The backdrop itself becoming active does the same.
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    backdrop.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);

    // A hidden game window is shown again.
    main.hide();
    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(10, 10));
    // Checked at once, with no wait: showing the game window happens within the click's handling.
    QVERIFY(main.isVisible());
  }

  void followsTheGameWindowWhenMinimised() {
    QWidget main;
    Backdrop backdrop(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    backdrop.ShowBackdrop();
    // Called directly with the state the game window would report, instead of minimising the main
    // widget.
    backdrop.MainWindowStateChanged(Qt::WindowMinimized);
    QTRY_VERIFY(backdrop.isMinimized());
    backdrop.MainWindowStateChanged(Qt::WindowNoState);
    QTRY_VERIFY(!backdrop.isMinimized());
    QVERIFY(backdrop.isVisible());
  }

  void staysPutWhenOffOrAtAnUnsupportedResolution() {
    QWidget main;
    Backdrop off(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    // A backdrop never shown ignores the game window's minimising and stays hidden.
    off.MainWindowStateChanged(Qt::WindowMinimized);
    QVERIFY(!off.isMinimized());
    QVERIFY(!off.isVisible());

    off.ShowBackdrop();
    off.HideBackdrop();
    off.MainWindowStateChanged(Qt::WindowMinimized);
    QVERIFY(!off.isMinimized());
    QVERIFY(!off.isVisible());

    // At 144 dpi the backdrop is shown but must not follow the game window's minimising.
    Backdrop odd(folder_.path(), 144, &main, QRect(0, 0, 1024, 768));
    odd.ShowBackdrop();
    odd.MainWindowStateChanged(Qt::WindowMinimized);
    QVERIFY(!odd.isMinimized());
  }

  void missingOrDamagedPictureLeavesItBlack() {
    QTemporaryDir missing;
    QTemporaryDir damaged;
    QVERIFY(QDir(damaged.path()).mkpath("pics"));
    QFile junk(damaged.filePath("pics/fullscreen.jpg"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // Bytes the image loader cannot read as a picture, under the name the backdrop looks for.
    junk.write("\xff\xd8\xff\xe0 not really a picture");
    junk.close();
    for (const QString& folder : {missing.path(), damaged.path()}) {
      // No game window at all: showing must still lay out with nothing to hand the front to.
      Backdrop backdrop(folder, 96, nullptr, QRect(0, 0, 1024, 768));
      QVERIFY(backdrop.Image1()->pixmap().isNull());
      backdrop.ShowBackdrop();  // no game window either
      QVERIFY(backdrop.LaidOut());
      // With no picture loaded, the window background is black.
      QCOMPARE(backdrop.palette().color(QPalette::Window), QColor(Qt::black));
    }
  }
};

QTEST_MAIN(TestBackdrop)
#include "test_backdrop.moc"
