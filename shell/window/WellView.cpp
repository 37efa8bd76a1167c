/*
 * Keeps a back buffer one pixel larger each way than the widget. DrawCell paints into it, and
 * Present only schedules a repaint. paintEvent copies the buffer from its point (1, 1) into the
 * area inside the bevel.
 */
#include "WellView.h"

#include <QPainter>

#include "Bevel.h"

namespace ostak {

WellView::WellView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  SetGeometryPx(255, 455, 25);
}

void WellView::SetGeometryPx(int width, int height, int cellSize) {
  cellSize_ = cellSize;
  setFixedSize(width, height);
  // One spare row and column: the buffer is shown from its point (1, 1).
  buffer_ = QImage(width + 1, height + 1, QImage::Format_RGB32);
  // A new buffer starts as all background; earlier cells are gone until they are drawn again.
  buffer_.fill(back_);
}

void WellView::SetBackColor(const QColor& color) {
  back_ = color;
  buffer_.fill(back_);
}

void WellView::DrawCell(int col, int row, const QImage& picture) {
  QPainter p(&buffer_);
  // col and row are 1-based. With 25 px cells, cell (1, 1) goes to buffer (1, 1) and cell (3, 2)
  // to (51, 26).
  p.drawImage(1 + cellSize_ * (col - 1), 1 + cellSize_ * (row - 1), picture, 0, 0, cellSize_,
              cellSize_);
}

void WellView::Present() { update(); }

void WellView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect client = rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
  // Only the area inside the bevel is copied, so the buffer's spare row and column 0 are never
  // shown.
  p.drawImage(client.topLeft(), buffer_, QRect(QPoint(1, 1), client.size()));
  DrawSunkenBevel(p, rect());
}

}  // namespace ostak
