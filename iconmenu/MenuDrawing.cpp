/*
 * Gradient bands and picture tiles are computed as plain lists of rectangles, and DrawGradient and
 * TilePicture only fill what those lists give. The remaining helpers work on single values:
 * splitting item text, finding the access key, choosing a readable text colour and drawing a
 * one-pixel frame.
 */
#include "iconmenu/MenuDrawing.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Blends from `to` towards `from`: share 0 gives `to`, share 1 gives `from`. For example, to 0,
// from 255 and share 0.5 give 127.5, which rounds to 128.
int Mix(int to, int from, double share) { return int(std::lround(to + (from - to) * share)); }

// a mod m for any sign of a, m > 0
int Wrap(int a, int m) {
  // The C++ remainder keeps the sign of `a`. For example, -5 % 16 is -5, and adding m gives 11.
  const int r = a % m;
  return r < 0 ? r + m : r;
}

// Relative luminance, 0 (black) to 1 (white), of an sRGB colour.
double Luminance(const QColor& colour) {
  const auto linear = [](double c) {
    // Each channel is linearised before the weighted sum, so mid greys count darker than their raw
    // value.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The ratio runs from 1 (same luminance) to 21 (black on white: 1.05 / 0.05). The 0.05 keeps it
  // finite for black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

std::vector<GradientBand> GradientBands(const QRect& rect, const QColor& from, const QColor& to,
                                        bool vertical) {
  std::vector<GradientBand> bands;
  const int size = vertical ? rect.height() : rect.width();
  if (size <= 0) return bands;
  // Narrow rects use 3-pixel bands. Wide ones get about 255 bands. For example, a size of 1000
  // gives step 3, and a size of 2000 gives step 7.
  const int step = std::max(3, size / 255);
  const int nearEdge = vertical ? rect.top() : rect.left();
  QColor colour = to;
  // Trace for size 7, step 3: bands [4,7) and [1,4) take `to`, and [0,1) takes the share-3/7
  // blend. The colour computed after the last band goes unused.
  for (int pos = size; pos >= 0; pos -= step) {
    const int end = nearEdge + pos;
    // Clipping at the near edge shortens the last band instead of letting it leave the rect.
    const int start = std::max(nearEdge, end - step);
    if (start < end) {
      const QRect band = vertical ? QRect(rect.left(), start, rect.width(), end - start)
                                  : QRect(start, rect.top(), end - start, rect.height());
      bands.push_back({band, colour});
    }
    // Share is measured at this band's inner edge, and the colour is used for the next band.
    const double share = double(size - pos) / size;
    colour = QColor(Mix(to.red(), from.red(), share), Mix(to.green(), from.green(), share),
                    Mix(to.blue(), from.blue(), share));
  }
  return bands;
}

void DrawGradient(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to,
                  bool vertical) {
  for (const GradientBand& band : GradientBands(rect, from, to, vertical))
    painter.fillRect(band.rect, band.colour);
}

std::vector<PictureTile> PictureTiles(const QRect& target, const QSize& source, int yOffset) {
  std::vector<PictureTile> tiles;
  if (source.isEmpty() || target.isEmpty()) return tiles;
  const int right = target.left() + target.width();
  const int bottom = target.top() + target.height();
  // Source height 16, top 20 and offset 0 give sourceY 4. The first row is then 12 pixels high,
  // and later rows are full 16-pixel copies from row 0.
  int sourceY = Wrap(target.top() + yOffset, source.height());
  for (int y = target.top(); y < bottom;) {
    // The row is cut both by what remains of the source and by what remains of the target.
    const int rowHeight = std::min(source.height() - sourceY, bottom - y);
    int sourceX = Wrap(target.left(), source.width());
    for (int x = target.left(); x < right;) {
      const int columnWidth = std::min(source.width() - sourceX, right - x);
      tiles.push_back({QRect(x, y, columnWidth, rowHeight), QPoint(sourceX, sourceY)});
      x += columnWidth;
      sourceX = 0;
    }
    y += rowHeight;
    sourceY = 0;
  }
  return tiles;
}

void TilePicture(QPainter& painter, const QRect& target, const QPixmap& source, int yOffset) {
  // Tiles are laid out in device-independent pixels. The source rectangle is then scaled by the
  // pixel ratio, so with ratio 2 a 10×10 tile at (3,4) reads 20×20 at (6,8).
  const QSize size = source.deviceIndependentSize().toSize();
  const qreal ratio = source.devicePixelRatio();
  for (const PictureTile& tile : PictureTiles(target, size, yOffset)) {
    const QRectF from(tile.source.x() * ratio, tile.source.y() * ratio, tile.target.width() * ratio,
                      tile.target.height() * ratio);
    painter.drawPixmap(QRectF(tile.target), source, from);
  }
}

ItemText SplitItemText(const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  if (tab < 0) return {text, QString()};
  // Only the first Tab splits the text; any later Tabs stay in the shortcut.
  return {text.left(tab), text.mid(tab + 1)};
}

QChar AccessKey(const QString& caption) {
  const qsizetype amp = caption.indexOf(QLatin1Char('&'));
  // Only the first "&" counts, so "A&&B" gives "&".
  if (amp < 0 || amp + 1 >= caption.size()) return QChar();
  return caption.at(amp + 1).toUpper();
}

QColor ReadableOn(const QColor& background, const QColor& preferred) {
  // Contrast of 4.5:1 is what small text needs to read easily.
  if (Contrast(background, preferred) >= 4.5) return preferred;
  const QColor black(Qt::black), white(Qt::white);
  // On a tie, black is chosen.
  return Contrast(background, black) >= Contrast(background, white) ? black : white;
}

void DrawEdge(QPainter& painter, const QRect& rect, bool raised, const QColor& light,
              const QColor& shadow) {
  // Smaller rects have no inner area and are left alone.
  if (rect.width() < 2 || rect.height() < 2) return;
  const QColor& topLeft = raised ? light : shadow;
  const QColor& bottomRight = raised ? shadow : light;
  const int l = rect.left(), t = rect.top();
  const int r = l + rect.width() - 1, b = t + rect.height() - 1;
  // The top row and left column stop one pixel short, so the top-right and bottom-left corners
  // take the bottom-right colour.
  painter.fillRect(QRect(l, t, r - l, 1), topLeft);
  painter.fillRect(QRect(l, t, 1, b - t), topLeft);
  painter.fillRect(QRect(l, b, r - l + 1, 1), bottomRight);
  painter.fillRect(QRect(r, t, 1, b - t), bottomRight);
}
