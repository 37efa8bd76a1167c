// Window pictures: main window background, pause and game-over pictures,
// splash, About, full-screen backdrop and the application icon.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

namespace genpics {

// Twips per pixel: 15 at 96 dots per inch, 12 at 120.
constexpr double kTwipsPerPixel96 = 15.0;
constexpr double kTwipsPerPixel120 = 12.0;

// Pixel size of a window area given in twips; partial pixels round up so the
// picture always covers the area.
QSize pixelSize(double widthTwips, double heightTwips, double twipsPerPixel);

// `wellFrame`: the visible well's sunken border in twips; the picture's rim
// hugs it, so no other colour shows between the two.
QImage drawBackground(double twipsPerPixel, const QRectF& wellFrame);
// The pause picture covers the well's cells: `cellsTwips` is their size.
QImage drawPaused(double twipsPerPixel, const QSizeF& cellsTwips);
// A seamless tile for the menus, dark as the window, with nothing in it that
// could read as an edge; `zoom` 2 for high-density screens.
QImage drawMenuTexture(int zoom);
QImage drawGameOver(double twipsPerPixel);
QImage drawSplash(double twipsPerPixel);
QImage drawAbout(double twipsPerPixel);
QImage drawFullScreen(QSize size);
QImage drawAppIcon(int size);

// Designed sizes in twips.
inline constexpr double kBackgroundTwips[2] = {6015, 7065};
inline constexpr double kGameOverTwips[2] = {2775, 615};
inline constexpr double kSplashTwips[2] = {5550, 2400};
inline constexpr double kAboutTwips[2] = {6075, 3975};
// The backdrop picture is stretched over the screen's width; drawn at three
// times its 9600 x 4050 twips control so it stays sharp when stretched.
inline constexpr int kFullScreenSize[2] = {1920, 810};

}  // namespace genpics
