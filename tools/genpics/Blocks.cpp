/*
 * Paints square block tiles in five looks and a set of special-piece pictures with QPainter. Every
 * painter draws in logical units inside a given rectangle, with u as the width of one line. The
 * image makers build a canvas of size×zoom pixels and scale the painter by zoom, so the drawing
 * code never deals with zoom. The grease, destroyer and builder pictures are painted whole across
 * two or four cells, then cut apart by magicPictures, whose output names follow magicNames.
 */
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

// Colours are numbered from 1, so colour 1 picks index 0. Out-of-range input is clamped rather
// than rejected: 0 or any negative gives the first entry and anything above kBlockColours gives
// the last, so at() is never asked for a bad index.
QColor blockColour(int colour) {
  // Hues spread round the wheel so no two pieces can be mistaken, even on
  // the light default well colour.
  static const std::array<QColor, kBlockColours> colours = {
      QColor(226, 38, 46),   // red
      QColor(246, 122, 24),  // orange
      QColor(246, 212, 30),  // yellow
      QColor(58, 184, 64),   // green
      QColor(28, 192, 214),  // cyan
      QColor(42, 86, 222),   // blue
      QColor(158, 58, 208),  // violet
  };
  return colours.at(static_cast<std::size_t>(std::clamp(colour, 1, kBlockColours) - 1));
}

namespace {

// Classic bevel: light top and left, dark bottom and right, around a face lit from the top left.
void paintBevelled(QPainter& p, const QRectF& r, const QColor& base, double u) {
  // Once the face is drawn inset by u, only a u-wide rim of this fill stays visible.
  p.fillRect(r, shade(base, 0.62));
  const QRectF in = r.adjusted(u, u, -u, -u);
  // The bevel width is 13% of the tile, rounded to whole units and never below two. A 24-unit tile
  // with u = 1 gives 3.12 → 3; a 10-unit tile gives 1.3 → 1, which is raised to 2.
  const double b = std::max(2.0 * u, std::round(r.width() * 0.13 / u) * u);
  QLinearGradient face(in.topLeft(), in.bottomRight());
  face.setColorAt(0, tint(base, 0.20));
  face.setColorAt(1, shade(base, 0.10));
  p.fillRect(in, face);
  const QPointF tl = in.topLeft(), tr = in.topRight(), bl = in.bottomLeft(), br = in.bottomRight();
  const QPointF itl(in.left() + b, in.top() + b), itr(in.right() - b, in.top() + b);
  const QPointF ibl(in.left() + b, in.bottom() - b), ibr(in.right() - b, in.bottom() - b);
  p.setPen(Qt::NoPen);
  p.setBrush(tint(base, 0.55));
  // The four trapezoids meet along the diagonals from the corners of in to the inner square, so
  // they cover the top, left, bottom and right bevels without overlapping.
  p.drawPolygon(QPolygonF({tl, tr, itr, itl}));
  p.setBrush(tint(base, 0.32));
  p.drawPolygon(QPolygonF({tl, itl, ibl, bl}));
  p.setBrush(shade(base, 0.42));
  p.drawPolygon(QPolygonF({bl, ibl, ibr, br}));
  p.setBrush(shade(base, 0.26));
  p.drawPolygon(QPolygonF({tr, br, ibr, itr}));
}

// Flat: one even colour with a lighter inset tile, separated by a dark seam.
void paintFlat(QPainter& p, const QRectF& r, const QColor& base, double u) {
  p.fillRect(r, shade(base, 0.58));
  const QRectF face = r.adjusted(u, u, -u, -u);
  const double radius = r.width() * 0.12;
  p.setPen(Qt::NoPen);
  p.setBrush(base);
  p.drawRoundedRect(face, radius, radius);
  // a hairline of light along the top edge keeps it crisp without looking 3D
  p.setBrush(tint(base, 0.30));
  // The highlight starts and stops one radius in from each side, so it never runs past the rounded
  // corners.
  p.drawRect(QRectF(face.left() + radius, face.top(), face.width() - 2 * radius, u));
  // The inset is rounded to whole units: a 24-unit tile gives 6.48 → 6, leaving a 12-unit tile
  // centred on the face.
  const double inset = std::round(r.width() * 0.27 / u) * u;
  const QRectF tile = r.adjusted(inset, inset, -inset, -inset);
  p.setBrush(tint(base, 0.24));
  p.drawRoundedRect(tile, radius * 0.6, radius * 0.6);
  p.setBrush(shade(base, 0.12));
  // This thin strip under the tile is shortened by half a radius at each end to match the tile's
  // rounded corners.
  p.drawRect(QRectF(tile.left() + radius * 0.5, tile.bottom(), tile.width() - radius, u * 0.8));
}

// Glossy: a rounded jelly sweet with a bright reflection on its upper half.
void paintGlossy(QPainter& p, const QRectF& r, const QColor& base, double u) {
  p.fillRect(r, shade(base, 0.72));
  // The body sits half a unit in and the path another half unit. The u-wide pen, centred on the
  // path, therefore covers 0.5u to 1.5u from r's edge and stays inside r.
  const QRectF body = r.adjusted(u * 0.5, u * 0.5, -u * 0.5, -u * 0.5);
  const double radius = r.width() * 0.26;
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  g.setColorAt(0.0, tint(base, 0.38));
  g.setColorAt(0.48, base);
  g.setColorAt(1.0, shade(base, 0.34));
  p.setPen(QPen(shade(base, 0.48), u));
  p.setBrush(g);
  p.drawRoundedRect(body.adjusted(u * 0.5, u * 0.5, -u * 0.5, -u * 0.5), radius, radius);
  // light that passed through the jelly pools at the bottom
  const QPointF pool(r.center().x(), r.top() + r.height() * 0.84);
  QRadialGradient glow(pool, r.width() * 0.36);
  glow.setColorAt(0, withAlpha(tint(base, 0.55), 170));
  glow.setColorAt(1, withAlpha(tint(base, 0.55), 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  // The ellipse is only 14% of the height tall, against a gradient radius of 36% of the width, so
  // the round glow is cut into a flat puddle.
  p.drawEllipse(pool, r.width() * 0.36, r.height() * 0.14);
  // the reflection
  const QRectF shine(r.left() + r.width() * 0.15, r.top() + r.height() * 0.09, r.width() * 0.70,
                     r.height() * 0.42);
  QLinearGradient sg(shine.topLeft(), shine.bottomLeft());
  sg.setColorAt(0, QColor(255, 255, 255, 215));
  sg.setColorAt(1, QColor(255, 255, 255, 28));
  p.setBrush(sg);
  p.drawRoundedRect(shine, radius * 0.75, radius * 0.75);
}

// Rounded: a toy brick with a round stud in the middle.
void paintStudded(QPainter& p, const QRectF& r, const QColor& base, double u) {
  // Draws the frame, then a vertical face gradient, then one-unit strips: lighter along the top
  // and left, darker along the bottom and right.
  p.fillRect(r, shade(base, 0.60));
  const QRectF in = r.adjusted(u, u, -u, -u);
  QLinearGradient g(in.topLeft(), in.bottomLeft());
  g.setColorAt(0, tint(base, 0.12));
  g.setColorAt(1, shade(base, 0.10));
  p.fillRect(in, g);
  p.fillRect(QRectF(in.left(), in.top(), in.width(), u), tint(base, 0.45));
  p.fillRect(QRectF(in.left(), in.top(), u, in.height()), tint(base, 0.30));
  p.fillRect(QRectF(in.left(), in.bottom() - u, in.width(), u), shade(base, 0.30));
  p.fillRect(QRectF(in.right() - u, in.top(), u, in.height()), shade(base, 0.22));

  const QPointF c = r.center();
  const double radius = r.width() * 0.27;
  p.setPen(Qt::NoPen);
  // The shadow circle is offset down and right and is 25% larger than the stud. Positions before
  // the first stop at 0.70 take that stop's colour, so the shadow is solid out to 70% and fades to
  // clear at its rim.
  QRadialGradient shadow(c + QPointF(radius * 0.25, radius * 0.32), radius * 1.25);
  shadow.setColorAt(0.70, withAlpha(shade(base, 0.55), 200));
  shadow.setColorAt(1.00, withAlpha(shade(base, 0.55), 0));
  p.setBrush(shadow);
  p.drawEllipse(c + QPointF(radius * 0.25, radius * 0.32), radius * 1.25, radius * 1.25);
  // The focal point sits up and left of centre, so the brightest spot is there. Drawn after the
  // shadow, the stud covers all of it except a crescent to the lower right.
  QRadialGradient stud(c, radius, c - QPointF(radius * 0.45, radius * 0.55));
  stud.setColorAt(0.0, tint(base, 0.60));
  stud.setColorAt(0.55, tint(base, 0.10));
  stud.setColorAt(1.0, shade(base, 0.18));
  p.setBrush(stud);
  p.setPen(QPen(shade(base, 0.38), u * 0.9));
  p.drawEllipse(c, radius, radius);
}

// Textured: speckled stone with an engraved groove round the edge.
void paintStone(QPainter& p, const QRectF& r, const QColor& base, double u) {
  // the grain is laid at the pixels the painter really fills
  const double zoom = std::max(1.0, p.deviceTransform().m11());
  const int w = std::max(1, static_cast<int>(std::lround(r.width() * zoom)));
  const int h = std::max(1, static_cast<int>(std::lround(r.height() * zoom)));
  QImage tex(w, h, QImage::Format_RGB32);
  // Both seeds come from base.rgb(), and the veins use a different seed derived from it, so
  // different colours feed different seeds to grain and veins.
  const Noise grain(static_cast<std::uint32_t>(base.rgb()));
  const Noise veins(static_cast<std::uint32_t>(base.rgb()) * 7u + 3u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Sampling at pixel centres in 0..1 coordinates keeps the pattern's scale the same whatever
      // the texture size.
      const double nx = (x + 0.5) / w, ny = (y + 0.5) / h;
      const double n = grain.fractal(nx * 5.0, ny * 5.0, 3) - 0.5;
      const double v = std::abs(veins.fractal(nx * 2.2 + 0.3, ny * 2.2, 3) - 0.5);
      // vein is 1 where the vein noise equals 0.5 and falls to 0 once it is 0.035 away, tracing
      // thin lines along that level. For example, v = 0.0175 gives 0.5, which darkens by 0.5×0.16
      // = 0.08.
      const double vein = std::clamp(1.0 - v / 0.035, 0.0, 1.0);
      // Positive grain tints and negative grain shades by its magnitude, both scaled by 0.60.
      QColor c = n > 0 ? tint(base, n * 0.60) : shade(base, -n * 0.60);
      c = shade(c, vein * 0.16);
      tex.setPixelColor(x, y, c);
    }
  }
  p.drawImage(r, tex);
  // The groove is inset 14% of the tile, rounded to whole units.
  const double g = std::round(r.width() * 0.14 / u) * u;
  const QRectF groove = r.adjusted(g, g, -g, -g);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(withAlpha(shade(base, 0.55), 190), u));
  // The dark line is shifted half a unit up and left and the light line half a unit down and
  // right, so the groove reads as cut into the stone. The dark outline at r's edge is drawn last,
  // over the texture.
  p.drawRect(groove.adjusted(-u * 0.5, -u * 0.5, -u * 0.5, -u * 0.5));
  p.setPen(QPen(withAlpha(tint(base, 0.55), 170), u));
  p.drawRect(groove.adjusted(u * 0.5, u * 0.5, u * 0.5, u * 0.5));
  p.setPen(QPen(shade(base, 0.66), u));
  p.drawRect(r.adjusted(u * 0.5, u * 0.5, -u * 0.5, -u * 0.5));
}

}  // namespace

void paintBlock(QPainter& p, int skin, const QRectF& r, const QColor& base, double unit) {
  // save/restore keep the pen and brush changes made by the skin painters from reaching the
  // caller's painter.
  p.save();
  p.setPen(Qt::NoPen);
  // Skins 2 to 5 pick a look; 1, 0 and any other value fall back to the bevel.
  switch (skin) {
    case 2: paintFlat(p, r, base, unit); break;
    case 3: paintGlossy(p, r, base, unit); break;
    case 4: paintStudded(p, r, base, unit); break;
    case 5: paintStone(p, r, base, unit); break;
    default: paintBevelled(p, r, base, unit); break;
  }
  p.restore();
}

QImage skinBlock(int skin, int colour, int size, int zoom) {
  // The painter is scaled by zoom, so the block is painted on a size-unit square with u = 1. Size
  // 24 at zoom 2 gives a 48×48 image with lines two pixels wide.
  QImage image = canvas(size * zoom, size * zoom, Qt::black);
  QPainter p(&image);
  prepare(p);
  p.scale(zoom, zoom);
  paintBlock(p, skin, QRectF(0, 0, size, size), blockColour(colour), 1.0);
  return image;
}

namespace {

// Dark metal plate that carries a magic symbol.
void paintPlate(QPainter& p, const QRectF& r, const QColor& base, double u) {
  // Uses the same rim-and-strip edges as the studded face, but with a diagonal gradient. bomb,
  // drip and grease draw their symbols on top of it.
  p.fillRect(r, shade(base, 0.55));
  const QRectF in = r.adjusted(u, u, -u, -u);
  QLinearGradient g(in.topLeft(), in.bottomRight());
  g.setColorAt(0, tint(base, 0.18));
  g.setColorAt(1, shade(base, 0.18));
  p.fillRect(in, g);
  p.fillRect(QRectF(in.left(), in.top(), in.width(), u), tint(base, 0.40));
  p.fillRect(QRectF(in.left(), in.top(), u, in.height()), tint(base, 0.25));
  p.fillRect(QRectF(in.left(), in.bottom() - u, in.width(), u), shade(base, 0.35));
  p.fillRect(QRectF(in.right() - u, in.top(), u, in.height()), shade(base, 0.25));
}

void paintSpark(QPainter& p, QPointF c, double radius) {
  QRadialGradient glow(c, radius);
  glow.setColorAt(0.0, QColor(255, 255, 235, 255));
  glow.setColorAt(0.25, QColor(255, 230, 90, 230));
  glow.setColorAt(0.6, QColor(255, 130, 20, 120));
  glow.setColorAt(1.0, QColor(255, 90, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(c, radius, radius);
  QPolygonF star;
  // Sixteen vertices at π/8 steps. Even ones are ray tips, every fourth at the full radius and the
  // others at 0.7; odd ones at 0.22 form the waist. The result is eight rays of alternating
  // length.
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8.0 + 0.2;
    const double rr = (i % 2 == 0) ? radius * (i % 4 == 0 ? 1.0 : 0.7) : radius * 0.22;
    star << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
  }
  p.setBrush(QColor(255, 250, 200, 230));
  p.drawPolygon(star);
}

QImage bomb(int s, int zoom) {
  QImage image = canvas(s * zoom, s * zoom, Qt::black);
  QPainter p(&image);
  prepare(p);
  p.scale(zoom, zoom);
  const double u = 1.0;
  paintPlate(p, QRectF(0, 0, s, s), QColor(62, 66, 84), u);
  const QPointF c(s * 0.45, s * 0.60);
  const double radius = s * 0.29;
  // fuse first, the sphere covers its root
  QPainterPath fuse;
  fuse.moveTo(c + QPointF(radius * 0.55, -radius * 0.75));
  fuse.cubicTo(QPointF(s * 0.70, s * 0.12), QPointF(s * 0.82, s * 0.34),
               QPointF(s * 0.80, s * 0.19));
  p.setBrush(Qt::NoBrush);
  // The line width scales with s but never drops below 1.3 units, so small sizes keep a visible
  // fuse.
  p.setPen(QPen(QColor(214, 184, 120), std::max(1.3, s * 0.07), Qt::SolidLine, Qt::RoundCap));
  p.drawPath(fuse);
  p.setPen(Qt::NoPen);
  // save/restore undo the translate and 40° rotation used for the cap, so the sphere is drawn in
  // unrotated coordinates.
  p.save();
  p.translate(c + QPointF(radius * 0.55, -radius * 0.72));
  p.rotate(40);
  p.setBrush(QColor(120, 124, 138));
  p.drawRoundedRect(QRectF(-s * 0.08, -s * 0.07, s * 0.16, s * 0.12), 1.0, 1.0);
  p.restore();
  QRadialGradient body(c, radius, c - QPointF(radius * 0.4, radius * 0.45));
  body.setColorAt(0.0, QColor(140, 146, 165));
  body.setColorAt(0.35, QColor(42, 44, 54));
  body.setColorAt(1.0, QColor(6, 6, 10));
  p.setBrush(body);
  p.drawEllipse(c, radius, radius);
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(c - QPointF(radius * 0.42, radius * 0.45), radius * 0.17, radius * 0.12);
  // The spark is centred within a hundredth of s of the fuse's end point and is drawn last, so it
  // covers the tip.
  paintSpark(p, QPointF(s * 0.80, s * 0.18), s * 0.17);
  return image;
}

QImage drip(int s, int zoom) {
  QImage image = canvas(s * zoom, s * zoom, Qt::black);
  QPainter p(&image);
  prepare(p);
  p.scale(zoom, zoom);
  paintPlate(p, QRectF(0, 0, s, s), QColor(196, 216, 236), 1.0);
  // a drop: pointed top, round belly
  const double cx = s * 0.5, top = s * 0.13, belly = s * 0.62, radius = s * 0.25;
  QPainterPath drop;
  drop.moveTo(cx, top);
  drop.cubicTo(QPointF(cx + radius * 0.25, top + s * 0.16),
               QPointF(cx + radius, belly - radius * 0.9), QPointF(cx + radius, belly));
  // arcTo starts at 0°, the right side at belly height, and sweeps −180°, clockwise on screen. It
  // runs through the bottom to the left side, closing the round belly before the second curve
  // climbs back to the tip.
  drop.arcTo(QRectF(cx - radius, belly - radius, 2 * radius, 2 * radius), 0, -180);
  drop.cubicTo(QPointF(cx - radius, belly - radius * 0.9),
               QPointF(cx - radius * 0.25, top + s * 0.16), QPointF(cx, top));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 70, 120, 70));
  // The same outline, moved 5% down and right and drawn first in translucent blue, is the drop's
  // shadow.
  p.drawPath(drop.translated(s * 0.05, s * 0.05));
  QRadialGradient g(QPointF(cx - radius * 0.3, belly - radius * 0.3), radius * 1.6);
  g.setColorAt(0.0, QColor(130, 205, 255));
  g.setColorAt(0.5, QColor(24, 112, 232));
  g.setColorAt(1.0, QColor(10, 48, 150));
  p.setBrush(g);
  p.setPen(QPen(QColor(12, 52, 140), 1.0));
  p.drawPath(drop);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 215));
  p.drawEllipse(QPointF(cx - radius * 0.42, belly - radius * 0.25), radius * 0.16, radius * 0.30);
  return image;
}

QImage grease(int s, int zoom) {
  // drawn whole, then cut into its left and right cells
  QImage image = canvas(2 * s * zoom, s * zoom, Qt::black);
  QPainter p(&image);
  prepare(p);
  p.scale(zoom, zoom);
  paintPlate(p, QRectF(0, 0, 2 * s, s), QColor(66, 52, 38), 1.0);
  QPainterPath blob;
  // One wide rounded bar spans both cells. Each drip tail starts at y = 0.46·s inside the bar, and
  // united() merges them into one outline, so the stroke shows no inner seams.
  blob.addRoundedRect(QRectF(s * 0.10, s * 0.12, 2 * s - s * 0.20, s * 0.46), s * 0.23, s * 0.23);
  // x and width are measured in cells. The middle drip covers 1.06 ± 0.13, so it straddles the cut
  // at x = 1 and is split between maslo1 and maslo2.
  const struct {
    double x, len, width;
  } drips[] = {{0.46, 0.34, 0.22}, {1.06, 0.44, 0.26}, {1.56, 0.28, 0.20}};
  for (const auto& d : drips) {
    QPainterPath tail;
    const double w = s * d.width, x = s * d.x, y = s * 0.46, end = y + s * d.len;
    tail.moveTo(x - w / 2, y);
    tail.cubicTo(QPointF(x - w / 2, end - w * 0.4), QPointF(x - w / 2, end), QPointF(x, end));
    tail.cubicTo(QPointF(x + w / 2, end), QPointF(x + w / 2, end - w * 0.4), QPointF(x + w / 2, y));
    tail.closeSubpath();
    blob = blob.united(tail);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 80));
  p.drawPath(blob.translated(s * 0.05, s * 0.06));
  QLinearGradient g(0, s * 0.14, 0, s * 0.9);
  g.setColorAt(0.0, QColor(255, 234, 132));
  g.setColorAt(0.45, QColor(240, 178, 34));
  g.setColorAt(1.0, QColor(168, 98, 8));
  p.setBrush(g);
  p.setPen(QPen(QColor(112, 62, 6), 1.0));
  p.drawPath(blob);
  p.setPen(Qt::NoPen);
  QLinearGradient shine(0, s * 0.18, 0, s * 0.36);
  shine.setColorAt(0, QColor(255, 255, 255, 200));
  shine.setColorAt(1, QColor(255, 255, 255, 20));
  p.setBrush(shine);
  p.drawRoundedRect(QRectF(s * 0.28, s * 0.17, 2 * s - s * 0.56, s * 0.13), s * 0.065, s * 0.065);
  // each drip catches a glint at its tip
  p.setBrush(QColor(255, 248, 210, 170));
  for (const auto& d : drips) {
    // Each glint sits a little left of its drip's centre line, just above the tip at y = (0.46 +
    // len)·s.
    p.drawEllipse(QPointF(s * d.x - s * d.width * 0.18, s * (0.46 + d.len) - s * d.width * 0.45),
                  s * 0.035, s * 0.05);
  }
  return image;
}

QImage destroyer(int s, int zoom) {
  const double w = 2.0 * s;
  QImage image = canvas(2 * s * zoom, 2 * s * zoom, Qt::black);
  QPainter p(&image);
  prepare(p);
  p.scale(zoom, zoom);
  const QRectF all(0, 0, w, w);
  // hazard stripes round the edge
  p.fillRect(all, QColor(24, 24, 28));
  const double frame = s * 0.20;
  p.save();
  QPainterPath ring;
  // The two nested rectangles in one path use the default odd-even fill, so the clip is only the
  // ring between the 1-unit inset and the frame.
  ring.addRect(all.adjusted(1, 1, -1, -1));
  ring.addRect(all.adjusted(frame, frame, -frame, -frame));
  p.setClipPath(ring);
  p.fillRect(all, QColor(250, 196, 18));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 22));
  const double step = s * 0.36;
  // Each stripe is a parallelogram that leans left by w over the full height. Starting at −w and
  // running to 2w draws every stripe that crosses the image.
  for (double x = -w; x < 2 * w; x += step * 2) {
    p.drawPolygon(QPolygonF(
        {QPointF(x, 0), QPointF(x + step, 0), QPointF(x + step - w, w), QPointF(x - w, w)}));
  }
  p.restore();
  const QRectF inner = all.adjusted(frame, frame, -frame, -frame);
  QRadialGradient core(inner.center(), inner.width() * 0.7);
  core.setColorAt(0, QColor(150, 18, 14));
  core.setColorAt(1, QColor(36, 2, 4));
  p.fillRect(inner, core);
  p.setPen(QPen(QColor(10, 10, 12), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(inner.adjusted(-0.5, -0.5, 0.5, 0.5));

  // the skull
  const QPointF c(w * 0.5, w * 0.47);
  // inner is 1.6·s wide (2s minus two frames of 0.2·s), so at s = 30 one skull unit is 1.6 units
  // before zoom.
  const double k = inner.width() / 30.0;  // skull drawn on a 30-unit grid
  QPainterPath skull;
  skull.addEllipse(c + QPointF(0, -2.5 * k), 10.5 * k, 10.0 * k);
  skull.addRoundedRect(QRectF(c.x() - 6.0 * k, c.y() + 4.0 * k, 12.0 * k, 7.5 * k), 2.5 * k,
                       2.5 * k);
  skull.setFillRule(Qt::WindingFill);
  // With winding fill, simplified() merges the cranium ellipse and the jaw rectangle into one
  // outline, so the pen does not draw the jaw's top edge across the skull.
  skull = skull.simplified();
  QLinearGradient bone(0, c.y() - 12 * k, 0, c.y() + 12 * k);
  bone.setColorAt(0, QColor(252, 248, 236));
  bone.setColorAt(1, QColor(196, 186, 164));
  p.setPen(QPen(QColor(40, 8, 6), std::max(1.0, k * 0.7)));
  p.setBrush(bone);
  p.drawPath(skull);
  p.setPen(Qt::NoPen);
  for (int side : {-1, 1}) {
    const QPointF eye = c + QPointF(side * 4.4 * k, -1.5 * k);
    p.setBrush(QColor(28, 6, 6));
    p.drawEllipse(eye, 3.4 * k, 3.2 * k);
    QRadialGradient glow(eye, 2.2 * k);
    glow.setColorAt(0, QColor(255, 90, 40, 255));
    glow.setColorAt(1, QColor(255, 40, 20, 0));
    p.setBrush(glow);
    p.drawEllipse(eye, 2.2 * k, 2.2 * k);
  }
  p.setBrush(QColor(28, 6, 6));
  p.drawPolygon(QPolygonF(
      {c + QPointF(0, 2.2 * k), c + QPointF(-1.6 * k, 5.0 * k), c + QPointF(1.6 * k, 5.0 * k)}));
  p.setPen(QPen(QColor(60, 20, 14), std::max(1.0, k * 0.8)));
  for (int i = -2; i <= 2; ++i) {
    const double x = c.x() + i * 2.2 * k;
    p.drawLine(QPointF(x, c.y() + 7.6 * k), QPointF(x, c.y() + 11.2 * k));
  }
  return image;
}

QImage builder(int s, int zoom) {
  const double w = 2.0 * s;
  QImage image = canvas(2 * s * zoom, 2 * s * zoom, Qt::black);
  QPainter p(&image);
  prepare(p);
  p.scale(zoom, zoom);
  const QRectF all(0, 0, w, w);
  p.fillRect(all, QColor(206, 196, 178));  // mortar
  // Six rows of three full bricks span the 2s width; gap is at least one unit.
  const double rowH = w / 6.0, brickW = w / 3.0, gap = std::max(1.0, s * 0.05);
  // The seed depends only on s.
  Rng rng(20240613u + static_cast<std::uint32_t>(s));
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 6; ++row) {
    // Odd rows start half a brick to the left, so four bricks per row cover the width. In even
    // rows, the fourth brick starts at the right edge and falls outside the image.
    const double offset = (row % 2) ? -brickW / 2 : 0.0;
    for (int col = 0; col < 4; ++col) {
      const QRectF brick(offset + col * brickW + gap / 2, row * rowH + gap / 2, brickW - gap,
                         rowH - gap);
      // Draws one uniform value per brick, in row-major order, so changing the loop order changes
      // which brick gets which shade.
      const QColor base = mix(QColor(190, 84, 52), QColor(160, 66, 40), rng.uniform(0, 1));
      QLinearGradient g(brick.topLeft(), brick.bottomLeft());
      g.setColorAt(0, tint(base, 0.22));
      g.setColorAt(1, shade(base, 0.18));
      p.setBrush(g);
      p.drawRoundedRect(brick, gap, gap);
    }
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(70, 40, 24), 1.0));
  p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));

  // a green badge with a plus: this piece adds blocks
  const QPointF c = all.center();
  const double radius = w * 0.30;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawEllipse(c + QPointF(s * 0.06, s * 0.08), radius, radius);
  QRadialGradient g(c, radius, c - QPointF(radius * 0.4, radius * 0.5));
  g.setColorAt(0, QColor(150, 240, 130));
  g.setColorAt(0.6, QColor(44, 170, 60));
  g.setColorAt(1, QColor(18, 110, 36));
  p.setBrush(g);
  p.setPen(QPen(QColor(255, 255, 255), std::max(1.5, s * 0.09)));
  p.drawEllipse(c, radius, radius);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  const double arm = radius * 0.62, thick = radius * 0.34;
  p.drawRoundedRect(QRectF(c.x() - arm, c.y() - thick / 2, 2 * arm, thick), thick * 0.25,
                    thick * 0.25);
  p.drawRoundedRect(QRectF(c.x() - thick / 2, c.y() - arm, thick, 2 * arm), thick * 0.25,
                    thick * 0.25);
  return image;
}

QImage boom(int s, int zoom) {
  QImage image = canvas(s * zoom, s * zoom, Qt::black);
  QPainter p(&image);
  prepare(p);
  p.scale(zoom, zoom);
  const QRectF all(0, 0, s, s);
  const QPointF c = all.center();
  QRadialGradient fire(c, s * 0.72);
  fire.setColorAt(0.00, QColor(255, 255, 244));
  fire.setColorAt(0.22, QColor(255, 240, 130));
  fire.setColorAt(0.50, QColor(255, 152, 28));
  fire.setColorAt(0.80, QColor(214, 52, 12));
  fire.setColorAt(1.00, QColor(110, 16, 6));
  p.fillRect(all, fire);
  QPolygonF star;
  for (int i = 0; i < 16; ++i) {
    // Sixteen points rotated by π/16, so no ray lies on an axis. Tips at 0.50·s and 0.40·s
    // alternate, so the longest rays reach as far as the edge is from the centre.
    const double a = i * M_PI / 8.0 + M_PI / 16;
    const double rr = (i % 2 == 0) ? s * ((i % 4 == 0) ? 0.50 : 0.40) : s * 0.17;
    star << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 252, 210, 200));
  p.drawPolygon(star);
  QRadialGradient core(c, s * 0.22);
  core.setColorAt(0, QColor(255, 255, 255, 255));
  core.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(core);
  p.drawEllipse(c, s * 0.22, s * 0.22);
  return image;
}

}  // namespace

const std::vector<QString>& magicNames() {
  // The order here matches the order in which magicPictures pushes its images.
  static const std::vector<QString> names = {
      QStringLiteral("bomb"),     QStringLiteral("tek"),      QStringLiteral("maslo1"),
      QStringLiteral("maslo2"),   QStringLiteral("destroy1"), QStringLiteral("destroy2"),
      QStringLiteral("destroy3"), QStringLiteral("destroy4"), QStringLiteral("build1"),
      QStringLiteral("build2"),   QStringLiteral("build3"),   QStringLiteral("build4"),
      QStringLiteral("boom")};
  return names;
}

std::vector<NamedImage> magicPictures(int size, int zoom) {
  const int s = size;
  const int z = s * zoom;  // a cell in the picture's own pixels
  std::vector<NamedImage> out;
  out.push_back({QStringLiteral("bomb"), bomb(s, zoom)});
  out.push_back({QStringLiteral("tek"), drip(s, zoom)});
  // Size 24 at zoom 2 gives z = 48, so grease is 96×48 and destroyer and builder are 96×96.
  const QImage g = grease(s, zoom);
  out.push_back({QStringLiteral("maslo1"), g.copy(0, 0, z, z)});
  out.push_back({QStringLiteral("maslo2"), g.copy(z, 0, z, z)});
  const QImage d = destroyer(s, zoom);
  const QImage b = builder(s, zoom);
  // The quarters run top-left, top-right, bottom-left, bottom-right, so destroy1..4 and build1..4
  // number the cells row by row.
  const QPoint quarters[] = {{0, 0}, {z, 0}, {0, z}, {z, z}};
  for (int i = 0; i < 4; ++i) {
    out.push_back(
        {QStringLiteral("destroy%1").arg(i + 1), d.copy(QRect(quarters[i], QSize(z, z)))});
  }
  for (int i = 0; i < 4; ++i) {
    out.push_back({QStringLiteral("build%1").arg(i + 1), b.copy(QRect(quarters[i], QSize(z, z)))});
  }
  out.push_back({QStringLiteral("boom"), boom(s, zoom)});
  // Q_ASSERT checks only in debug builds, and only the number of entries, not the names.
  Q_ASSERT(out.size() == magicNames().size());
  return out;
}

}  // namespace genpics
