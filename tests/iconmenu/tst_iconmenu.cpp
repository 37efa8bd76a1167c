// The icon menu component from inside: bindings, the drawing arithmetic, and real menus of
// a window drawn and operated through it.
#include "iconmenu/MenuDrawing.h"
#include "iconmenu/cIconMenu.h"
#include "iconmenu/cMenuStyle.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor kBack(200, 200, 200);
const QColor kIcon(255, 0, 255);
const QColor kInk(0, 0, 0);

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffff; }

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

cImageList OneIcon() {
  QPixmap square(16, 16);
  square.fill(kIcon);
  cImageList images;
  images.Add("ICON", QIcon(square));
  return images;
}

// A window whose Options menu has one item of every kind, drawn by an icon menu with
// fixed colours.
struct MenuWindow {
  QMainWindow window;
  QMenu* options = nullptr;
  QAction* icon = nullptr;      // bound to the image
  QAction* plain = nullptr;     // no icon, no mark
  QAction* checked = nullptr;   // check mark
  QAction* radio = nullptr;     // bullet
  QAction* disabled = nullptr;  // greyed
  QAction* separator = nullptr;
  QAction* shortcut = nullptr;  // text after a Tab
  QMenu* sub = nullptr;
  cIconMenu iconMenu;

  MenuWindow() {
    options = window.menuBar()->addMenu("&Options");
    icon = options->addAction("Music &Box...");
    plain = options->addAction("&Hint");
    checked = options->addAction("&Sound");
    checked->setCheckable(true);
    checked->setChecked(true);
    auto* group = new QActionGroup(options);
    radio = group->addAction("Level &1");
    radio->setCheckable(true);
    radio->setChecked(true);
    options->addAction(radio);
    separator = options->addSeparator();
    disabled = options->addAction("&Full Screen");
    disabled->setEnabled(false);
    shortcut = options->addAction("&Contents\tF1");
    sub = options->addMenu("&Rotate");
    sub->addAction("Ri&ght");

    iconMenu.Attach(&window);
    iconMenu.SetImageList(OneIcon());
    iconMenu.SetIconIndex("Music &Box...", 1);
    iconMenu.SetMenuBackgroundColor(kBack);
    iconMenu.SetInActiveMenuForeColor(kInk);
    iconMenu.SetActiveMenuForeColor(Qt::white);
  }
  ~MenuWindow() { options->hide(); }

  QImage Draw(QAction* selected = nullptr) {
    if (!options->isVisible()) options->popup(QPoint(50, 50));
    options->setActiveAction(selected);
    QCoreApplication::processEvents();
    return options->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QRect Item(QAction* action) const { return options->actionGeometry(action); }
};

}  // namespace

class TestIconMenu : public QObject {
  Q_OBJECT

 private slots:
  void bindingsFollowCaptionsWithoutRegardToCase();
  void captionChangesMoveBindings();
  void itemTexts_data();
  void itemTexts();
  void gradientBands_data();
  void gradientBands();
  void pictureTiles();
  void readableDefaults();
  void itemSizes();
  void highlightStyles_data();
  void highlightStyles();
  void iconsAndMarks();
  void captionChangeKeepsOrLosesIcon();
  void disabledTextIsEngraved();
  void disabledItemsReadDimmerOnADarkMenu();
  void shortcutTextInItsOwnColumn();
  void backgroundPictureRunsOnAcrossItems();
  void accessKeysRunTheirItems();
  void menusAddedLaterAreDrawnToo();
  void detachRestoresTheMenus();
};

void TestIconMenu::bindingsFollowCaptionsWithoutRegardToCase() {
  cIconMenu menu;
  menu.SetIconIndex("&New Game", 3);
  menu.SetIconIndex("Music &Box...", 4);
  menu.SetIconIndex("Best S&cores...", 7);
  QCOMPARE(menu.IconItemCount(), 3);
  QCOMPARE(menu.IconIndex("&NEW GAME"), 3);
  QCOMPARE(menu.IconIndex("music &box..."), 4);
  // The access-key marker is part of the caption.
  QCOMPARE(menu.IconIndex("New Game"), std::nullopt);
  QCOMPARE(menu.IconIndex("&Best Scores..."), std::nullopt);

  // Binding order, 1-based.
  QCOMPARE(menu.IconIndexForIndex(1), 3);
  QCOMPARE(menu.IconIndexForIndex(3), 7);
  QCOMPARE(menu.IconIndexForIndex(0), std::nullopt);
  QCOMPARE(menu.IconIndexForIndex(4), std::nullopt);

  // Rebinding replaces in place; index 0 removes, also on an unbound caption.
  menu.SetIconIndex("&new game", 9);
  QCOMPARE(menu.IconItemCount(), 3);
  QCOMPARE(menu.IconIndexForIndex(1), 9);
  menu.SetIconIndex("MUSIC &BOX...", 0);
  menu.SetIconIndex("Unbound", 0);
  QCOMPARE(menu.IconItemCount(), 2);
  QCOMPARE(menu.IconIndex("Music &Box..."), std::nullopt);
  QCOMPARE(menu.IconIndexForIndex(2), 7);

  menu.ClearIcons();
  QCOMPARE(menu.IconItemCount(), 0);
  QCOMPARE(menu.IconIndex("&New Game"), std::nullopt);
}

void TestIconMenu::captionChangesMoveBindings() {
  cIconMenu menu;
  menu.SetIconIndex("&New Game", 1);
  menu.SetIconIndex("&Contents", 2);
  menu.SetIconIndex("&Send Mail", 3);

  menu.IconItemCaptionChanged("&NEW game", "&Nowa gra");
  QCOMPARE(menu.IconIndex("&Nowa gra"), 1);
  QCOMPARE(menu.IconIndex("&New Game"), std::nullopt);
  QCOMPARE(menu.IconIndexForIndex(1), 1);  // keeps its place

  // Onto a caption that had a binding of its own: that one gives way.
  menu.IconItemCaptionChanged("&Contents", "&Send Mail");
  QCOMPARE(menu.IconItemCount(), 2);
  QCOMPARE(menu.IconIndex("&Send Mail"), 2);

  // An unbound old caption changes nothing.
  menu.IconItemCaptionChanged("&About...", "&Info...");
  QCOMPARE(menu.IconItemCount(), 2);
  QCOMPARE(menu.IconIndex("&Info..."), std::nullopt);
}

void TestIconMenu::itemTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shortcut");
  QTest::addColumn<QString>("key");
  QTest::newRow("plain") << "E&xit"
                         << "E&xit"
                         << ""
                         << "X";
  QTest::newRow("shortcut") << "&New Game\tCtrl+N"
                            << "&New Game"
                            << "Ctrl+N"
                            << "N";
  QTest::newRow("second tab stays") << "A&b\tx\ty"
                                    << "A&b"
                                    << "x\ty"
                                    << "B";
  QTest::newRow("first & counts") << "Ma&g&ic"
                                  << "Ma&g&ic"
                                  << ""
                                  << "G";
  QTest::newRow("& at the end") << "Trailing&"
                                << "Trailing&"
                                << ""
                                << "";
  QTest::newRow("no &") << "Skin2"
                        << "Skin2"
                        << ""
                        << "";
  QTest::newRow("& after tab") << "Hint\t&F"
                               << "Hint"
                               << "&F"
                               << "";
  QTest::newRow("cyrillic") << QString::fromUtf8("&новая игра") << QString::fromUtf8("&новая игра")
                            << "" << QString::fromUtf8("Н");
}

void TestIconMenu::itemTexts() {
  QFETCH(QString, text);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  QFETCH(QString, key);
  const ItemText split = SplitItemText(text);
  QCOMPARE(split.caption, caption);
  QCOMPARE(split.shortcut, shortcut);
  const QChar access = AccessKey(split.caption);
  QCOMPARE(access.isNull() ? QString() : QString(access), key);
}

void TestIconMenu::gradientBands_data() {
  QTest::addColumn<QRect>("rect");
  QTest::addColumn<bool>("vertical");
  QTest::addColumn<int>("count");
  QTest::addColumn<QRect>("first");
  QTest::addColumn<QRect>("last");
  QTest::addColumn<QColor>("lastColour");
  // Red to blue, walking from the right in bands 3 wide. The last band's colour belongs to
  // the right edge of the band before it, 6 from the left edge: 24 of 30 on the way to red.
  QTest::newRow("30 wide") << QRect(0, 0, 30, 10) << false << 10 << QRect(27, 0, 3, 10)
                           << QRect(0, 0, 3, 10) << QColor(204, 0, 51);
  QTest::newRow("clipped at the left") << QRect(100, 5, 31, 4) << false << 11 << QRect(128, 5, 3, 4)
                                       << QRect(100, 5, 1, 4) << QColor(222, 0, 33);
  QTest::newRow("wide bands") << QRect(0, 0, 1020, 2) << false << 255 << QRect(1016, 0, 4, 2)
                              << QRect(0, 0, 4, 2) << QColor(253, 0, 2);
  QTest::newRow("vertical") << QRect(5, 10, 8, 12) << true << 4 << QRect(5, 19, 8, 3)
                            << QRect(5, 10, 8, 3) << QColor(128, 0, 128);
  QTest::newRow("empty") << QRect(0, 0, 0, 10) << false << 0 << QRect() << QRect() << QColor();
}

void TestIconMenu::gradientBands() {
  QFETCH(QRect, rect);
  QFETCH(bool, vertical);
  QFETCH(int, count);
  QFETCH(QRect, first);
  QFETCH(QRect, last);
  QFETCH(QColor, lastColour);
  const QColor from(255, 0, 0), to(0, 0, 255);
  const std::vector<GradientBand> bands = GradientBands(rect, from, to, vertical);
  QCOMPARE(int(bands.size()), count);
  if (count == 0) return;
  QCOMPARE(bands.front().rect, first);
  QCOMPARE(bands.back().rect, last);
  QCOMPARE(bands.back().colour, lastColour);
  QCOMPARE(bands[0].colour, to);
  QCOMPARE(bands[1].colour, to);
  // The bands cover the rectangle once, and the colour only moves towards `from`.
  int covered = 0;
  for (size_t i = 0; i < bands.size(); ++i) {
    covered += vertical ? bands[i].rect.height() : bands[i].rect.width();
    if (i > 0) {
      QVERIFY(bands[i].colour.red() >= bands[i - 1].colour.red());
      QCOMPARE(vertical ? bands[i].rect.bottom() + 1 : bands[i].rect.right() + 1,
               vertical ? bands[i - 1].rect.top() : bands[i - 1].rect.left());
    }
  }
  QCOMPARE(covered, vertical ? rect.height() : rect.width());
}

void TestIconMenu::pictureTiles() {
  const QSize source(10, 8);
  const auto tiles = [&](const QRect& target, int yOffset) {
    QList<std::pair<QRect, QPoint>> out;
    for (const PictureTile& t : PictureTiles(target, source, yOffset))
      out.append({t.target, t.source});
    return out;
  };
  using Tiles = QList<std::pair<QRect, QPoint>>;

  // Whole copies, then the rest; later rows and columns start at 0.
  const Tiles grid = tiles(QRect(0, 0, 25, 20), 0);
  QCOMPARE(grid.size(), 9);
  QCOMPARE(grid.first(), std::pair(QRect(0, 0, 10, 8), QPoint(0, 0)));
  QCOMPARE(grid.last(), std::pair(QRect(20, 16, 5, 4), QPoint(0, 0)));

  // The first row starts at (top + offset) mod height, the first column at left mod width.
  QCOMPARE(tiles(QRect(3, 0, 10, 8), 13), (Tiles{{QRect(3, 0, 7, 3), QPoint(3, 5)},
                                                 {QRect(10, 0, 3, 3), QPoint(0, 5)},
                                                 {QRect(3, 3, 7, 5), QPoint(3, 0)},
                                                 {QRect(10, 3, 3, 5), QPoint(0, 0)}}));
  QCOMPARE(tiles(QRect(-3, -2, 2, 1), 0), (Tiles{{QRect(-3, -2, 2, 1), QPoint(7, 6)}}));

  // Drawing an item at its own origin with its top as offset is drawing it in place.
  const Tiles local = tiles(QRect(0, 0, 10, 22), 37);
  const Tiles placed = tiles(QRect(0, 37, 10, 22), 0);
  QCOMPARE(local.size(), placed.size());
  for (qsizetype i = 0; i < local.size(); ++i) {
    QCOMPARE(local[i].first.translated(0, 37), placed[i].first);
    QCOMPARE(local[i].second, placed[i].second);
  }

  QVERIFY(PictureTiles(QRect(0, 0, 5, 5), QSize(), 0).empty());
}

void TestIconMenu::readableDefaults() {
  cIconMenu menu;
  const QPalette system = SystemMenuPalette();
  QCOMPARE(menu.HighlightStyle(), ECPHighlightStyleStandard);
  QCOMPARE(menu.Font(), QApplication::font("QMenu"));
  QCOMPARE(menu.MenuBackgroundColor(), system.color(QPalette::Window));
  QCOMPARE(menu.InActiveMenuForeColor(), system.color(QPalette::WindowText));
  QCOMPARE(menu.ActiveMenuForeColor(), system.color(QPalette::HighlightedText));

  // A dark picture: its average colour becomes the background, the text turns light.
  QPixmap night(8, 8);
  night.fill(QColor(10, 12, 40));
  menu.SetBackgroundPicture(night);
  QCOMPARE(menu.MenuBackgroundColor(), QColor(10, 12, 40));
  QCOMPARE(menu.InActiveMenuForeColor(), QColor(Qt::white));
  // Colours that were set stay as they are.
  menu.SetInActiveMenuForeColor(QColor(255, 255, 0));
  menu.SetMenuBackgroundColor(QColor(1, 2, 3));
  QCOMPARE(menu.InActiveMenuForeColor(), QColor(255, 255, 0));
  QCOMPARE(menu.MenuBackgroundColor(), QColor(1, 2, 3));
  menu.SetMenuBackgroundColor(QColor());
  menu.SetBackgroundPicture(QPixmap());
  QCOMPARE(menu.MenuBackgroundColor(), system.color(QPalette::Window));

  QFont big("DejaVu Sans", 15);
  menu.SetFont(big);
  QCOMPARE(menu.Font(), big);
  menu.SetFont(std::nullopt);
  QCOMPARE(menu.Font(), QApplication::font("QMenu"));
}

void TestIconMenu::itemSizes() {
  MenuWindow w;
  w.Draw();
  const QFont font = w.iconMenu.Font();
  const int textHeight = std::max(QFontMetrics(font).height() + 2, 16 - 1);
  QCOMPARE(w.Item(w.plain).height(), textHeight + 6);
  QCOMPARE(w.Item(w.separator).height(), 8);  // the separator
  // Caption column + 30, shortcut column + 8, and room for the submenu arrow.
  const cMenuStyle::Columns columns = cMenuStyle::MeasureColumns(*w.options, font);
  QVERIFY(columns.shortcut > 0);
  QCOMPARE(w.Item(w.plain).width(), columns.caption + 30 + columns.shortcut + 8 + 12);

  // A bigger font makes bigger items.
  w.options->hide();
  QFont bigger = font;
  if (font.pointSizeF() > 0)
    bigger.setPointSizeF(font.pointSizeF() * 2);
  else
    bigger.setPixelSize(font.pixelSize() * 2);
  w.iconMenu.SetFont(bigger);
  w.Draw();
  QVERIFY(w.Item(w.plain).height() > textHeight + 6);
}

void TestIconMenu::highlightStyles_data() {
  QTest::addColumn<int>("style");
  QTest::newRow("standard") << int(ECPHighlightStyleStandard);
  QTest::newRow("gradient") << int(ECPHighlightStyleGradient);
  QTest::newRow("button") << int(ECPHighlightStyleButton);
}

void TestIconMenu::highlightStyles() {
  QFETCH(int, style);
  MenuWindow w;
  w.iconMenu.SetHighlightStyle(ECPHighlightStyleConstants(style));
  const QImage image = w.Draw(w.plain);
  const QPalette system = SystemMenuPalette();
  const QRgb highlight = system.color(QPalette::Highlight).rgb() & 0xffffff;
  const QRgb back = kBack.rgb() & 0xffffff;
  const QRect r = w.Item(w.plain);
  const int mid = r.center().y();
  const int left = r.left() + 2, right = r.right() - 1;

  QCOMPARE(At(image, left, r.top()), back);  // the gap row above every item
  switch (style) {
    case ECPHighlightStyleStandard:
      QCOMPARE(At(image, left, mid), highlight);
      QCOMPARE(At(image, right, mid), highlight);
      break;
    case ECPHighlightStyleGradient: {
      QCOMPARE(At(image, left, mid), highlight);
      // Fades out to the background at the right edge.
      QCOMPARE(At(image, right, mid), back);
      const QColor between = image.pixelColor((left + right) / 2, mid);
      QVERIFY(between.rgb() != highlight && between.rgb() != back);
      break;
    }
    case ECPHighlightStyleButton:
      // No fill, a raised frame 2 pixels in from the sides.
      QCOMPARE(At(image, left + 3, mid), back);
      QCOMPARE(At(image, r.left() + 2, mid), system.color(QPalette::Light).rgb() & 0xffffff);
      QCOMPARE(At(image, r.right() - 2, mid), system.color(QPalette::Dark).rgb() & 0xffffff);
      break;
  }
  // Unselected items keep the plain background.
  const QRect other = w.Item(w.shortcut);
  QCOMPARE(At(image, other.right() - 1, other.center().y()), back);
}

void TestIconMenu::iconsAndMarks() {
  MenuWindow w;
  w.iconMenu.SetHighlightStyle(ECPHighlightStyleGradient);
  const QImage image = w.Draw(w.icon);
  const QPalette system = SystemMenuPalette();
  const QRgb light = system.color(QPalette::Light).rgb() & 0xffffff;

  // Selected icon item: the icon in the middle of its square, a raised edge around it,
  // and the highlight starting after the icon column.
  const QRect icon = w.Item(w.icon);
  const int h = icon.height();
  QCOMPARE(At(image, icon.left() + h / 2, icon.top() + h / 2), kIcon.rgb() & 0xffffff);
  QCOMPARE(At(image, icon.left() + 1, icon.top() + h / 2), light);
  // (The gradient's leftmost bands are within a few percent of the highlight colour.)
  QVERIFY(Near(At(image, icon.left() + h + 1, icon.top() + h / 2),
               system.color(QPalette::Highlight).rgb(), 20));

  // Checked item without icon: a dotted square with a sunken edge and a check mark.
  const QRect checked = w.Item(w.checked);
  const int top = checked.top() + 1;  // the square starts below the gap row
  QCOMPARE(At(image, checked.left() + 1, top + 4), system.color(QPalette::Dark).rgb() & 0xffffff);
  const QRgb dotA = At(image, checked.left() + 3, top + 3);
  const QRgb dotB = At(image, checked.left() + 4, top + 3);
  QVERIFY(dotA != dotB);
  QVERIFY(dotA == light || dotB == light);
  int ink = 0;
  for (int y = top; y < checked.bottom(); ++y)
    for (int x = checked.left() + 1; x < checked.left() + h; ++x)
      ink += qGray(image.pixel(x, y)) < 80;
  QVERIFY2(ink >= 8, "the check mark is drawn");

  // Radio item: a bullet in the middle.
  const QRect radio = w.Item(w.radio);
  QCOMPARE(At(image, radio.left() + 1 + (h - 1) / 2, radio.top() + 1 + (h - 1) / 2), 0u);

  // A plain item has no icon column.
  const QRect plain = w.Item(w.plain);
  QCOMPARE(At(image, plain.left() + h / 2, plain.top() + h / 2), kBack.rgb() & 0xffffff);
}

void TestIconMenu::captionChangeKeepsOrLosesIcon() {
  MenuWindow w;
  const auto hasIcon = [&] {
    const QImage image = w.Draw();
    const QRect r = w.Item(w.icon);
    return At(image, r.left() + r.height() / 2, r.top() + r.height() / 2) ==
           (kIcon.rgb() & 0xffffff);
  };
  QVERIFY(hasIcon());
  w.iconMenu.IconItemCaptionChanged(w.icon->text(), "&Jukebox...");
  w.icon->setText("&Jukebox...");
  QVERIFY(hasIcon());
  w.icon->setText("&Radio...");
  QVERIFY(!hasIcon());
}

void TestIconMenu::disabledTextIsEngraved() {
  MenuWindow w;
  const QImage image = w.Draw();
  const QPalette system = SystemMenuPalette();
  const QRgb light = system.color(QPalette::Light).rgb() & 0xffffff;
  const QRgb shadow = system.color(QPalette::Dark).rgb() & 0xffffff;
  const QRect r = w.Item(w.disabled);
  int lights = 0, shadows = 0, inks = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left() + r.height(); x < r.right(); ++x) {
      const QRgb p = At(image, x, y);
      lights += p == light;
      shadows += p == shadow;
      inks += p == 0;
    }
  // The shadow text covers most of the light one.
  QVERIFY(lights >= 3);
  QVERIFY(shadows > 10);
  QCOMPARE(inks, 0);
}

// On a dark menu the engraved look (a light copy under dark text) reads heavier than the
// enabled items; a disabled item must read clearly dimmer than an enabled one there, and
// still be seen.
void TestIconMenu::disabledItemsReadDimmerOnADarkMenu() {
  const QColor night(18, 21, 44);
  for (const bool picture : {false, true}) {
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu("&Options");
    QAction* enabled = menu->addAction("&Left Turn");
    QAction* disabled = menu->addAction("&Left Turn");
    disabled->setEnabled(false);
    QAction* checked = menu->addAction("&Right Turn");
    checked->setCheckable(true);
    checked->setChecked(true);
    checked->setEnabled(false);
    cIconMenu iconMenu;
    iconMenu.Attach(&window);
    if (picture) {
      QPixmap plain(8, 8);
      plain.fill(night);
      iconMenu.SetBackgroundPicture(plain);
    } else {
      iconMenu.SetMenuBackgroundColor(night);
    }
    menu->popup(QPoint(50, 50));
    QCoreApplication::processEvents();
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    menu->hide();

    const int ground = qGray(night.rgb());
    // Mean brightness above the background over the pixels the text touches.
    const auto ink = [&](QAction* action) {
      const QRect r = menu->actionGeometry(action);
      double sum = 0;
      int count = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) {
          const int d = std::abs(qGray(image.pixel(x, y)) - ground);
          if (d > 6) {
            sum += d;
            ++count;
          }
        }
      return count ? sum / count : 0.0;
    };
    const double on = ink(enabled), off = ink(disabled), mark = ink(checked);
    QVERIFY2(off < on * 0.7, qPrintable(QString("enabled %1, disabled %2").arg(on).arg(off)));
    QVERIFY2(off > 20, qPrintable(QString("disabled text is lost: %1").arg(off)));
    QVERIFY2(mark < on * 0.8, qPrintable(QString("disabled mark %1").arg(mark)));
  }
}

void TestIconMenu::shortcutTextInItsOwnColumn() {
  MenuWindow w;
  const QImage image = w.Draw();
  const QRect r = w.Item(w.shortcut);
  const QFontMetrics metrics(w.iconMenu.Font());
  const int textLeft = r.left() + r.height() + 2;
  const int captionEnd = textLeft + metrics.horizontalAdvance("Contents") + 1;
  const int shortcutLeft =
      textLeft + cMenuStyle::MeasureColumns(*w.options, w.iconMenu.Font()).caption + 8;
  const auto inkIn = [&](int from, int to) {
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = from; x < to; ++x) ink += qGray(image.pixel(x, y)) < 100;
    return ink;
  };
  QVERIFY(inkIn(textLeft, captionEnd) > 0);
  QCOMPARE(inkIn(captionEnd + 1, shortcutLeft - 1), 0);
  QVERIFY(inkIn(shortcutLeft - 1, shortcutLeft + metrics.horizontalAdvance("F1") + 1) > 0);
}

void TestIconMenu::backgroundPictureRunsOnAcrossItems() {
  // Every pixel of the picture differs, so any seam or restart would show.
  QImage picture(7, 13, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(30 * x, 18 * y, 90));
  MenuWindow w;
  w.iconMenu.SetBackgroundPicture(QPixmap::fromImage(picture));
  const QImage image = w.Draw();
  // Down the right side of two adjacent items and the separator below them, whose line
  // stops short of the edge.
  const int top = w.Item(w.checked).top();
  const int bottom = w.Item(w.separator).bottom();
  for (const int x : {w.Item(w.plain).right() - 1, w.Item(w.plain).right() - 5})
    for (int y = top; y <= bottom; ++y)
      QCOMPARE(At(image, x, y), picture.pixel(x % 7, y % 13) & 0xffffff);
}

void TestIconMenu::accessKeysRunTheirItems() {
  MenuWindow w;
  QAction* magic = w.options->addAction("&Magic");
  QAction* second = w.options->addAction("&Hidden clash");
  QSignalSpy hint(w.plain, &QAction::triggered);
  QSignalSpy clash(second, &QAction::triggered);
  QSignalSpy magicRuns(magic, &QAction::triggered);
  QSignalSpy fullScreen(w.disabled, &QAction::triggered);

  w.Draw();
  QTest::keyClick(w.options, Qt::Key_H);  // "&Hint" comes before "&Hidden clash"
  QCOMPARE(hint.count(), 1);
  QCOMPARE(clash.count(), 0);
  QVERIFY(!w.options->isVisible());

  w.Draw();
  QTest::keyClick(w.options, Qt::Key_M, Qt::ShiftModifier);
  QCOMPARE(magicRuns.count(), 1);

  // A disabled item does not run; the menu stays open.
  w.Draw();
  QTest::keyClick(w.options, Qt::Key_F);
  QCOMPARE(fullScreen.count(), 0);
  QVERIFY(w.options->isVisible());

  // A submenu's key opens it.
  QTest::keyClick(w.options, Qt::Key_R);
  QVERIFY(w.sub->isVisible());
  w.sub->hide();
}

void TestIconMenu::menusAddedLaterAreDrawnToo() {
  MenuWindow w;
  QStyle* ours = w.options->style();
  QVERIFY(ours != QApplication::style());
  QCOMPARE(w.sub->style(), ours);

  QMenu* help = w.window.menuBar()->addMenu("&Help");
  QMenu* games = help->addMenu("&Our Games");
  auto* loose = new QMenu("&Loose", &w.window);  // its own menu, not in the bar
  QMenu* later = new QMenu("&Later");
  games->addMenu(later);  // added to a menu, no parent of ours
  QCoreApplication::processEvents();
  QCOMPARE(help->style(), ours);
  QCOMPARE(games->style(), ours);
  QCOMPARE(loose->style(), ours);
  QCOMPARE(later->style(), ours);
  delete later;  // a prepared menu may go away at any time
  w.Draw();
}

void TestIconMenu::detachRestoresTheMenus() {
  auto window = std::make_unique<MenuWindow>();
  QStyle* ours = window->options->style();
  window->iconMenu.Detach();
  QCOMPARE(window->options->style(), QApplication::style());
  QCOMPARE(window->sub->style(), QApplication::style());
  QVERIFY(!window->iconMenu.AttachedWindow());

  // Attaching again; then the window goes away first.
  auto* iconMenu = new cIconMenu;
  iconMenu->Attach(&window->window);
  QVERIFY(window->options->style() != QApplication::style());
  QVERIFY(window->options->style() != ours);
  QMainWindow* gone = new QMainWindow;
  gone->menuBar()->addMenu("&Game")->addAction("&New Game");
  iconMenu->Attach(gone);
  QCOMPARE(window->options->style(), QApplication::style());  // attaching detached first
  delete gone;
  QVERIFY(!iconMenu->AttachedWindow());
  iconMenu->Attach(&window->window);
  QCOMPARE(iconMenu->AttachedWindow(), static_cast<QWidget*>(&window->window));
  window->Draw(window->plain);
  delete iconMenu;  // detaches on the way out
  QCOMPARE(window->options->style(), QApplication::style());
}

QTEST_MAIN(TestIconMenu)
#include "tst_iconmenu.moc"
