// The full-screen backdrop: its one-time layout by screen width, handing the
// front to the game window, and following the game window's minimising.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "shell/dialogs/frmBackGround.h"

using ostak::frmBackGround;

namespace {

// The backdrop on a screen of a chosen size.
class Backdrop : public frmBackGround {
 public:
  Backdrop(const QString& folder, int dpi, QWidget* main, QRect screen)
      : frmBackGround(folder, dpi, main), screen_(screen) {}
  QRect screen_;

 protected:
  QRect ScreenGeometry() const override { return screen_; }
};

}  // namespace

class TestBackdrop : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkpath("pics"));
    // Magenta sky over a green floor, 64 x 27 as the real picture's 1920 x 810.
    QImage picture(64, 27, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    for (int y = 14; y < 27; ++y)
      for (int x = 0; x < 64; ++x) picture.setPixelColor(x, y, Qt::green);
    QVERIFY(picture.save(folder_.filePath("pics/fullscreen.jpg"), "JPG", 100));
  }

  void layoutByScreenWidth_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<bool>("titleShown");
    QTest::addColumn<int>("makerWidth");
    QTest::addColumn<int>("pictureHeight");
    // The designed width 9615 twips is 641 pixels at 96 and 801 at 120. The
    // picture keeps its shape over the full width: 27 / 64 of the width high,
    // at most the screen's height.
    QTest::newRow("1024 wide") << 96 << QRect(0, 0, 1024, 768) << true << 1024 << 432;
    QTest::newRow("801 wide") << 96 << QRect(0, 0, 801, 600) << true << 801 << 338;
    QTest::newRow("800 wide") << 96 << QRect(0, 0, 800, 600) << false << 641 << 338;
    QTest::newRow("640 wide") << 96 << QRect(0, 0, 640, 480) << false << 641 << 270;
    QTest::newRow("1280 x 1024") << 96 << QRect(0, 0, 1280, 1024) << true << 1280 << 540;
    QTest::newRow("1920 x 1080") << 96 << QRect(0, 0, 1920, 1080) << true << 1920 << 810;
    QTest::newRow("1280 wide, large fonts")
        << 120 << QRect(0, 0, 1280, 1024) << true << 1280 << 540;
    QTest::newRow("800 wide, large fonts") << 120 << QRect(0, 0, 800, 600) << false << 801 << 338;
    QTest::newRow("wider than high") << 96 << QRect(0, 0, 2560, 720) << true << 2560 << 720;
  }

  void layoutByScreenWidth() {
    QFETCH(int, dpi);
    QFETCH(QRect, screen);
    QFETCH(bool, titleShown);
    QFETCH(int, makerWidth);
    QFETCH(int, pictureHeight);

    QWidget main;
    Backdrop backdrop(folder_.path(), dpi, &main, screen);
    QVERIFY(!backdrop.LaidOut());
    // Nothing is decoded before the screen's size is known.
    QVERIFY(backdrop.Image1()->pixmap().isNull());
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
    // Along the bottom edge, full width, never squashed.
    QLabel* image = backdrop.Image1();
    QVERIFY(!image->isHidden());
    QCOMPARE(image->geometry(),
             QRect(0, screen.height() - pictureHeight, screen.width(), pictureHeight));
    // The only copy kept is the one shown, at its size: nothing is scaled when painted.
    QVERIFY(!image->hasScaledContents());
    const QImage shown = image->pixmap().toImage();
    QCOMPARE(shown.size(), image->size() * image->devicePixelRatio());
    // The floor lies along the bottom edge and the sky above it, where the whole picture fits.
    const int floorTop = int(std::lround(14.0 / 27 * screen.width() * 27 / 64));
    const int cropped = screen.width() * 27 / 64 - pictureHeight;
    const auto colourAt = [&](int y) { return QColor(shown.pixel(shown.width() / 2, y)); };
    QVERIFY(colourAt(shown.height() - 1).green() > 200 && colourAt(shown.height() - 1).red() < 60);
    if (cropped <= 0) {
      const QColor sky = colourAt(floorTop / 2);
      const QColor floor = colourAt((floorTop + pictureHeight) / 2);
      QVERIFY2(sky.red() > 200 && sky.green() < 60, qPrintable(sky.name()));
      QVERIFY2(floor.green() > 200 && floor.red() < 60, qPrintable(floor.name()));
    }
  }

  void pictureBand_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("full HD") << QSize(1920, 810) << QSize(1920, 1080) << QSize(1920, 810)
                             << QSize(1920, 810);
    QTest::newRow("5:4") << QSize(1920, 810) << QSize(1280, 1024) << QSize(1280, 540)
                         << QSize(1280, 540);
    QTest::newRow("ultra-wide") << QSize(1920, 810) << QSize(3440, 1440) << QSize(3440, 1451)
                                << QSize(3440, 1440);
    QTest::newRow("no picture") << QSize() << QSize(1024, 768) << QSize() << QSize();
  }

  void pictureBand() {
    QFETCH(QSize, picture);
    QFETCH(QSize, screen);
    QFETCH(QSize, scaled);
    QFETCH(QSize, shown);
    const frmBackGround::PictureBand band = frmBackGround::FitPicture(picture, screen);
    QCOMPARE(band.scaled, scaled);
    QCOMPARE(band.shown, shown);
  }

  void layoutIsMadeOnce() {
    QWidget main;
    Backdrop backdrop(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    backdrop.ShowBackdrop();
    // Off and on again: the screen is not measured again.
    backdrop.HideBackdrop();
    QVERIFY(!backdrop.isVisible());
    backdrop.screen_ = QRect(0, 0, 800, 600);
    backdrop.ShowBackdrop();
    QVERIFY(backdrop.isVisible());
    QCOMPARE(backdrop.geometry(), QRect(0, 0, 1024, 768));
    QVERIFY(!backdrop.Label1()->isHidden());
    QCOMPARE(backdrop.Image1()->geometry(), QRect(0, 336, 1024, 432));
  }

  void activatingOrClickingHandsTheFrontToTheGameWindow() {
    QWidget main;
    main.setWindowTitle("game");
    main.resize(400, 470);
    Backdrop backdrop(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    QSignalSpy activated(&backdrop, &frmBackGround::Activated);

    // Showing the backdrop shows the game window in front of it.
    QVERIFY(!main.isVisible());
    backdrop.ShowBackdrop();
    QVERIFY(main.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &main, 30000);

    // Another window in front; a click on the backdrop brings the game back.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, 30000);
    const int before = activated.count();
    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(500, 700));
    QVERIFY(activated.count() > before);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &main, 30000);

    // The backdrop itself becoming active does the same.
    other.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, 30000);
    backdrop.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &main, 30000);

    // A hidden game window is shown again.
    main.hide();
    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(main.isVisible());
  }

  void followsTheGameWindowWhenMinimised() {
    QWidget main;
    Backdrop backdrop(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    backdrop.ShowBackdrop();
    backdrop.MainWindowStateChanged(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(backdrop.isMinimized(), 30000);
    backdrop.MainWindowStateChanged(Qt::WindowNoState);
    QTRY_VERIFY_WITH_TIMEOUT(!backdrop.isMinimized(), 30000);
    QVERIFY(backdrop.isVisible());
  }

  void staysPutWhenOffOrAtAnUnsupportedResolution() {
    QWidget main;
    Backdrop off(folder_.path(), 96, &main, QRect(0, 0, 1024, 768));
    off.MainWindowStateChanged(Qt::WindowMinimized);
    QVERIFY(!off.isMinimized());
    QVERIFY(!off.isVisible());

    off.ShowBackdrop();
    off.HideBackdrop();
    off.MainWindowStateChanged(Qt::WindowMinimized);
    QVERIFY(!off.isMinimized());
    QVERIFY(!off.isVisible());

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
    junk.write("\xff\xd8\xff\xe0 not really a picture");
    junk.close();
    for (const QString& folder : {missing.path(), damaged.path()}) {
      Backdrop backdrop(folder, 96, nullptr, QRect(0, 0, 1024, 768));
      QVERIFY(backdrop.Image1()->pixmap().isNull());
      backdrop.ShowBackdrop();  // no game window either
      QVERIFY(backdrop.LaidOut());
      QCOMPARE(backdrop.palette().color(QPalette::Window), QColor(Qt::black));
    }
  }
};

QTEST_MAIN(TestBackdrop)
#include "test_backdrop.moc"
