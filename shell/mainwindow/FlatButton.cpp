#include "shell/mainwindow/FlatButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace ostak {

FlatButton::FlatButton(const QString& caption, Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
  // The caption names the button for screen readers; the face shows a symbol.
  setAccessibleName(caption);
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
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool down = isDown();
  const bool enabled = isEnabled();
  const qreal radius = height() / 6.0;

  // A translucent face lets the window's picture show through.
  QColor face(20, 24, 48, down ? 200 : hover_ && enabled ? 150 : 110);
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(r, radius, radius);
  if ((hover_ && enabled) || down) {
    // One outline along the whole rounded edge, at any scale: light under
    // the pointer, dark while pressed.
    QPen pen(down ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 190));
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
  }

  // The same yellow for both symbols; the outline shows the hover.
  const QColor ink = enabled ? QColor(255, 255, 0) : QColor(160, 160, 160);
  // A symbol reads the same in every language: no words on the button.
  const qreal g = height() * 0.5;
  const qreal shift = down ? 1 : 0;
  const QPointF c(width() / 2.0 + shift, height() / 2.0 + shift);
  QPainterPath glyph;
  if (glyph_ == Glyph::Play) {
    // a triangle whose middle sits on the button's middle
    glyph.moveTo(c.x() - g * 0.40, c.y() - g / 2);
    glyph.lineTo(c.x() + g * 0.47, c.y());
    glyph.lineTo(c.x() - g * 0.40, c.y() + g / 2);
    glyph.closeSubpath();
  } else if (glyph_ == Glyph::Pause) {
    const qreal bar = g * 0.3, gap = g * 0.28;
    glyph.addRoundedRect(QRectF(c.x() - gap / 2 - bar, c.y() - g / 2, bar, g), bar * 0.2,
                         bar * 0.2);
    glyph.addRoundedRect(QRectF(c.x() + gap / 2, c.y() - g / 2, bar, g), bar * 0.2, bar * 0.2);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 160));
  p.drawPath(glyph.translated(1, 1));
  p.setBrush(ink);
  p.drawPath(glyph);
}

}  // namespace ostak
