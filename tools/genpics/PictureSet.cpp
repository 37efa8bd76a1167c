#include "tools/genpics/PictureSet.h"

#include "tools/genpics/Blocks.h"
#include "tools/genpics/Scenes.h"

#include <cmath>
#include <functional>
#include <memory>

namespace genpics {

namespace {

struct Resolution {
  QString prefix;
  double twipsPerPixel;
  int cellSize;
  QSize board;  // the visible well, border included, in pixels
};

// A block cell is 375 twips: 25 pixels at 96 dots per inch, 31 at 120.
const Resolution kResolutions[] = {{QString(), kTwipsPerPixel96, 25, {255, 455}},
                                   {QStringLiteral("l"), kTwipsPerPixel120, 31, {316, 564}}};

// A desktop scaled to 200 % plays the 96 layout with twice the pixels: its
// pictures get "@2x" twins, which Qt reads at the right size.
struct Density {
  QString suffix;
  int zoom;
};
const Density kDensities[] = {{QString(), 1}, {QStringLiteral("@2x"), 2}};

const char* const kSkinFolders[kSkinCount] = {"default", "skin2", "skin3", "skin4", "skin5"};

constexpr int kBorder = 2;       // the well's sunken border, pixels
constexpr int kWellTwips = 120;  // the well's place in the window, each way

// The well's border hugs its 10 x 18 cells inside the board; what the board
// has over lies outside it, split evenly (the odd pixel right and below).
QRectF wellFrameTwips(const Resolution& res) {
  const QSize frame(10 * res.cellSize + 2 * kBorder, 18 * res.cellSize + 2 * kBorder);
  const double at = std::round(kWellTwips / res.twipsPerPixel);
  const double left = at + (res.board.width() - frame.width()) / 2;
  const double top = at + (res.board.height() - frame.height()) / 2;
  const double t = res.twipsPerPixel;
  return QRectF(left * t, top * t, frame.width() * t, frame.height() * t);
}

}  // namespace

std::vector<PictureFile> allPictures() {
  std::vector<PictureFile> files;
  for (const Resolution& res : kResolutions) {
    for (const Density& density : kDensities) {
      // the large layout on a 2x screen is rare enough to be upscaled
      if (density.zoom > 1 && !res.prefix.isEmpty()) {
        continue;
      }
      const double tpp = res.twipsPerPixel / density.zoom;
      const int zoom = density.zoom;
      const QString& x2 = density.suffix;
      for (int skin = 1; skin <= kSkinCount; ++skin) {
        for (int colour = 1; colour <= kBlockColours; ++colour) {
          files.push_back({QStringLiteral("pics/skins/%1/%2%3%4.jpg")
                               .arg(QLatin1String(kSkinFolders[skin - 1]), res.prefix)
                               .arg(colour)
                               .arg(x2),
                           [skin, colour, size = res.cellSize, zoom] {
                             return skinBlock(skin, colour, size, zoom);
                           }});
        }
      }
      // the magic pictures come from one drawing per resolution, cut into files
      auto magic = std::make_shared<std::vector<NamedImage>>();
      const int cell = res.cellSize;
      const auto magicAt = [magic, cell, zoom](std::size_t i) {
        if (magic->empty()) {
          *magic = magicPictures(cell, zoom);
        }
        return magic->at(i).image;
      };
      const std::vector<QString>& names = magicNames();
      for (std::size_t i = 0; i < names.size(); ++i) {
        files.push_back(
            {QStringLiteral("pics/skins/magic/%1%2%3.jpg").arg(res.prefix, names[i], x2),
             [magicAt, i] { return magicAt(i); }});
      }
      const QRectF frame = wellFrameTwips(res);
      const QSizeF cells(10 * res.cellSize * res.twipsPerPixel,
                         18 * res.cellSize * res.twipsPerPixel);
      const auto add = [&](const char* name, std::function<QImage()> draw) {
        files.push_back({QStringLiteral("pics/%1%2%3.jpg").arg(res.prefix, QLatin1String(name), x2),
                         std::move(draw)});
      };
      add("background", [tpp, frame] { return drawBackground(tpp, frame); });
      add("paused", [tpp, cells] { return drawPaused(tpp, cells); });
      add("gameover", [tpp] { return drawGameOver(tpp); });
      add("splash", [tpp] { return drawSplash(tpp); });
      add("about", [tpp] { return drawAbout(tpp); });
    }
  }
  // the menus tile one texture at every resolution
  for (const Density& density : kDensities) {
    files.push_back({QStringLiteral("pics/menu%1.jpg").arg(density.suffix),
                     [zoom = density.zoom] { return drawMenuTexture(zoom); }});
  }
  // the backdrop is drawn to the screen's size from one picture, which
  // keeps its shape: wide enough for a full-HD screen at full width
  files.push_back({QStringLiteral("pics/fullscreen.jpg"),
                   [] { return drawFullScreen(QSize(kFullScreenSize[0], kFullScreenSize[1])); }});
  files.push_back({QStringLiteral("pics/ostakpro.png"), [] { return drawAppIcon(256); }});
  // the desktop's icon theme, each size drawn at that size rather than scaled
  for (int size : kThemeIconSizes) {
    files.push_back({QStringLiteral("icons/hicolor/%1x%1/apps/ostakpro.png").arg(size),
                     [size] { return drawAppIcon(size); }});
  }
  return files;
}

}  // namespace genpics
