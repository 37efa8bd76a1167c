#include "shell/mainwindow/WindowFit.h"

#include <algorithm>

namespace ostak {

int LargestFittingSize(std::span<const int> sizes, int wanted, const OuterSizeAt& outerAt,
                       const QRect& area) {
  if (sizes.empty()) return wanted;
  int best = sizes.front();
  for (const int size : sizes) {
    if (size > wanted) break;
    const QSize outer = outerAt(size);
    if (outer.width() <= area.width() && outer.height() <= area.height()) best = size;
  }
  return best;
}

QRect CentredInside(QSize size, QPoint centre, const QRect& area) {
  QRect frame(QPoint(0, 0), size);
  frame.moveCenter(centre);
  // Right and bottom first, so that a frame larger than the area keeps its
  // title bar and left edge on screen.
  if (frame.right() > area.right()) frame.moveRight(area.right());
  if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
  if (frame.left() < area.left()) frame.moveLeft(area.left());
  if (frame.top() < area.top()) frame.moveTop(area.top());
  return frame;
}

}  // namespace ostak
