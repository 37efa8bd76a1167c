/*
 * Paints each menu icon with QPainter in a 16 x 16 logical space and scales it to the requested
 * pixel size. DrawMenuIcon looks the key up in the Painters table, prepares a transparent
 * antialiased image, scales the painter by size / 16 and hands it to the matching drawing
 * function, so each function works only in 16-unit coordinates. Outline, Vertical, Sphere and Ball
 * are the shared pens and brushes the drawing functions build on. MenuIconKeys lists the same keys
 * in menu order; a key listed there without an entry in Painters makes DrawMenuIcon return a null
 * image.
 */
#include "tools/genicons/MenuIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Strokes sit on half units so that one-unit lines fill whole pixels at 16 px.
QPen Outline(const QColor& colour, qreal width = 1.0) {
  // Round joins and caps keep corners and line ends soft at the small sizes these icons are drawn
  // at.
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// The gradient runs along y only, in the 16-unit space, so colour changes downwards and is
// constant across each row; past either end the end colour continues.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& upper, const QColor& lower) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, upper);
  g.setColorAt(1, lower);
  return g;
}

// A lit sphere: light at the upper left, the colour's dark shade at the rim.
QRadialGradient Sphere(const QPointF& centre, qreal radius, const QColor& colour) {
  // The focal point sits 0.4 and 0.45 radii up and left of the centre: with radius 3.4 that is
  // 1.36 left and 1.53 up, where the lightest stop shows.
  QRadialGradient g(centre, radius, centre - QPointF(radius * 0.4, radius * 0.45));
  g.setColorAt(0, colour.lighter(175));
  g.setColorAt(0.55, colour);
  g.setColorAt(1, colour.darker(150));
  return g;
}

void Ball(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour) {
  // The outline is a much darker shade of the fill, so overlapping balls stay apart.
  p.setPen(Outline(colour.darker(220), 0.9));
  p.setBrush(Sphere(centre, radius, colour));
  p.drawEllipse(centre, radius, radius);
}

void NewGame(QPainter& p) {
  // A fresh piece of blocks with a sparkle above it.
  const QColor block(60, 120, 230);
  // Four 5 x 4.5 cells: three side by side at y 6.5 and one under the middle at y 11.0, a T of
  // blocks.
  for (const QPointF cell :
       {QPointF(0.5, 6.5), QPointF(5.5, 6.5), QPointF(10.5, 6.5), QPointF(5.5, 11.0)}) {
    const QRectF r(cell, QSizeF(5, 4.5));
    p.setPen(Outline(block.darker(200)));
    p.setBrush(Vertical(r.top(), r.bottom(), block.lighter(150), block));
    p.drawRect(r);
    // A translucent white line one unit inside each cell's top edge is its highlight.
    p.setPen(Outline(QColor(255, 255, 255, 150), 0.8));
    p.drawLine(r.topLeft() + QPointF(1, 1), r.topRight() + QPointF(-1, 1));
  }
  QPainterPath star;
  const QPointF c(11.5, 3.2);
  // Eight vertices alternate radius 3.2 and 1.0 at 45° steps starting straight up (−90°), so the
  // long ones make four points.
  for (int i = 0; i < 8; ++i) {
    const qreal r = i % 2 ? 1.0 : 3.2;
    const qreal a = M_PI / 4 * i - M_PI / 2;
    const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
    // The first vertex starts the subpath, the rest join it, and closeSubpath links the last back
    // to the first.
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  star.closeSubpath();
  p.setPen(Outline(QColor(200, 120, 0), 0.8));
  p.setBrush(QColor(255, 214, 40));
  p.drawPath(star);
}

void Music(QPainter& p) {
  const QColor ink(40, 80, 210);
  p.setPen(Outline(ink.darker(200), 0.6));
  p.setBrush(Vertical(1, 15, ink.lighter(150), ink));
  // The beam, slanting up to the right.
  QPolygonF beam;
  // A parallelogram whose left edge spans y 3.6 to 6.2 and right edge 1.4 to 4.0, so the two stems
  // drawn next hang from it.
  beam << QPointF(5.6, 3.6) << QPointF(13.4, 1.4) << QPointF(13.4, 4.0) << QPointF(5.6, 6.2);
  p.drawPolygon(beam);
  p.drawRect(QRectF(5.6, 4.5, 1.2, 8.0));
  p.drawRect(QRectF(12.2, 2.5, 1.2, 8.0));
  p.setPen(Outline(ink.darker(200), 0.7));
  // Each head is drawn in a coordinate system moved to its centre and turned −22°, giving a tilted
  // ellipse; save and restore keep that transform out of the next head.
  for (const QPointF head : {QPointF(4.3, 12.6), QPointF(10.9, 10.6)}) {
    p.save();
    p.translate(head);
    p.rotate(-22);
    p.drawEllipse(QPointF(0, 0), 2.6, 1.8);
    p.restore();
  }
}

void Web(QPainter& p) {
  const QPointF c(8, 8);
  p.setPen(Outline(QColor(20, 70, 150)));
  p.setBrush(Sphere(c, 6.5, QColor(50, 130, 220)));
  p.drawEllipse(c, 6.5, 6.5);
  // Land.
  QPainterPath land;
  land.moveTo(3.2, 5.0);
  land.cubicTo(4.6, 3.0, 7.4, 2.8, 7.2, 4.6);
  land.cubicTo(7.0, 6.0, 5.6, 6.2, 6.6, 7.6);
  land.cubicTo(7.6, 9.0, 7.0, 11.4, 5.8, 12.6);
  land.cubicTo(4.8, 11.0, 5.0, 9.6, 3.6, 8.8);
  land.cubicTo(2.4, 8.0, 2.4, 6.2, 3.2, 5.0);
  land.moveTo(9.6, 3.4);
  land.cubicTo(11.6, 3.0, 13.8, 5.0, 13.6, 6.6);
  land.cubicTo(13.4, 8.0, 12.0, 7.4, 11.8, 9.2);
  land.cubicTo(11.6, 11.0, 10.2, 12.0, 9.8, 10.4);
  land.cubicTo(9.4, 8.8, 8.4, 8.0, 9.0, 6.6);
  land.cubicTo(9.4, 5.6, 8.4, 4.2, 9.6, 3.4);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(2, 13, QColor(130, 215, 90), QColor(40, 140, 50)));
  // The continents are clipped to a disc of radius 6.0, half a unit inside the 6.5 globe, so no
  // land crosses its outline.
  p.drawPath(land.intersected([&] {
    QPainterPath disc;
    disc.addEllipse(c, 6.0, 6.0);
    return disc;
  }()));
}

void Help(QPainter& p) {
  const QPointF c(8, 8);
  p.setPen(Outline(QColor(20, 60, 140)));
  // The gradient reaches 7.0 while the circle is 6.9, so the darkest stop lies just past the
  // visible edge.
  p.setBrush(Sphere(c, 7.0, QColor(40, 110, 210)));
  p.drawEllipse(c, 6.9, 6.9);
  QPainterPath mark;
  mark.moveTo(5.6, 6.0);
  // The hook runs from (5.6, 6.0) over the top and down to the stem's end at (8.1, 9.6); the dot
  // sits below at y 12.2.
  mark.cubicTo(5.6, 3.2, 10.6, 3.2, 10.5, 5.9);
  mark.cubicTo(10.4, 7.6, 8.1, 7.7, 8.1, 9.6);
  QPen pen(Qt::white, 2.0);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(mark);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8.1, 12.2), 1.2, 1.2);
}

void Mail(QPainter& p) {
  const QRectF body(1.5, 3.5, 13, 9);
  p.setPen(Outline(QColor(120, 100, 70)));
  p.setBrush(Vertical(3, 13, QColor(255, 252, 240), QColor(232, 220, 190)));
  p.drawRect(body);
  QPainterPath folds;
  folds.moveTo(1.5, 12.5);
  folds.lineTo(6.5, 8.0);
  folds.moveTo(14.5, 12.5);
  folds.lineTo(9.5, 8.0);
  p.setPen(Outline(QColor(190, 170, 130), 0.8));
  p.drawPath(folds);
  QPainterPath flap;
  flap.moveTo(1.5, 3.5);
  flap.lineTo(8.0, 9.0);
  flap.lineTo(14.5, 3.5);
  p.setPen(Outline(QColor(120, 100, 70)));
  p.setBrush(Vertical(3, 9, QColor(255, 255, 250), QColor(240, 232, 210)));
  p.drawPath(flap);
  p.setPen(Outline(QColor(160, 30, 30), 0.6));
  p.setBrush(QColor(220, 50, 40));
  // The seal sits near the flap's point at (8, 9.0).
  p.drawEllipse(QPointF(8, 8.6), 1.3, 1.3);
}

void Trophy(QPainter& p) {
  const QColor edge(140, 90, 0);
  // The gradient runs left to right with its brightest stop at 35 %, a vertical band of shine on
  // the gold.
  QLinearGradient gold(2, 0, 14, 0);
  gold.setColorAt(0, QColor(250, 200, 40));
  gold.setColorAt(0.35, QColor(255, 245, 170));
  gold.setColorAt(1, QColor(205, 140, 0));
  p.setPen(Outline(edge, 1.1));
  p.setBrush(Qt::NoBrush);
  // Handles.
  p.drawArc(QRectF(1.6, 2.8, 4.4, 5.0), 90 * 16, 180 * 16);
  p.drawArc(QRectF(10.0, 2.8, 4.4, 5.0), -90 * 16, 180 * 16);
  QPainterPath cup;
  cup.moveTo(3.5, 1.5);
  cup.lineTo(12.5, 1.5);
  cup.cubicTo(12.5, 6.5, 10.5, 9.5, 8.0, 9.5);
  cup.cubicTo(5.5, 9.5, 3.5, 6.5, 3.5, 1.5);
  cup.closeSubpath();
  p.setPen(Outline(edge));
  p.setBrush(gold);
  p.drawPath(cup);
  p.drawRect(QRectF(7.0, 9.5, 2.0, 2.5));
  p.drawRect(QRectF(4.5, 12.0, 7.0, 2.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 170));
  // A translucent white strip on the cup's left is its highlight.
  p.drawRect(QRectF(5.2, 2.5, 1.2, 4.0));
}

void Palette(QPainter& p) {
  QPainterPath board;
  board.addEllipse(QRectF(1.5, 2.5, 13, 11));
  QPainterPath notch;
  notch.addEllipse(QPointF(10.8, 11.6), 2.6, 2.2);
  // The notch bites the lower right edge and the hole cuts through, leaving one path stroked as a
  // single outline.
  board = board.subtracted(notch);
  QPainterPath hole;
  hole.addEllipse(QPointF(5.0, 10.0), 1.2, 1.0);
  board = board.subtracted(hole);
  p.setPen(Outline(QColor(130, 90, 40)));
  p.setBrush(Vertical(2, 14, QColor(250, 222, 170), QColor(215, 170, 105)));
  p.drawPath(board);
  const std::pair<QPointF, QColor> dabs[] = {{{4.6, 6.0}, QColor(230, 40, 40)},
                                             {{8.0, 4.6}, QColor(250, 210, 30)},
                                             {{11.6, 5.6}, QColor(40, 170, 60)},
                                             {{12.2, 8.8}, QColor(40, 100, 230)}};
  // Each dab is outlined in a darker shade of its own colour.
  for (const auto& [at, colour] : dabs) {
    p.setPen(Outline(colour.darker(170), 0.6));
    p.setBrush(colour);
    p.drawEllipse(at, 1.5, 1.5);
  }
}

void GamePad(QPainter& p) {
  QPainterPath body;
  body.moveTo(4.0, 4.5);
  body.lineTo(12.0, 4.5);
  body.cubicTo(14.5, 4.5, 15.5, 9.0, 15.0, 12.0);
  body.cubicTo(14.6, 14.0, 12.6, 13.6, 11.6, 11.5);
  body.lineTo(4.4, 11.5);
  body.cubicTo(3.4, 13.6, 1.4, 14.0, 1.0, 12.0);
  body.cubicTo(0.5, 9.0, 1.5, 4.5, 4.0, 4.5);
  body.closeSubpath();
  p.setPen(Outline(QColor(40, 44, 52)));
  p.setBrush(Vertical(4, 14, QColor(150, 156, 170), QColor(80, 86, 100)));
  p.drawPath(body);
  // Cross pad.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 32, 38));
  // A 4 x 1.6 bar and a 1.6 x 4 bar, both centred on (5, 8), make the cross with no outline.
  p.drawRect(QRectF(3.0, 7.2, 4.0, 1.6));
  p.drawRect(QRectF(4.2, 6.0, 1.6, 4.0));
  // Buttons.
  p.setBrush(QColor(255, 80, 70));
  p.drawEllipse(QPointF(11.9, 7.0), 1.25, 1.25);
  p.setBrush(QColor(90, 230, 110));
  p.drawEllipse(QPointF(10.0, 9.0), 1.25, 1.25);
}

void Cards(QPainter& p) {
  // The back card is drawn turned −14° about (6, 8), its rectangle given around that origin;
  // restore returns to the plain space before the face card, which overlaps it on the right.
  p.save();
  p.translate(6.0, 8.0);
  p.rotate(-14);
  p.setPen(Outline(QColor(20, 40, 110)));
  p.setBrush(Vertical(-5, 5, QColor(90, 130, 230), QColor(30, 60, 160)));
  p.drawRoundedRect(QRectF(-3.5, -5.5, 7, 10.5), 1, 1);
  p.restore();
  const QRectF face(6.5, 3.5, 7, 10.5);
  p.setPen(Outline(QColor(90, 90, 100)));
  p.setBrush(Vertical(3, 14, Qt::white, QColor(230, 232, 238)));
  p.drawRoundedRect(face, 1, 1);
  QPainterPath heart;
  heart.moveTo(10.0, 11.4);
  heart.cubicTo(7.0, 9.2, 7.6, 6.2, 10.0, 7.6);
  heart.cubicTo(12.4, 6.2, 13.0, 9.2, 10.0, 11.4);
  p.setPen(Outline(QColor(150, 10, 20), 0.6));
  p.setBrush(QColor(220, 30, 40));
  p.drawPath(heart);
}

void Chess(QPainter& p) {
  // A pawn.
  QPainterPath piece;
  piece.addEllipse(QPointF(8, 3.9), 2.4, 2.4);
  QPainterPath body;
  body.moveTo(6.3, 6.6);
  body.lineTo(9.7, 6.6);
  body.cubicTo(9.8, 9.0, 10.6, 10.8, 11.8, 12.2);
  body.lineTo(4.2, 12.2);
  body.cubicTo(5.4, 10.8, 6.2, 9.0, 6.3, 6.6);
  body.closeSubpath();
  // Head and body are united, base and collar added as further subpaths, and simplified merges
  // every overlap so only the pawn's outer silhouette is stroked.
  piece = piece.united(body);
  piece.addRoundedRect(QRectF(2.5, 12.0, 11, 2.5), 0.8, 0.8);
  piece.addRoundedRect(QRectF(5.0, 6.2, 6, 1.4), 0.6, 0.6);
  piece = piece.simplified();
  p.setPen(Outline(QColor(70, 55, 40)));
  QLinearGradient ivory(3, 0, 13, 0);
  ivory.setColorAt(0, QColor(235, 220, 190));
  ivory.setColorAt(0.35, QColor(255, 252, 240));
  ivory.setColorAt(1, QColor(190, 165, 125));
  p.setBrush(ivory);
  p.drawPath(piece);
}

void Mahjong(QPainter& p) {
  // The tile's green back shows at its side and bottom.
  p.setPen(Outline(QColor(20, 90, 50)));
  p.setBrush(QColor(40, 150, 80));
  // The face, drawn next at (2.5, 1.5), covers this back except where it reaches to x 13.5 and y
  // 14.5.
  p.drawRoundedRect(QRectF(3.5, 2.5, 10, 12), 1.5, 1.5);
  p.setPen(Outline(QColor(150, 140, 110)));
  p.setBrush(Vertical(1, 13, QColor(255, 253, 240), QColor(235, 226, 200)));
  p.drawRoundedRect(QRectF(2.5, 1.5, 9.5, 11.5), 1.5, 1.5);
  p.setPen(Outline(QColor(30, 80, 170), 1.2));
  p.setBrush(Qt::NoBrush);
  // Ring and dot are centred on the face, whose x runs 2.5 to 12 and y 1.5 to 13.
  p.drawEllipse(QPointF(7.25, 7.25), 3.0, 3.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 40, 40));
  p.drawEllipse(QPointF(7.25, 7.25), 1.3, 1.3);
}

void Balls(QPainter& p) {
  // Two balls below and one on top; the top one is drawn last and overlaps both.
  Ball(p, QPointF(4.8, 11.0), 3.4, QColor(220, 40, 40));
  Ball(p, QPointF(11.2, 11.0), 3.4, QColor(40, 170, 60));
  Ball(p, QPointF(8.0, 5.0), 3.4, QColor(40, 100, 220));
}

void Mine(QPainter& p) {
  const QPointF c(8, 8);
  QPen spike(QColor(60, 64, 74), 1.4);
  spike.setCapStyle(Qt::RoundCap);
  p.setPen(spike);
  // Eight spikes at 45° steps, alternating 6.6 and 5.6 long; the body drawn afterwards hides their
  // inner parts so only the tips show.
  for (int i = 0; i < 8; ++i) {
    const qreal a = M_PI / 4 * i;
    const qreal r = i % 2 ? 5.6 : 6.6;
    p.drawLine(c, c + QPointF(r * std::cos(a), r * std::sin(a)));
  }
  p.setPen(Outline(QColor(30, 32, 38)));
  p.setBrush(Sphere(c, 4.6, QColor(110, 116, 130)));
  // The gradient is laid out for radius 4.6 but the body is 4.4, so its rim stays a little lighter
  // than the darkest stop.
  p.drawEllipse(c, 4.4, 4.4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  p.drawEllipse(QPointF(6.4, 6.4), 1.2, 1.2);
}

void Words(QPainter& p) {
  p.setPen(Outline(QColor(140, 110, 60)));
  p.setBrush(Vertical(2, 14, QColor(255, 240, 200), QColor(230, 200, 140)));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
  QPainterPath letter;
  letter.moveTo(4.4, 12.0);
  letter.lineTo(7.6, 3.6);
  letter.lineTo(8.4, 3.6);
  letter.lineTo(11.6, 12.0);
  letter.moveTo(5.7, 9.0);
  letter.lineTo(10.3, 9.0);
  // Miter joins and flat caps keep the letter's apex and ends sharp, unlike the rounded Outline
  // pen.
  QPen pen(QColor(60, 40, 20), 1.7);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(letter);
}

void Dice(QPainter& p) {
  p.setPen(Outline(QColor(90, 90, 100)));
  p.setBrush(Vertical(2, 14, Qt::white, QColor(215, 218, 228)));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 40));
  // The five pips of a five; the centre one is then painted over in red.
  for (const QPointF pip :
       {QPointF(5, 5), QPointF(11, 5), QPointF(8, 8), QPointF(5, 11), QPointF(11, 11)})
    p.drawEllipse(pip, 1.35, 1.35);
  p.setBrush(QColor(200, 30, 30));
  p.drawEllipse(QPointF(8, 8), 1.35, 1.35);
}

void Gem(QPainter& p) {
  // A pentagon: flat top from tl to tr, shoulders at ml and mr, point at the bottom.
  const QPointF tl(4.5, 2.5), tr(11.5, 2.5), ml(1.5, 6.0), mr(14.5, 6.0), bottom(8, 14.5);
  QPainterPath gem;
  gem.moveTo(tl);
  gem.lineTo(tr);
  gem.lineTo(mr);
  gem.lineTo(bottom);
  gem.lineTo(ml);
  gem.closeSubpath();
  QLinearGradient ice(2, 2, 14, 14);
  ice.setColorAt(0, QColor(170, 240, 255));
  ice.setColorAt(0.5, QColor(40, 170, 230));
  ice.setColorAt(1, QColor(10, 80, 170));
  p.setPen(Outline(QColor(10, 60, 130)));
  p.setBrush(ice);
  p.drawPath(gem);
  // Facets.
  p.setPen(Outline(QColor(230, 250, 255, 200), 0.6));
  p.drawLine(ml, mr);
  p.drawLine(QPointF(6.0, 6.0), QPointF(8, 2.5));
  p.drawLine(QPointF(10.0, 6.0), QPointF(8, 2.5));
  p.drawLine(QPointF(6.0, 6.0), bottom);
  p.drawLine(QPointF(10.0, 6.0), bottom);
}

void Snake(QPainter& p) {
  QPainterPath body;
  body.moveTo(2.5, 13.0);
  body.cubicTo(6.0, 14.5, 9.0, 12.5, 7.5, 9.5);
  body.cubicTo(6.0, 6.5, 5.0, 4.0, 8.5, 3.5);
  body.lineTo(11.0, 3.5);
  // The same path is stroked twice, wide and dark then narrow and light, leaving a dark border
  // (3.6 − 2.0) / 2 = 0.8 units wide on each side.
  QPen outer(QColor(20, 90, 20), 3.6);
  outer.setCapStyle(Qt::RoundCap);
  p.setPen(outer);
  p.setBrush(Qt::NoBrush);
  p.drawPath(body);
  QPen inner(QColor(110, 200, 60), 2.0);
  inner.setCapStyle(Qt::RoundCap);
  p.setPen(inner);
  p.drawPath(body);
  p.setPen(Outline(QColor(20, 90, 20), 0.9));
  p.setBrush(QColor(110, 200, 60));
  p.drawEllipse(QPointF(11.8, 3.6), 2.3, 2.0);
  // The forked tongue: two short lines from one point at the head's right edge.
  p.setPen(Outline(QColor(220, 30, 30), 0.7));
  p.drawLine(QPointF(14.0, 3.8), QPointF(15.3, 3.2));
  p.drawLine(QPointF(14.0, 3.8), QPointF(15.3, 4.6));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(12.2, 2.9), 0.6, 0.6);
}

void Puzzle(QPainter& p) {
  QPainterPath piece;
  piece.addRect(QRectF(2.5, 4.5, 9, 9));
  QPainterPath knob;
  knob.addEllipse(QPointF(7.0, 3.2), 2.0, 2.0);
  knob.addEllipse(QPointF(12.8, 9.0), 2.0, 2.0);
  // Knobs joined on the top and right edges and a socket cut from the left, so the outline follows
  // the bites.
  piece = piece.united(knob);
  QPainterPath socket;
  socket.addEllipse(QPointF(2.5, 9.0), 1.7, 1.7);
  piece = piece.subtracted(socket);
  p.setPen(Outline(QColor(150, 70, 0)));
  p.setBrush(Vertical(1, 14, QColor(255, 190, 80), QColor(235, 110, 10)));
  p.drawPath(piece);
}

const std::map<QString, std::function<void(QPainter&)>>& Painters() {
  // Built once on first call; DrawMenuIcon finds drawing functions only here, so each key in
  // MenuIconKeys needs an entry.
  static const std::map<QString, std::function<void(QPainter&)>> painters = {
      {"NEW", NewGame}, {"MUSIC", Music},   {"WEB", Web},         {"HELP", Help},
      {"MAIL", Mail},   {"TABLE", Trophy},  {"COLOR", Palette},   {"CONTROL", GamePad},
      {"CARDS", Cards}, {"CHESS", Chess},   {"MAHJONG", Mahjong}, {"BALLS", Balls},
      {"MINES", Mine},  {"WORDS", Words},   {"DICE", Dice},       {"GEMS", Gem},
      {"SNAKE", Snake}, {"PUZZLE", Puzzle},
  };
  return painters;
}

}  // namespace

QStringList MenuIconKeys() {
  // The order the generator writes the files in; every key here needs a matching entry in
  // Painters.
  return {"NEW",   "MUSIC",   "WEB",   "HELP",  "MAIL",  "TABLE", "COLOR", "CONTROL", "CARDS",
          "CHESS", "MAHJONG", "BALLS", "MINES", "WORDS", "DICE",  "GEMS",  "SNAKE",   "PUZZLE"};
}

QImage DrawMenuIcon(const QString& key, int size) {
  const auto found = Painters().find(key);
  // An unknown key or a size of zero or below gives a null image.
  if (found == Painters().end() || size <= 0) return QImage();
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 16-unit space onto the image: at 32 pixels the factor is 2.0, so a one-unit line
  // becomes two pixels wide.
  painter.scale(size / 16.0, size / 16.0);
  found->second(painter);
  // Painting is ended before the image is returned.
  painter.end();
  return image;
}
