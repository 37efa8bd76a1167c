#include "shell/mainwindow/PreviewView.h"

#include <QPainter>

#include "shell/mainwindow/Bevel.h"
#include "shell/mainwindow/BlockPictures.h"

namespace ostak {

PreviewView::PreviewView(const BlockPictures& pictures, QWidget* parent)
    : QWidget(parent), pictures_(pictures) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetMetrics(metrics_);
}

void PreviewView::SetMetrics(const Metrics& metrics) {
  metrics_ = metrics;
  setFixedSize(metrics_.Size(1950, 1200));
  update();
}

void PreviewView::Show(const Preview& preview) {
  preview_ = preview;
  update();
}

QPoint PreviewView::CellPos(int i) const {
  // The grid is designed at 375 twips a cell (1505 for the last column), which
  // is 31.25 pixels at 120 dots per inch: rounding each place on its own would
  // leave background lines between neighbours. Whole cells of the pictures'
  // size, plus the piece's shift, join without a seam at every resolution.
  const int side = metrics_.cellSize;
  return QPoint(side * (i % 5) + metrics_.Px(preview_.ShiftX),
                side * (i / 5) + metrics_.Px(preview_.ShiftY));
}

void PreviewView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect client = rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
  p.fillRect(client, pictures_.BackColor());
  p.setClipRect(client);
  const QSize cell(metrics_.cellSize, metrics_.cellSize);
  for (int i = 0; i < 15; ++i)
    p.drawImage(QRect(client.topLeft() + CellPos(i), cell), pictures_.Cell(preview_.Pictures[i]));
  p.setClipping(false);
  DrawSunkenBevel(p, rect());
}

}  // namespace ostak
