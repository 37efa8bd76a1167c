/*
 * Draws a flat push button by hand: a translucent rounded face, an optional play or pause glyph
 * and a bold yellow caption with a dark shadow. Entering and leaving the button set hover_ and
 * repaint, so the face, bevel and ink follow the pointer. While the button is down, the bevel
 * colours swap and the contents move one pixel down and right.
 */
#include "FlatButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace ostak {

FlatButton::FlatButton(const QString& caption, Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
  setText(caption);
  // The well keeps the keyboard: a focused button would eat Space.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

QSize FlatButton::sizeHint() const { return {100, 35}; }

void FlatButton::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void FlatButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the antialiased outline inside the widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool down = isDown();
  const bool enabled = isEnabled();
  const qreal radius = height() / 6.0;

  // A translucent face lets the window's picture show through.
  QColor face(20, 24, 48, down ? 200 : hover_ && enabled ? 150 : 110);
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(r, radius, radius);
  // Raised on hover (light top and left, dark bottom and right), sunk when down; each line stops
  // one radius short of the corners.
  if (hover_ || down) {
    QColor hi = down ? QColor(0, 0, 0, 160) : QColor(255, 255, 255, 170);
    QColor lo = down ? QColor(255, 255, 255, 120) : QColor(0, 0, 0, 170);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hi, 1));
    p.drawLine(r.topLeft() + QPointF(radius, 0), r.topRight() - QPointF(radius, 0));
    p.drawLine(r.topLeft() + QPointF(0, radius), r.bottomLeft() - QPointF(0, radius));
    p.setPen(QPen(lo, 1));
    p.drawLine(r.bottomLeft() + QPointF(radius, 0), r.bottomRight() - QPointF(radius, 0));
    p.drawLine(r.topRight() + QPointF(0, radius), r.bottomRight() - QPointF(0, radius));
  }

  const QColor ink = !enabled ? QColor(160, 160, 160) : hover_ ? QColor(255, 240, 120) : QColor(255, 255, 0);
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  const QFontMetrics fm(f);
  // The glyph is two thirds of the font height with half that as gap: a font height of 18 gives g
  // 12 and gap 6.
  const int g = glyph_ == Glyph::None ? 0 : fm.height() * 2 / 3;
  const int gap = g ? g / 2 : 0;
  const int textW = fm.horizontalAdvance(text());
  const int total = g + gap + textW;
  const int shift = down ? 1 : 0;
  // Glyph, gap and text are centred as one group: width 100 and total 60 give x 20, or 21 while
  // down.
  int x = (width() - total) / 2 + shift;
  const int cy = height() / 2 + shift;

  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  if (glyph_ == Glyph::Play) {
    QPainterPath tri;
    tri.moveTo(x, cy - g / 2.0);
    // 0.87 is about half the square root of 3, so the triangle is nearly equilateral.
    tri.lineTo(x + g * 0.87, cy);
    tri.lineTo(x, cy + g / 2.0);
    tri.closeSubpath();
    p.drawPath(tri);
  } else if (glyph_ == Glyph::Pause) {
    // Two bars, each a third of g wide, at the left and right edges of a g by g square.
    const qreal bw = g / 3.0;
    p.drawRect(QRectF(x, cy - g / 2.0, bw, g));
    p.drawRect(QRectF(x + g - bw, cy - g / 2.0, bw, g));
  }
  x += g + gap;
  // The shadow copy goes one pixel right and down first, so the ink text lands on top.
  p.setPen(QColor(0, 0, 0, 160));
  p.drawText(QRect(x + 1, 1 + shift, textW + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  p.setPen(ink);
  p.drawText(QRect(x, shift, textW + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace ostak
