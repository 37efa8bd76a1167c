#pragma once
// The two layouts: everything is designed in twips, 15 to a pixel at 96 dots
// per inch and 12 at 120.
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

  bool Supported() const { return dpi == 96 || dpi == 120; }
  bool Large() const { return dpi == 120; }
  int TwipsPerPixel() const { return Large() ? 12 : 15; }
  int Px(int twips) const {
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel()));
  }
  QPoint Pos(int x, int y) const { return {Px(x), Px(y)}; }
  QSize Size(int w, int h) const { return {Px(w), Px(h)}; }
  QRect Rect(int x, int y, int w, int h) const { return {Pos(x, y), Size(w, h)}; }

  // The fixed constants of each resolution; other values keep the small ones
  // so that nothing is ever sized from garbage before the program ends.
  static Metrics For(int dpi) {
    Metrics m;
    m.dpi = dpi;
    if (dpi == 120) {
      m.cellSize = 31;
      m.boardWidth = 316;
      m.boardHeight = 564;
      m.prefix = QStringLiteral("l");
    }
    return m;
  }
};

}  // namespace ostak
