// The well, the next-piece grid and the pause picture as they are drawn: no
// seam between cells, no strip between the cells and the border, at 96 and
// 120 dots per inch, and sharp pictures where the screen has twice the pixels.
#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "shell/dialogs/frmAbout.h"
#include "shell/mainwindow/FlatButton.h"
#include "shell/mainwindow/GameHost.h"
#include "shell/mainwindow/MainMenus.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/PreviewView.h"
#include "shell/mainwindow/SplashScreen.h"
#include "shell/mainwindow/WellView.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

// A widget's picture at a point given in pixels, whatever the screen's density.
QColor Pixel(const QImage& image, int x, int y) {
  const qreal ratio = image.devicePixelRatio();
  return image.pixelColor(int(x * ratio), int(y * ratio));
}

bool Near(QColor a, QColor b, int tolerance = 12) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The sunken border's inner right and bottom line.
const QColor kBorderFace(212, 208, 200);

struct PreviewShape {
  const char* name;
  std::vector<int> cells;  // grid cells 0..14
  int shiftX, shiftY;      // twips, as the piece tables give them
};
// The bar shifted half a cell right; the square half a cell left and down.
const PreviewShape kShapes[] = {{"bar", {5, 6, 7, 8}, 184, 0}, {"square", {2, 3, 7, 8}, -184, 184}};

}  // namespace

class BoardTest : public QObject {
  Q_OBJECT

 private slots:
  void previewCellsJoinWithoutSeams_data() {
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("120 dpi") << 120;
  }

  void previewCellsJoinWithoutSeams() {
    QFETCH(int, dpi);
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", "0"}}, dpi));
    MainWindow& w = pf.Window();
    PreviewView* view = w.preview();
    const int cs = w.metrics().cellSize;
    const QColor block = Pixel(w.pictures().Cell(1), cs / 2, cs / 2);
    QVERIFY(!Near(block, w.pictures().BackColor(), 40));

    for (const PreviewShape& shape : kShapes) {
      Preview preview;
      for (int c : shape.cells) preview.Pictures[c] = 1;
      preview.ShiftX = shape.shiftX;
      preview.ShiftY = shape.shiftY;
      view->Show(preview);

      // Places: neighbours lie exactly one cell apart; the shift is half a cell.
      for (int a : shape.cells)
        for (int b : shape.cells) {
          if (b == a + 1 && a / 5 == b / 5)
            QCOMPARE(view->CellPos(b) - view->CellPos(a), QPoint(cs, 0));
          if (b == a + 5) QCOMPARE(view->CellPos(b) - view->CellPos(a), QPoint(0, cs));
        }
      const QPoint home = view->CellPos(shape.cells.front()) -
                          QPoint(cs * (shape.cells.front() % 5), cs * (shape.cells.front() / 5));
      QVERIFY2(std::abs(2 * std::abs(home.x()) - cs) <= 1, shape.name);
      QVERIFY2(shape.shiftY == 0 ? home.y() == 0 : std::abs(2 * home.y() - cs) <= 1, shape.name);

      // Drawn: across each row and down each column of the shape, only the block shows.
      const QImage image = view->grab().toImage();
      QRect shown;
      for (int c : shape.cells) shown |= QRect(view->CellPos(c) + QPoint(2, 2), QSize(cs, cs));
      for (int y = shown.top() + 2; y <= shown.bottom() - 2; y += cs / 2)
        for (int x = shown.left(); x <= shown.right(); ++x) {
          bool inside = false;
          for (int c : shape.cells)
            inside |= QRect(view->CellPos(c) + QPoint(2, 2), QSize(cs, cs)).contains(x, y);
          if (!inside) continue;
          QVERIFY2(Near(Pixel(image, x, y), block),
                   qPrintable(QString("%1 at %2 dpi: pixel %3,%4 is not the block")
                                  .arg(shape.name)
                                  .arg(dpi)
                                  .arg(x)
                                  .arg(y)));
        }
    }
  }

  void wellBorderHugsTheCells_data() { previewCellsJoinWithoutSeams_data(); }

  void wellBorderHugsTheCells() {
    QFETCH(int, dpi);
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", "0"}}, dpi));
    MainWindow& w = pf.Window();
    WellView* well = w.well();
    const int cs = w.metrics().cellSize;
    // The board keeps its designed size; the cells fill the inside of the border.
    QCOMPARE(well->size(), QSize(w.metrics().boardWidth, w.metrics().boardHeight));
    const QRect cells = well->CellsRect();
    QCOMPARE(cells.size(), QSize(10 * cs, 18 * cs));
    for (int row = 1; row <= 18; ++row) w.host().DrawCell(10, row, 1);
    for (int col = 1; col <= 10; ++col) w.host().DrawCell(col, 18, 1);
    const QImage image = well->grab().toImage();
    const QColor block = Pixel(w.pictures().Cell(1), cs / 2, cs / 2);
    const int midY = cells.center().y(), midX = cells.center().x();
    QVERIFY(Near(Pixel(image, cells.right(), midY), block));
    QVERIFY(Near(Pixel(image, cells.right() + 1, midY), kBorderFace, 2));
    QVERIFY(Near(Pixel(image, midX, cells.bottom()), block));
    QVERIFY(Near(Pixel(image, midX, cells.bottom() + 1), kBorderFace, 2));
    QVERIFY(Near(Pixel(image, cells.left() - 1, midY), QColor(64, 64, 64), 2));

    // The pause picture hides every cell, and nothing else.
    QCOMPARE(w.pausePicture()->geometry(), cells.translated(well->pos()));
  }

  // The menus tile a texture of their own. The window's picture has the well's
  // bright rim a few pixels in from its corner, which ran through every menu.
  void menusShowNoRimOfTheWindowPicture() {
    ProgramRun pf;
    PrepareStore(pf, {{"Screen Mode", "0"}});
    QVERIFY(QFile::copy(QStringLiteral(OVICONMENU_FILE), pf.Path() + "/libOVIconMenu.so"));
    const QColor night(18, 21, 44), rim(150, 180, 255);
    QImage background(401, 471, QImage::Format_RGB32);
    background.fill(night);
    QPainter paint(&background);
    paint.fillRect(0, 5, 401, 2, rim);
    paint.fillRect(5, 0, 2, 471, rim);
    paint.end();
    QVERIFY(background.save(pf.Path() + "/pics/background.jpg", "JPG", 100));
    QImage texture(96, 96, QImage::Format_RGB32);
    texture.fill(night);
    QVERIFY(texture.save(pf.Path() + "/pics/menu.jpg", "JPG", 100));

    QVERIFY(pf.Run(96));
    MainWindow& w = pf.Window();
    QVERIFY(QTest::qWaitFor([&w] { return w.iconMenuAttached(); }, 30000));
    QMenu* options = w.menus().mnuOptions;
    options->popup(QPoint(40, 40));
    QVERIFY(QTest::qWaitForWindowExposed(options, 30000));
    QCoreApplication::processEvents();
    const QImage image = options->grab().toImage();
    options->hide();
    // Down the left and across the top, a few pixels in, where the rim lay.
    int bright = 0;
    for (int i = 3; i < 9; ++i) {
      for (int y = 10; y < image.height() / image.devicePixelRatio() - 10; ++y)
        bright += Near(Pixel(image, i, y), rim, 40);
      for (int x = 10; x < 60; ++x) bright += Near(Pixel(image, x, i), rim, 40);
    }
    QCOMPARE(bright, 0);
  }

  // The product name of the splash and of the About box: one face, and clear
  // of the well drawn at the left of both pictures.
  void titlesInOneFaceClearOfThePicture_data() { previewCellsJoinWithoutSeams_data(); }

  void titlesInOneFaceClearOfThePicture() {
    QFETCH(int, dpi);
    const Metrics metrics = Metrics::For(dpi);
    SplashScreen splash;
    splash.SetMetrics(metrics);
    frmAbout about(QString(), dpi);
    const auto title = [](QWidget& window) -> QLabel* {
      for (QLabel* l : window.findChildren<QLabel*>())
        if (l->text() == "Orvane Stakkal Pro") return l;
      return nullptr;
    };
    QLabel* onSplash = title(splash);
    QLabel* inAbout = title(about);
    QVERIFY(onSplash && inAbout);
    QCOMPARE(onSplash->font().families(), inAbout->font().families());
    QCOMPARE(QFontInfo(onSplash->font()).family(), QFontInfo(inAbout->font()).family());
    QCOMPARE(onSplash->font().bold(), inAbout->font().bold());
    // The well art of both pictures ends 2200 twips from the left.
    QVERIFY2(onSplash->x() >= metrics.Px(2200), qPrintable(QString::number(onSplash->x())));
    QVERIFY2(inAbout->x() >= metrics.Px(2200), qPrintable(QString::number(inAbout->x())));
    QVERIFY(onSplash->geometry().right() < splash.width());
    QVERIFY(inAbout->geometry().right() < about.width());
  }

  // On a screen with twice the pixels (run with QT_SCALE_FACTOR=2) the cells
  // are drawn from the "@2x" pictures at full resolution.
  void sharpCellsOnATwiceDenseScreen() {
    ProgramRun pf;
    PrepareStore(pf, {{"Screen Mode", "0"}});
    const int ratio = int(qApp->devicePixelRatio());
    // Sharp twins: the left half one colour, the right half another.
    const QColor left(200, 30, 30), right(30, 30, 200);
    QImage sharp(50, 50, QImage::Format_RGB32);
    sharp.fill(left);
    QPainter(&sharp).fillRect(25, 0, 25, 50, right);
    QVERIFY(sharp.save(pf.Path() + "/pics/skins/skin5/1@2x.jpg", "JPG", 100));
    QVERIFY(pf.Run(96));
    MainWindow& w = pf.Window();
    QCOMPARE(w.metrics().pixelRatio, ratio);
    QCOMPARE(w.well()->BackBuffer().size(), QSize(251, 451) * ratio);
    w.pictures().LoadSkin(5);
    w.host().DrawCell(1, 1, 1);
    const QImage& buffer = w.well()->BackBuffer();
    const auto at = [&](int x, int y) { return buffer.pixelColor(x * ratio, y * ratio); };
    if (ratio < 2) {
      // One pixel a pixel: the plain picture, solid.
      QVERIFY(Near(at(1 + 5, 12), at(1 + 20, 12)));
      QSKIP("the screen has one device pixel a pixel");
    }
    QVERIFY(Near(at(1 + 5, 12), left));
    QVERIFY(Near(at(1 + 20, 12), right));
    // The whole window is painted at the screen's density.
    QCOMPARE(w.well()->grab().devicePixelRatio(), qreal(ratio));
  }

  // Under the pointer the Start and Pause buttons get one outline along the
  // whole rounded edge, the same on all four sides, and keep their yellow.
  void buttonHoverIsOneOutlineAllRound() {
    QWidget back;
    back.setAutoFillBackground(true);
    QPalette pal = back.palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 40));
    back.setPalette(pal);
    back.resize(120, 50);
    FlatButton play("Start", FlatButton::Glyph::Play, &back);
    FlatButton pause("Pause", FlatButton::Glyph::Pause, &back);
    for (FlatButton* b : {&play, &pause}) b->setGeometry(10, 8, 100, 35);
    pause.hide();
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    auto hover = [](FlatButton& b, bool on) {
      if (on) {
        QEnterEvent enter(QPointF(50, 17), QPointF(50, 17), QPointF(50, 17));
        QApplication::sendEvent(&b, &enter);
      } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
      }
    };
    const QImage still = play.grab().toImage();
    hover(play, true);
    const QImage lit = play.grab().toImage();
    const int w = 100, h = 35;
    // Middle of each side, then a point on each rounded corner.
    const QPoint sides[] = {{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}};
    const QColor top = Pixel(lit, w / 2, 0);
    for (const QPoint& at : sides) {
      QVERIFY2(
          Pixel(lit, at.x(), at.y()).lightness() > Pixel(still, at.x(), at.y()).lightness() + 40,
          qPrintable(QStringLiteral("side at %1,%2").arg(at.x()).arg(at.y())));
      QVERIFY2(Near(Pixel(lit, at.x(), at.y()), top, 8),
               qPrintable(Pixel(lit, at.x(), at.y()).name() + " vs " + top.name()));
    }
    // Each corner mirrors the others, device pixel for device pixel.
    const int c = int(2 * lit.devicePixelRatio());  // on the arc's bend
    const int right = lit.width() - 1 - c, bottom = lit.height() - 1 - c;
    const QColor corner = lit.pixelColor(c, c);
    for (const QPoint& at : {QPoint(right, c), QPoint(c, bottom), QPoint(right, bottom)})
      QVERIFY(Near(lit.pixelColor(at), corner, 8));
    QVERIFY(corner.lightness() > still.pixelColor(c, c).lightness() + 20);

    // The symbols' ink: the same yellow hovered or not, ▶ and pause bars alike.
    const QColor yellow(255, 255, 0);
    QVERIFY(Near(Pixel(lit, w / 2, h / 2), yellow, 4));
    hover(play, false);
    play.hide();
    pause.show();
    hover(pause, true);
    QVERIFY(Near(Pixel(pause.grab().toImage(), w / 2 - 5, h / 2), yellow, 4));
  }
};

QTEST_MAIN(BoardTest)
#include "test_board.moc"
