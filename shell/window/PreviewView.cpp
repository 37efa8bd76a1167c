/*
 * Draws the next-piece preview as 15 cell pictures in a 5-by-3 grid over the back colour, inside a
 * sunken bevel. Show stores the Preview and asks for a repaint. SetMetrics resizes the widget to
 * 1950 by 1200 twips in pixels of the current resolution.
 */
#include "PreviewView.h"

#include <QPainter>

#include "Bevel.h"
#include "BlockPictures.h"

namespace ostak {
namespace {
constexpr int kHomeLeft[5] = {0, 375, 750, 1125, 1505};  // twips; the last is not 1500
constexpr int kHomeTop[3] = {0, 375, 750};
}  // namespace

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
  // Cell i lies in column i % 5 and row i / 5, offset by the preview's ShiftX and ShiftY in twips
  // before conversion. For example, i = 7 at 96 dpi with no shift gives (750, 375) twips, which is
  // (50, 25) px.
  return metrics_.Pos(kHomeLeft[i % 5] + preview_.ShiftX, kHomeTop[i / 5] + preview_.ShiftY);
}

void PreviewView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect client = rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
  p.fillRect(client, pictures_.BackColor());
  // The clip keeps shifted cells from drawing over the bevel.
  p.setClipRect(client);
  // The side is 375 twips: 25 px at 96 dpi and lround(31.25) = 31 px at 120, the same as each
  // resolution's cellSize.
  const int side = metrics_.Px(375);
  for (int i = 0; i < 15; ++i) {
    const QPoint at = client.topLeft() + CellPos(i);
    p.drawImage(QRect(at, QSize(side, side)), pictures_.Cell(preview_.Pictures[i]),
                QRect(0, 0, side, side));
  }
  p.setClipping(false);
  DrawSunkenBevel(p, rect());
}

}  // namespace ostak
