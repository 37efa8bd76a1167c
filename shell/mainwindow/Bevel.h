#pragma once
// The sunken two-pixel border around the well and the preview, which sets
// them into the window's background picture.
#include <QPainter>
#include <QRect>

namespace ostak {

inline constexpr int kBevel = 2;

inline void DrawSunkenBevel(QPainter& p, const QRect& r) {
  auto line = [&p](int x1, int y1, int x2, int y2, QColor c) {
    p.setPen(c);
    p.drawLine(x1, y1, x2, y2);
  };
  const QColor shadow(128, 128, 128), dark(64, 64, 64), light(255, 255, 255), face(212, 208, 200);
  line(r.left(), r.top(), r.right() - 1, r.top(), shadow);
  line(r.left(), r.top(), r.left(), r.bottom() - 1, shadow);
  line(r.left(), r.bottom(), r.right(), r.bottom(), light);
  line(r.right(), r.top(), r.right(), r.bottom(), light);
  line(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1, dark);
  line(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2, dark);
  line(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1, face);
  line(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1, face);
}

}  // namespace ostak
