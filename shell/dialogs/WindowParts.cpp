/*
 * Converts designed twips to pixels scaled by one file-wide window scale, which also scales fonts,
 * the selected style metrics and the choice of sharper pictures. Only what is laid out after
 * SetWindowScale follows a new scale. Screen helpers decide whether the program may move windows
 * and what room a screen leaves. Labels are made transparent and can be shrunk to fit a width.
 */
#include "shell/dialogs/WindowParts.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ostak::windows {

namespace {
// SetWindowScale keeps this positive: zero or negative input falls back to 1.
double windowScale = 1.0;

class ScaledStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
      case PM_ScrollBarExtent:
      case PM_SmallIconSize:
      case PM_ButtonIconSize:
      case PM_MessageBoxIconSize:
      case PM_CheckBoxLabelSpacing:
      // Only these metrics grow, each rounded to the nearest pixel: a base of 13 at scale 1.5
      // gives 19.5, which becomes 20.
      case PM_RadioButtonLabelSpacing: return int(std::lround(base * windowScale));
      default: return base;
    }
  }
};
}  // namespace

void UseScaledStyle() {
  // The check keeps a repeated call from installing a second style.
  if (!dynamic_cast<ScaledStyle*>(QApplication::style())) QApplication::setStyle(new ScaledStyle);
}

void SetWindowScale(double scale) { windowScale = scale > 0 ? scale : 1.0; }
double WindowScale() { return windowScale; }

// Any other value, such as 96, 144 or 0, gets the small layout's 15.
int TwipsPerPixel(int screenDpi) { return screenDpi == 120 ? 12 : 15; }

int TwipsToPixels(int twips, int screenDpi) {
  // Scaling comes before the division: 6075 twips at 96 dpi give 405 pixels, and at 120 dpi 506.25
  // rounds to 506.
  return int(std::lround(double(twips) * windowScale / TwipsPerPixel(screenDpi)));
}

QRect TwipsRect(int x, int y, int width, int height, int screenDpi) {
  return {TwipsToPixels(x, screenDpi), TwipsToPixels(y, screenDpi), TwipsToPixels(width, screenDpi),
          TwipsToPixels(height, screenDpi)};
}

int DesktopDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? int(std::lround(screen->logicalDotsPerInchX())) : 96;
}

bool ProgramPlacesWindows() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void PlaceWindow(QWidget& window, const QPoint& topLeft) {
  if (ProgramPlacesWindows()) window.move(topLeft);
}

QRect FreeArea(const QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, a 65536-pixel square leaves sizes effectively unbounded.
  if (!screen) return QRect(0, 0, 1 << 16, 1 << 16);
  QRect area = screen->availableGeometry();
  constexpr int kTopBar = 40, kBottomPanel = 48;
  // Room for panels is taken off only where the available area equals the whole screen, a sign
  // that the compositor reported no panels.
  if (!ProgramPlacesWindows() && area == screen->geometry())
    area.adjust(0, kTopBar, 0, -kBottomPanel);
  return area;
}

QSize SizeWithinScreen(QSize wanted, const QWidget* near) {
  const QRect area = FreeArea(near ? near->screen() : nullptr);
  // The margins come off first: a 1920 by 1080 area leaves 1908 by 1036 for the window's inside.
  const QSize room = area.size().shrunkBy(kUsualFrame);
  return wanted.boundedTo(room);
}

QString PictureForScreen(const QString& path) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if ((!screen || screen->devicePixelRatio() < 2) && windowScale <= 1.0) return path;
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const QString sharp = dot < 0 ? path + QStringLiteral("@2x")
                                : path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
  return QFileInfo::exists(sharp) ? sharp : path;
}

namespace {
QFont Face(const QStringList& families, double points, bool bold) {
  QFont f;
  f.setFamilies(families);
  // Sizes follow the window scale: 9.75 points at scale 2 become 19.5.
  f.setPointSizeF(points * windowScale);
  f.setBold(bold);
  return f;
}
}  // namespace

QFont ArialFont(double points, bool bold) {
  return Face({"Arial", "Liberation Sans", "DejaVu Sans"}, points, bold);
}

QFont TimesFont(double points, bool bold) {
  return Face({"Times New Roman", "Liberation Serif", "DejaVu Serif"}, points, bold);
}

QFont ComicFont(double points, bool bold) {
  // Comic Neue is drawn after it and free; the setup installs it.
  return Face({"Comic Sans MS", "Comic Neue", "DejaVu Sans"}, points, bold);
}

QFont DialogFont(double points, bool bold) {
  return Face({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}, points, bold);
}

void FitLabelWidth(QLabel* label, int maxWidth) {
  label->adjustSize();
  QFont font = label->font();
  // A stand-in face may run wider than the designed one: step the size down
  // until the text fits where the design put it.
  while (label->width() > maxWidth && font.pointSizeF() > 6) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
    label->adjustSize();
  }
}

QLabel* MakeLabel(QWidget* parent, const char* objectName, const QString& text, const QFont& font,
                  QColor color, Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setFont(font);
  label->setAlignment(alignment);
  label->setAutoFillBackground(false);
  label->setAttribute(Qt::WA_TranslucentBackground);
  // The colour goes into the WindowText role, the one the label draws its text with.
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
  return label;
}

}  // namespace ostak::windows
