/*
 * Shows the 10 x 18 well from an off-screen buffer that has one spare row and column. The buffer
 * is sized by SetGeometryPx and filled with the background colour, and DrawCell paints pictures
 * into it. Each paint copies the cells part of the buffer to CellsRect, centred in the widget, and
 * frames it with a sunken bevel.
 */
#include "shell/mainwindow/WellView.h"

#include <QPainter>

#include "shell/mainwindow/Bevel.h"

namespace ostak {
namespace {
constexpr int kColumns = 10;
constexpr int kRows = 18;
}  // namespace

WellView::WellView(const ShellSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
  // Not opaque: the strip outside the border shows the window's picture.
  setFocusPolicy(Qt::StrongFocus);
  SetGeometryPx(255, 455, 25);
}

void WellView::SetGeometryPx(int width, int height, int cellSize, int pixelRatio) {
  cellSize_ = cellSize;
  setFixedSize(width, height);
  // One spare row and column: the buffer is shown from its point (1, 1).
  const int ratio = pixelRatio > 1 ? pixelRatio : 1;
  // At 25-pixel cells and ratio 1 the buffer is 251 x 451 pixels. At ratio 2 it is 502 x 902
  // device pixels, still 251 x 451 logical pixels.
  buffer_ = QImage((1 + kColumns * cellSize) * ratio, (1 + kRows * cellSize) * ratio,
                   QImage::Format_RGB32);
  buffer_.setDevicePixelRatio(ratio);
  buffer_.fill(back_);
}

void WellView::SetBackColor(const QColor& color) {
  back_ = color;
  buffer_.fill(back_);
}

QRect WellView::CellsRect() const {
  const QSize cells(kColumns * cellSize_, kRows * cellSize_);
  const QSize frame = cells + QSize(2 * kBevel, 2 * kBevel);
  // The board's space left beyond the frame is halved on each side, and an odd pixel goes right or
  // bottom.
  const QPoint margin((width() - frame.width()) / 2, (height() - frame.height()) / 2);
  return QRect(margin + QPoint(kBevel, kBevel), cells);
}

void WellView::DrawCell(int col, int row, const QImage& picture) {
  QPainter p(&buffer_);
  // Columns and rows count from 1. With 25-pixel cells, cell (1, 1) starts at buffer point (1, 1)
  // and cell (10, 18) at (226, 426).
  p.drawImage(QPoint(1 + cellSize_ * (col - 1), 1 + cellSize_ * (row - 1)), picture);
}

void WellView::Present() { update(); }

void WellView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect cells = CellsRect();
  const qreal ratio = buffer_.devicePixelRatio();
  // The source rectangle is in device pixels, hence the multiplication by the ratio. It starts
  // past the spare row and column.
  p.drawImage(cells, buffer_, QRectF(ratio, ratio, cells.width() * ratio, cells.height() * ratio));
  DrawSunkenBevel(p, cells.adjusted(-kBevel, -kBevel, kBevel, kBevel));
}

}  // namespace ostak
