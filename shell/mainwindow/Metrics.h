#pragma once
// The two layouts: everything is designed in twips, 15 to a pixel at 96 dots
// per inch and 12 at 120; the player's window size (100, 150 or 200 per cent)
// enlarges every place, size and face.
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cmath>

namespace ostak {

struct Metrics {
  int dpi = 96;
  int cellSize = 25;
  int boardWidth = 255;
  int boardHeight = 455;
  QString prefix;  // picture file prefix: "l" at large fonts
  // Device pixels per pixel: 2 on a desktop scaled to 200 %, where the layout
  // is the 96 one drawn twice as large.
  int pixelRatio = 1;
  int zoom = 100;  // the window size, per cent

  bool Supported() const { return dpi == 96 || dpi == 120; }
  bool Large() const { return dpi == 120; }
  int TwipsPerPixel() const { return Large() ? 12 : 15; }
  double Scale() const { return zoom / 100.0; }
  int Px(int twips) const {
    return static_cast<int>(std::lround(twips * Scale() / TwipsPerPixel()));
  }
  QPoint Pos(int x, int y) const { return {Px(x), Px(y)}; }
  QSize Size(int w, int h) const { return {Px(w), Px(h)}; }
  QRect Rect(int x, int y, int w, int h) const { return {Pos(x, y), Size(w, h)}; }

  // The file to read for a picture: on a 2x screen or in an enlarged window
  // its "@2x" twin, drawn for twice the pixels, when there is one (Qt reads
  // the ratio from the name).
  QString PictureFile(const QString& path) const {
    if (pixelRatio < 2 && zoom <= 100) return path;
    const int dot = static_cast<int>(path.lastIndexOf(QLatin1Char('.')));
    const QString sharp = dot < 0 ? path + QStringLiteral("@2x")
                                  : path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
    return QFileInfo::exists(sharp) ? sharp : path;
  }

  // The fixed constants of each resolution; other values keep the small ones
  // so that nothing is ever sized from garbage before the program ends.
  // Window sizes other than 150 and 200 per cent are the designed 100.
  static Metrics For(int dpi, int pixelRatio = 1, int zoom = 100) {
    Metrics m;
    m.dpi = dpi;
    m.pixelRatio = pixelRatio > 1 ? pixelRatio : 1;
    m.zoom = IsWindowSize(zoom) ? zoom : 100;
    if (dpi == 120) {
      m.cellSize = 31;
      m.boardWidth = 316;
      m.boardHeight = 564;
      m.prefix = QStringLiteral("l");
    }
    // Whole pixels a cell, so that neighbours join without a seam; the board
    // keeps its designed margin round the cells.
    m.cellSize = m.cellSize * m.zoom / 100;
    m.boardWidth = static_cast<int>(std::lround(m.boardWidth * m.Scale()));
    m.boardHeight = static_cast<int>(std::lround(m.boardHeight * m.Scale()));
    return m;
  }
  static bool IsWindowSize(int percent) {
    return percent == 100 || percent == 150 || percent == 200;
  }
};

}  // namespace ostak
