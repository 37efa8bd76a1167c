/*
 * Draws the window pictures (background, pause, game over, splash, About), the menu tile, the
 * full-screen backdrop and the application icon. The window pictures are laid out in twips:
 * TwipsSheet builds an image of pixelSize(w, h, tpp) pixels and scales the painter, so every
 * coordinate below stays in twips at each resolution. The helpers in the anonymous namespace paint
 * onto a painter already set up this way and save and restore any pen, brush or opacity they
 * change. drawMenuTexture, drawFullScreen and drawAppIcon work in pixels instead. Fixed Rng seeds
 * make every run draw the same pixels.
 */
#include "tools/genpics/Scenes.h"

#include "tools/genpics/Blocks.h"
#include "tools/genpics/Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace genpics {

// Rounds up, so a partial pixel is still covered: 6020 twips at 15 per pixel gives 401.33, which
// becomes 402.
QSize pixelSize(double widthTwips, double heightTwips, double twipsPerPixel) {
  // 1e-9 keeps exact quotients (6015 / 15 = 401) from rounding up
  return QSize(static_cast<int>(std::ceil(widthTwips / twipsPerPixel - 1e-9)),
               static_cast<int>(std::ceil(heightTwips / twipsPerPixel - 1e-9)));
}

namespace {

// An image for a window area in twips, with the painter set to draw in twips.
struct TwipsSheet {
  QImage image;
  double width, height;

  TwipsSheet(double w, double h, double tpp, const QColor& fill)
      : image(canvas(pixelSize(w, h, tpp).width(), pixelSize(w, h, tpp).height(), fill)),
        width(w),
        height(h) {}
  void begin(QPainter& p) const {
    prepare(p);
    // Pixels per twip on each axis. Because pixelSize rounds up, this can be slightly more than
    // 1/tpp, and the twips rectangle then fills the image exactly.
    p.scale(image.width() / width, image.height() / height);
  }
  QRectF rect() const { return QRectF(0, 0, width, height); }
};

// Text with a soft dark shadow, a dark outline and a gradient fill.
void paintTitle(QPainter& p, const QPainterPath& text, const QBrush& fill, const QColor& outline,
                double outlineWidth, QPointF shadowOffset) {
  // save and restore leave the caller's pen and brush untouched.
  p.save();
  p.setBrush(Qt::NoBrush);
  // Three shadow strokes, from widest (4 × outlineWidth) to narrowest (2 × outlineWidth), each at
  // alpha 40. Their overlap darkens towards the letters.
  for (int i = 3; i >= 1; --i) {
    p.setPen(QPen(QColor(0, 0, 0, 40), outlineWidth * (1.0 + i), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(text.translated(shadowOffset));
  }
  // The outline stroke is centred on the path. The fill drawn next covers its inner half, so only
  // outlineWidth shows outside the letters.
  p.setPen(QPen(outline, outlineWidth * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(text);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(text);
  p.restore();
}

// A path scaled down, if needed, to fit `maxWidth`.
QPainterPath fitWidth(const QPainterPath& path, double maxWidth) {
  const double w = path.boundingRect().width();
  // Only shrinks the path, never enlarges it.
  if (w <= maxWidth) {
    return path;
  }
  QTransform t;
  t.scale(maxWidth / w, maxWidth / w);
  return t.map(path);
}

// A soft halo of `color` round a rounded rectangle.
void paintGlow(QPainter& p, const QRectF& r, double radius, const QColor& color, double spread,
               int steps) {
  p.save();
  p.setBrush(Qt::NoBrush);
  // Rings run from outermost to innermost, with alpha rising inwards. For 5 steps the outer ring
  // gets 1/6 of the colour's alpha and the inner ring 5/6. The pen is 1.2 ring spacings wide, so
  // neighbouring rings overlap without gaps.
  for (int i = steps; i >= 1; --i) {
    const double grow = spread * i / steps;
    p.setPen(QPen(withAlpha(color, color.alpha() * (steps - i + 1) / (steps + 1)),
                  spread / steps * 1.2));
    p.drawRoundedRect(r.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
  }
  p.restore();
}

// A small well with a pile and a falling piece: the game in one picture.
void paintWellArt(QPainter& p, const QRectF& box) {
  constexpr int cols = 7, rows = 8;
  // The cell is the largest that fits 7 columns plus 0.8 cell of walls across, and 8 rows plus
  // 0.45 cell down. For the splash box 2100 × 1860, that is min(269.2, 220.1) = 220.1 twips.
  const double cell = std::min(box.width() / (cols + 0.8), box.height() / (rows + 0.45));
  const double wall = cell * 0.36;
  // The well is centred across the box and sits on its bottom edge, with room for the floor below.
  const QRectF inside(box.center().x() - cols * cell / 2, box.bottom() - wall - rows * cell,
                      cols * cell, rows * cell);

  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 30, 70, 45));
  // Soft shadow of the whole well, offset down and to the right.
  p.drawRoundedRect(inside.adjusted(-wall, 0, wall, wall).translated(cell * 0.12, cell * 0.16),
                    wall, wall);
  QLinearGradient bg(inside.topLeft(), inside.bottomLeft());
  // The inside fades to transparent at the top, so the well has no top edge.
  bg.setColorAt(0, QColor(236, 241, 252, 0));
  bg.setColorAt(0.35, QColor(222, 230, 248));
  bg.setColorAt(1, QColor(196, 208, 238));
  p.setBrush(bg);
  p.drawRect(inside);

  // the piece falls: faint streaks above it
  const std::array<QPoint, 4> tee = {QPoint(2, 1), QPoint(3, 1), QPoint(4, 1), QPoint(3, 2)};
  for (int i = 0; i < 3; ++i) {
    // One streak over each of the piece's columns 2 to 4, half a cell in and starting just above
    // the well.
    const double x = inside.left() + (2.25 + i) * cell + cell * 0.25;
    QLinearGradient streak(0, inside.top(), 0, inside.top() + cell * 1.0);
    streak.setColorAt(0, QColor(158, 58, 208, 0));
    streak.setColorAt(1, QColor(158, 58, 208, 90));
    p.setBrush(streak);
    p.drawRoundedRect(QRectF(x, inside.top() - cell * 0.2, cell * 0.12, cell * 1.15), cell * 0.06,
                      cell * 0.06);
  }

  // The bottom three rows, left to right. '.' is empty, and any letter not listed below gives
  // colour 7.
  static const char* const pile[] = {"R....BC", "RO...GC", "ROO.YGG"};
  const auto colourOf = [](char c) {
    switch (c) {
      case 'R': return 1;
      case 'O': return 2;
      case 'Y': return 3;
      case 'G': return 4;
      case 'C': return 5;
      case 'B': return 6;
      default: return 7;
    }
  };
  // Scales the fine line so a 25-unit cell gets a width of 1, as in the cell pictures.
  const double unit = cell / 25.0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (pile[r][c] != '.') {
        // Pile row r lands on well row rows - 3 + r, that is rows 5 to 7.
        const QRectF sq(inside.left() + c * cell, inside.top() + (rows - 3 + r) * cell, cell, cell);
        paintBlock(p, 1, sq, blockColour(colourOf(pile[r][c])), unit);
      }
    }
  }
  for (const QPoint& q : tee) {
    paintBlock(p, 1, QRectF(inside.left() + q.x() * cell, inside.top() + q.y() * cell, cell, cell),
               blockColour(7), unit);
  }

  // walls and floor of the well
  QPainterPath walls;
  // The side walls rise 0.3 cell above the inside and run down through the floor's thickness.
  walls.addRoundedRect(QRectF(inside.left() - wall, inside.top() - cell * 0.3, wall,
                              rows * cell + wall + cell * 0.3),
                       wall * 0.5, wall * 0.5);
  walls.addRoundedRect(
      QRectF(inside.right(), inside.top() - cell * 0.3, wall, rows * cell + wall + cell * 0.3),
      wall * 0.5, wall * 0.5);
  walls.addRoundedRect(
      QRectF(inside.left() - wall, inside.bottom(), inside.width() + 2 * wall, wall), wall * 0.5,
      wall * 0.5);
  // Winding fill plus simplified() merges the three overlapping rectangles into one outline, so
  // the pen draws no seams where the walls meet the floor.
  walls.setFillRule(Qt::WindingFill);
  walls = walls.simplified();
  QLinearGradient metal(inside.left() - wall, 0, inside.right() + wall, 0);
  metal.setColorAt(0.0, QColor(120, 134, 180));
  metal.setColorAt(0.5, QColor(70, 82, 130));
  metal.setColorAt(1.0, QColor(40, 48, 86));
  p.setBrush(metal);
  p.setPen(QPen(QColor(28, 34, 66), unit));
  p.drawPath(walls);
  p.restore();
}

// A thin band of the seven block colours.
void paintRainbow(QPainter& p, const QRectF& band) {
  QLinearGradient g(band.topLeft(), band.topRight());
  g.setColorAt(0.0, QColor(255, 255, 255, 0));
  for (int i = 1; i <= kBlockColours; ++i) {
    // Colour 1 sits at 0.08 and colour 7 at 0.92, 0.14 apart, with transparent white at both ends.
    g.setColorAt(0.08 + 0.84 * (i - 1) / (kBlockColours - 1), blockColour(i));
  }
  g.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.fillRect(band, g);
}

// The seven colours side by side in the glossy skin, centred on `centre`.
void paintBlockRow(QPainter& p, QPointF centre, double cell) {
  const double gap = cell * 0.12;
  // Total row width. With the splash's cell of 270 the gap is 32.4 and the width 2084.4.
  const double width = kBlockColours * cell + (kBlockColours - 1) * gap;
  for (int i = 0; i < kBlockColours; ++i) {
    const QRectF sq(centre.x() - width / 2 + i * (cell + gap), centre.y() - cell / 2, cell, cell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 90, 40));
    p.drawRoundedRect(sq.translated(cell * 0.08, cell * 0.12), cell * 0.25, cell * 0.25);
    paintBlock(p, 3, sq, blockColour(i + 1), cell / 25.0);
  }
}

// A faded staircase of blocks standing in a corner, its right foot at `foot`.
void paintCornerPile(QPainter& p, QPointF foot, double cell) {
  static const int heights[] = {1, 1, 2, 2, 3, 4};
  constexpr int columns = 6;
  p.save();
  // The opacity applies to every block until restore().
  p.setOpacity(0.30);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < heights[c]; ++r) {
      // Column c's left edge is (6 - c) cells left of foot, so the tallest column, c = 5, ends at
      // foot.x.
      const QRectF sq(foot.x() - (columns - c) * cell, foot.y() - (r + 1) * cell, cell, cell);
      // Colours step through the seven by column and row: c = 2, r = 1 gives 11 % 7 = 4, which is
      // colour 5.
      paintBlock(p, 1, sq, blockColour(1 + (c * 3 + r * 5) % kBlockColours), cell / 25.0);
    }
  }
  p.restore();
}

// Light backdrop shared by the splash and the About box.
void paintLightBackdrop(QPainter& p, const QRectF& all) {
  QLinearGradient g(all.topLeft(), all.bottomRight());
  g.setColorAt(0, QColor(252, 253, 255));
  g.setColorAt(1, QColor(214, 226, 248));
  p.fillRect(all, g);
  // White highlight centred in the upper right, fading out over 0.55 of the width.
  QRadialGradient light(QPointF(all.width() * 0.70, all.height() * 0.28), all.width() * 0.55);
  light.setColorAt(0, QColor(255, 255, 255, 200));
  light.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(all, light);
  // faint cell grid, fading out towards the left
  const double step = 375.0;
  for (double x = 0; x < all.width(); x += step) {
    // Vertical lines one cell (375 twips) apart. Alpha grows from 0 at the left edge to 26 at the
    // right, so halfway across it is 13.
    const int alpha = static_cast<int>(26 * std::clamp(x / all.width(), 0.0, 1.0));
    p.setPen(QPen(QColor(70, 100, 190, alpha), 15));
    p.drawLine(QPointF(x, 0), QPointF(x, all.height()));
  }
  for (double y = 0; y < all.height(); y += step) {
    // Horizontal lines use a gradient pen to fade the same way along their length.
    QLinearGradient fade(0, 0, all.width(), 0);
    fade.setColorAt(0, QColor(70, 100, 190, 0));
    fade.setColorAt(1, QColor(70, 100, 190, 26));
    p.setPen(QPen(QBrush(fade), 15));
    p.drawLine(QPointF(0, y), QPointF(all.width(), y));
  }
}

}  // namespace

QImage drawBackground(double tpp, const QRectF& wellFrame) {
  TwipsSheet sheet(kBackgroundTwips[0], kBackgroundTwips[1], tpp, Qt::black);
  QPainter p(&sheet.image);
  sheet.begin(p);
  const QRectF all = sheet.rect();

  QLinearGradient base(0, 0, 0, all.height());
  base.setColorAt(0, QColor(24, 28, 56));
  base.setColorAt(1, QColor(8, 9, 22));
  p.fillRect(all, base);
  QRadialGradient glow(QPointF(all.width() * 0.86, 0), all.width() * 0.95);
  glow.setColorAt(0, QColor(86, 104, 200, 70));
  glow.setColorAt(1, QColor(86, 104, 200, 0));
  p.fillRect(all, glow);
  // faint cell grid in step with the well's cells
  p.setPen(QPen(QColor(130, 150, 255, 13), 15));
  // Lines fall at 120 + k × 375 twips. The loops start one step before the edge, at -255, so the
  // pattern is not cut short at the top and left.
  for (double x = 120 - 375; x < all.width(); x += 375) {
    p.drawLine(QPointF(x, 0), QPointF(x, all.height()));
  }
  for (double y = 120 - 375; y < all.height(); y += 375) {
    p.drawLine(QPointF(0, y), QPointF(all.width(), y));
  }

  // the well: a soft halo and a bright metal rim
  const QRectF& well = wellFrame;
  // The rim sticks out 45 twips round the well frame.
  const QRectF rim = well.adjusted(-45, -45, 45, 45);
  paintGlow(p, rim, 60, QColor(80, 130, 255, 70), 75, 5);
  QPainterPath ring;
  ring.addRoundedRect(rim, 60, 60);
  // The path's default odd-even fill makes the well rectangle a hole, so only the band between the
  // two shapes is filled with metal.
  ring.addRect(well);
  QLinearGradient metal(0, rim.top(), 0, rim.bottom());
  metal.setColorAt(0.0, QColor(170, 186, 236));
  metal.setColorAt(0.5, QColor(92, 104, 158));
  metal.setColorAt(1.0, QColor(52, 58, 100));
  p.fillPath(ring, metal);
  p.fillRect(well, QColor(10, 12, 26));

  // the right panel: one recessed card between each pair of separators
  const double left = 4005, right = 5970;
  // Seven separator heights bound six cards. Each card is inset 45 twips from both of its
  // separators, so the first runs from 285 to 990.
  const std::array<double, 7> ys = {240, 1035, 1995, 3885, 4725, 5760, 6840};
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    const QRectF card(left, ys[i] + 45, right - left, ys[i + 1] - ys[i] - 90);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor(4, 5, 14, 170));
    fill.setColorAt(1, QColor(14, 16, 36, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(card, 90, 90);
    p.setBrush(Qt::NoBrush);
    QLinearGradient edge(card.topLeft(), card.bottomLeft());
    edge.setColorAt(0, QColor(0, 0, 0, 150));
    edge.setColorAt(1, QColor(140, 160, 255, 90));
    // Dark at the top edge and light at the bottom, which makes the card look recessed.
    p.setPen(QPen(QBrush(edge), 15));
    p.drawRoundedRect(card, 90, 90);
  }
  // the next-piece frame sits in a dark recess
  const QRectF preview(4005, 2550, 1950, 1200);
  p.setPen(QPen(QColor(150, 170, 255, 110), 15));
  p.setBrush(QColor(0, 0, 0));
  // The 15-twip pen is centred 7.5 twips outside preview, so the whole stroke lies outside it. The
  // black fill covers preview itself.
  p.drawRect(preview.adjusted(-7.5, -7.5, 7.5, 7.5));
  return sheet.image;
}

QImage drawPaused(double tpp, const QSizeF& cellsTwips) {
  // Covers only the 10 × 18 cells of the well, with no border.
  TwipsSheet sheet(cellsTwips.width(), cellsTwips.height(), tpp, Qt::black);
  QPainter p(&sheet.image);
  sheet.begin(p);
  const QRectF all = sheet.rect();
  const double W = all.width(), H = all.height();

  QLinearGradient base(0, 0, 0, H);
  base.setColorAt(0, QColor(20, 26, 60));
  base.setColorAt(1, QColor(6, 8, 22));
  p.fillRect(all, base);
  // No ghost pieces: over the well they would pass for its own blocks
  // showing through the picture.
  // border: square outside, so no corner of the well shows round it
  QLinearGradient rim(0, 0, 0, H);
  rim.setColorAt(0, QColor(150, 180, 255));
  rim.setColorAt(1, QColor(60, 80, 170));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QBrush(rim), 45, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // A 45-twip stroke centred 22.5 in covers 0 to 45 from each edge. The 15-twip line below covers
  // 45 to 60.
  p.drawRect(all.adjusted(22.5, 22.5, -22.5, -22.5));
  p.setPen(QPen(QColor(4, 6, 18), 15, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawRect(all.adjusted(52.5, 52.5, -52.5, -52.5));
  const QRectF inner = all.adjusted(120, 120, -120, -120);
  p.setPen(QPen(QColor(120, 150, 255, 70), 15));
  p.drawRoundedRect(inner, 120, 120);

  // the pause sign: two bars in a ring
  const QPointF c(W / 2, H * 0.40);
  const double radius = W * 0.30;
  paintGlow(p, QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), radius,
            QColor(120, 160, 255, 110), 150, 6);
  // The focal point sits up and left of the centre, so the disc looks lit from there.
  QRadialGradient disc(c, radius, c - QPointF(radius * 0.3, radius * 0.4));
  disc.setColorAt(0, QColor(64, 92, 190));
  disc.setColorAt(1, QColor(20, 30, 84));
  p.setBrush(disc);
  p.setPen(QPen(QColor(190, 210, 255), 75));
  p.drawEllipse(c, radius, radius);
  const double barW = radius * 0.26, barH = radius * 0.95, gap = radius * 0.26;
  for (int side : {-1, 1}) {
    // The left bar ends gap/2 left of centre and the right bar starts gap/2 right of it.
    const QRectF bar(c.x() + (side < 0 ? -gap / 2 - barW : gap / 2), c.y() - barH / 2, barW, barH);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 20, 90));
    // Each bar's shadow is offset 45 right and 60 down before the bar is drawn over it.
    p.drawRoundedRect(bar.translated(45, 60), barW * 0.3, barW * 0.3);
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(186, 206, 255));
    p.setBrush(g);
    p.drawRoundedRect(bar, barW * 0.3, barW * 0.3);
  }
  // the word
  const QPainterPath word =
      centredOn(fitWidth(textPath(QStringLiteral("PAUSE"), 430, true, false, 14), W * 0.78),
                QPointF(W / 2, H * 0.66));
  // The gradient spans the word's own bounds, so the fill runs from white at the letter tops to
  // blue at their feet, whatever scale fitWidth chose.
  QLinearGradient wordFill(0, word.boundingRect().top(), 0, word.boundingRect().bottom());
  wordFill.setColorAt(0, QColor(255, 255, 255));
  wordFill.setColorAt(1, QColor(160, 190, 255));
  paintTitle(p, word, wordFill, QColor(10, 14, 44), 22, QPointF(30, 45));
  // a row of the seven colours under it
  const double cell = 240, rowW = 7 * cell;
  // A 1680-twip row of 240-twip cells, centred, with its top at 76 % of the height.
  for (int i = 0; i < 7; ++i) {
    paintBlock(p, 1, QRectF(W / 2 - rowW / 2 + i * cell, H * 0.76, cell, cell),
               shade(blockColour(i + 1), 0.15), cell / 25.0);
  }
  return sheet.image;
}

QImage drawMenuTexture(int zoom) {
  // 96 pixels a side and a lattice of 6 x 6 for the grain, which wraps round
  // at the edges; no grid or rim, which would run through every item.
  constexpr int side = 96, lattice = 6;
  const QColor base(18, 21, 44);
  // The tile is 96 × zoom pixels a side, so the @2x tile has the same pattern at twice the pixels.
  const int n = side * zoom;
  QImage image = canvas(n, n, base);
  Rng rng(2718u);
  double grain[lattice][lattice];
  for (auto& row : grain) {
    for (double& v : row) {
      // The random values lie in [-1, 1). Their order fixes the pattern.
      v = rng.uniform(-1.0, 1.0);
    }
  }
  const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  for (int y = 0; y < n; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double fy = double(y) * lattice / n;
    // The modulo wraps the last lattice cell back to row 0, so the tile joins itself seamlessly.
    // With n = 96, y = 95 gives fy = 5.9375, y0 = 5 and y1 = 0.
    const int y0 = int(fy) % lattice, y1 = (y0 + 1) % lattice;
    const double ty = smooth(fy - std::floor(fy));
    for (int x = 0; x < n; ++x) {
      const double fx = double(x) * lattice / n;
      const int x0 = int(fx) % lattice, x1 = (x0 + 1) % lattice;
      const double tx = smooth(fx - std::floor(fx));
      const double top = grain[y0][x0] + (grain[y0][x1] - grain[y0][x0]) * tx;
      const double bottom = grain[y1][x0] + (grain[y1][x1] - grain[y1][x0]) * tx;
      // v lies in [-4, 4) and is weighted per channel so blue moves most: v = 4 turns (18,21,44)
      // into (21,24,49).
      const double v = (top + (bottom - top) * ty) * 4.0;
      line[x] = qRgb(std::clamp(int(std::lround(base.red() + v * 0.7)), 0, 255),
                     std::clamp(int(std::lround(base.green() + v * 0.8)), 0, 255),
                     std::clamp(int(std::lround(base.blue() + v * 1.2)), 0, 255));
    }
  }
  return image;
}

QImage drawGameOver(double tpp) {
  TwipsSheet sheet(kGameOverTwips[0], kGameOverTwips[1], tpp, Qt::black);
  QPainter p(&sheet.image);
  sheet.begin(p);
  const QRectF all = sheet.rect();
  QLinearGradient base(all.topLeft(), all.topRight());
  base.setColorAt(0.0, QColor(58, 0, 10));
  base.setColorAt(0.5, QColor(136, 12, 24));
  base.setColorAt(1.0, QColor(58, 0, 10));
  p.fillRect(all, base);
  QLinearGradient sheen(all.topLeft(), all.bottomLeft());
  sheen.setColorAt(0.0, QColor(255, 255, 255, 50));
  sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
  sheen.setColorAt(1.0, QColor(0, 0, 0, 70));
  p.fillRect(all, sheen);
  QLinearGradient gold(all.topLeft(), all.bottomLeft());
  gold.setColorAt(0, QColor(255, 224, 120));
  gold.setColorAt(1, QColor(170, 100, 20));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QBrush(gold), 30));
  // The 30-twip gold stroke covers 0 to 30 from each edge. The dark line, 15 wide and centred at
  // 37.5, covers 30 to 45.
  p.drawRect(all.adjusted(15, 15, -15, -15));
  p.setPen(QPen(QColor(30, 0, 4), 15));
  p.drawRect(all.adjusted(37.5, 37.5, -37.5, -37.5));

  const QPainterPath word = centredOn(
      fitWidth(textPath(QStringLiteral("GAME OVER"), 280, true, false, 8), all.width() - 260),
      all.center() + QPointF(0, 8));
  QLinearGradient fill(0, word.boundingRect().top(), 0, word.boundingRect().bottom());
  fill.setColorAt(0.0, QColor(255, 252, 214));
  fill.setColorAt(0.45, QColor(255, 208, 52));
  fill.setColorAt(1.0, QColor(255, 112, 20));
  paintTitle(p, word, fill, QColor(46, 0, 0), 15, QPointF(15, 22));
  return sheet.image;
}

QImage drawSplash(double tpp) {
  TwipsSheet sheet(kSplashTwips[0], kSplashTwips[1], tpp, Qt::white);
  QPainter p(&sheet.image);
  sheet.begin(p);
  const QRectF all = sheet.rect();
  paintLightBackdrop(p, all);
  // the title and version labels sit on the right, the notice along the bottom
  paintWellArt(p, QRectF(180, 120, 2100, 1860));
  // The twips coordinates here and below are placed for the splash's size.
  paintRainbow(p, QRectF(2400, 1260, 2980, 30));
  paintBlockRow(p, QPointF(3900, 1650), 270);
  paintRainbow(p, QRectF(0, 2025, all.width(), 30));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(40, 56, 120), 15));
  // The stroke is inset by half its width, so it lies wholly inside the image.
  p.drawRect(all.adjusted(7.5, 7.5, -7.5, -7.5));
  return sheet.image;
}

QImage drawAbout(double tpp) {
  TwipsSheet sheet(kAboutTwips[0], kAboutTwips[1], tpp, Qt::white);
  QPainter p(&sheet.image);
  sheet.begin(p);
  const QRectF all = sheet.rect();
  paintLightBackdrop(p, all);
  // the title and version on the right of the picture, the links below it
  paintWellArt(p, QRectF(180, 150, 2300, 1700));
  paintRainbow(p, QRectF(1200, 1860, all.width() - 1320, 30));
  // The pile's right foot stands 120 twips in from the right edge, just above the bottom rainbow
  // at 3570.
  paintCornerPile(p, QPointF(all.width() - 120, 3540), 255);
  paintRainbow(p, QRectF(0, 3570, all.width(), 30));
  return sheet.image;
}

QImage drawFullScreen(QSize size) {
  QImage image = canvas(size.width(), size.height(), Qt::black);
  QPainter p(&image);
  prepare(p);
  const double W = size.width(), H = size.height();
  // Sky above 70 % of the height, floor below it.
  const double horizon = H * 0.70;

  // night sky that melts into the black window above it
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.00, QColor(0, 0, 0));
  sky.setColorAt(0.30, QColor(2, 2, 10));
  sky.setColorAt(0.80, QColor(22, 12, 58));
  sky.setColorAt(1.00, QColor(70, 30, 110));
  p.fillRect(QRectF(0, 0, W, horizon), sky);
  Rng rng(1234u);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 260; ++i) {
    // The four draws per star (y, alpha, radius, x) must keep their order, or every star moves.
    // fade rises from 0 at 10 % of the height to 1 at 35 %: y = 0.2 H gives 0.4.
    const double y = rng.uniform(H * 0.12, horizon * 0.92);
    const double fade = std::clamp((y - H * 0.10) / (H * 0.25), 0.0, 1.0);
    const int alpha = static_cast<int>(rng.uniform(40, 200) * fade);
    p.setBrush(QColor(220, 225, 255, alpha));
    const double r = rng.uniform(0.6, 1.6);
    p.drawEllipse(QPointF(rng.uniform(0, W), y), r, r);
  }

  // floor with a grid running to the horizon
  QLinearGradient floor(0, horizon, 0, H);
  floor.setColorAt(0, QColor(40, 12, 70));
  floor.setColorAt(1, QColor(4, 0, 12));
  p.fillRect(QRectF(0, horizon, W, H - horizon), floor);
  for (int i = -30; i <= 30; ++i) {
    // Lines are 0.055 W apart at the horizon and 0.26 W apart at the bottom, so they spread out
    // towards the viewer. Many of the 61 lines leave the picture.
    const double x0 = W / 2 + i * W * 0.055;
    const double x1 = W / 2 + i * W * 0.26;
    QLinearGradient g(0, horizon, 0, H);
    g.setColorAt(0, QColor(120, 80, 255, 20));
    g.setColorAt(1, QColor(120, 80, 255, 110));
    p.setPen(QPen(QBrush(g), 1.4));
    p.drawLine(QPointF(x0, horizon), QPointF(x1, H));
  }
  for (int j = 1; j <= 9; ++j) {
    // The power 2.2 bunches the lines near the horizon: j = 1 gives t ≈ 0.008, and j = 9 lands on
    // the bottom edge.
    const double t = std::pow(j / 9.0, 2.2);
    const double y = horizon + (H - horizon) * t;
    p.setPen(QPen(QColor(120, 80, 255, static_cast<int>(20 + 90 * t)), 1.4));
    p.drawLine(QPointF(0, y), QPointF(W, y));
  }

  // a skyline of block towers on the horizon, far ones dim, near ones bright
  struct Layer {
    double cell, dim, maxRows;
    std::uint32_t seed;
  };
  // The far layer, with small, dim cells, is drawn first, so the near layer overlaps it.
  const Layer layers[] = {{H * 0.040, 0.70, 9, 11u}, {H * 0.058, 0.45, 7, 29u}};
  for (const Layer& layer : layers) {
    Rng towers(layer.seed);
    // The first tower starts between one cell left of the edge and two cells in.
    double x = towers.uniform(-layer.cell, layer.cell * 2);
    while (x < W) {
      // A tower is 1 to 3 columns wide and 1 to maxRows high. Each column then loses 0 to 2 rows,
      // but keeps at least one.
      const int width = 1 + static_cast<int>(towers.next() % 3);
      const int rows =
          1 + static_cast<int>(towers.next() % static_cast<std::uint32_t>(layer.maxRows));
      for (int c = 0; c < width; ++c) {
        const int height = std::max(1, rows - static_cast<int>(towers.next() % 3));
        for (int r = 0; r < height; ++r) {
          const QColor colour = blockColour(1 + static_cast<int>(towers.next() % 7));
          const QRectF sq(x + c * layer.cell, horizon - (r + 1) * layer.cell, layer.cell,
                          layer.cell);
          paintBlock(p, 1, sq, shade(colour, layer.dim), layer.cell / 25.0);
          // mirrored on the polished floor
          const QRectF mirror(sq.left(), horizon + r * layer.cell, layer.cell, layer.cell);
          // The reflection's alpha falls by 14 a row from 70, so it is gone from row 5 down.
          const int alpha = std::max(0, 70 - r * 14);
          p.fillRect(mirror, withAlpha(shade(colour, layer.dim + 0.1), alpha));
        }
      }
      // Moves past the tower plus a gap of 1 to 4 cells.
      x += (width + 1 + static_cast<int>(towers.next() % 4)) * layer.cell;
    }
  }
  // haze and the glowing line of the horizon
  QLinearGradient haze(0, horizon - H * 0.10, 0, horizon + H * 0.05);
  haze.setColorAt(0.0, QColor(160, 60, 200, 0));
  haze.setColorAt(0.7, QColor(200, 90, 220, 70));
  haze.setColorAt(1.0, QColor(160, 60, 200, 0));
  // A haze band from 10 % of the height above the horizon to 5 % below it, brightest at 0.7 of the
  // way down.
  p.fillRect(QRectF(0, horizon - H * 0.10, W, H * 0.15), haze);
  QLinearGradient line(0, 0, W, 0);
  line.setColorAt(0.0, QColor(255, 120, 220, 40));
  line.setColorAt(0.5, QColor(255, 220, 255, 230));
  line.setColorAt(1.0, QColor(255, 120, 220, 40));
  p.fillRect(QRectF(0, horizon - 1.5, W, 3), line);

  // two pieces falling through the sky
  const struct {
    double x, y;
    int colour;
    QPoint cells[4];
  } falling[] = {{0.33, 0.21, 5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
                 {0.62, 0.20, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}}};
  const double cell = H * 0.05;
  for (const auto& piece : falling) {
    for (const QPoint& q : piece.cells) {
      const QRectF sq(W * piece.x + q.x() * cell, H * piece.y + q.y() * cell, cell, cell);
      paintGlow(p, sq, cell * 0.1, withAlpha(blockColour(piece.colour), 60), cell * 0.3, 4);
      paintBlock(p, 1, sq, shade(blockColour(piece.colour), 0.15), cell / 25.0);
    }
  }
  // keep the top edge pure black so the picture joins the window
  QLinearGradient top(0, 0, 0, H * 0.18);
  top.setColorAt(0, QColor(0, 0, 0, 255));
  top.setColorAt(1, QColor(0, 0, 0, 0));
  // Drawn last, so stars and glows near the top also fade into black.
  p.fillRect(QRectF(0, 0, W, H * 0.18), top);
  return image;
}

QImage drawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  prepare(p);
  // Everything below is drawn on a 256-unit grid and scaled to the requested size.
  p.scale(size / 256.0, size / 256.0);
  const QRectF tile(8, 8, 240, 240);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  // Drop shadow 4 units below the tile.
  p.drawRoundedRect(tile.translated(0, 4), 48, 48);
  QLinearGradient bg(tile.topLeft(), tile.bottomLeft());
  bg.setColorAt(0, QColor(46, 54, 112));
  bg.setColorAt(1, QColor(12, 14, 38));
  p.setBrush(bg);
  p.setPen(QPen(QColor(140, 160, 255, 150), 3));
  p.drawRoundedRect(tile.adjusted(1.5, 1.5, -1.5, -1.5), 46, 46);

  // five columns of 40 pixels: a pile with a gap and the piece that fills it
  const double cell = 34, x0 = 26, y0 = 24;
  // Six 34-unit columns span x 26 to 230 and y 24 to 228, inside the tile's 8 to 248.
  QPainterPath inside;
  inside.addRoundedRect(tile.adjusted(3, 3, -3, -3), 45, 45);
  // Clips the blocks, glows and sheen to just inside the tile's border.
  p.setClipPath(inside);
  // Rows from top to bottom. 'T' is the falling piece, which gets a glow and, through the default
  // case, colour 7.
  static const char* const grid[] = {".TTT..", "..T...", "......", "Y...GC", "YO.BGC", "RORBBC"};
  const auto colourOf = [](char c) {
    switch (c) {
      case 'R': return 1;
      case 'O': return 2;
      case 'Y': return 3;
      case 'G': return 4;
      case 'C': return 5;
      case 'B': return 6;
      default: return 7;
    }
  };
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      if (grid[r][c] != '.') {
        const QRectF sq(x0 + c * cell, y0 + r * cell, cell, cell);
        if (grid[r][c] == 'T') {
          paintGlow(p, sq, 6, QColor(200, 120, 255, 70), 10, 4);
        }
        // Glossy skin 3, with a fine line of 1.4 grid units.
        paintBlock(p, 3, sq, blockColour(colourOf(grid[r][c])), 1.4);
      }
    }
  }
  // glass sheen over the upper half
  const QPainterPath& sheen = inside;
  QPainterPath upper;
  upper.addEllipse(QRectF(-60, -170, 376, 300));
  QLinearGradient g(0, 8, 0, 130);
  g.setColorAt(0, QColor(255, 255, 255, 60));
  g.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  // Intersecting the clip shape with a large ellipse above it limits the highlight to a curved
  // band over the top.
  p.drawPath(sheen.intersected(upper));
  return image;
}

}  // namespace genpics
