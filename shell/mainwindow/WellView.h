#pragma once
// The visible well and its back buffer. Cells are drawn into the buffer only;
// the widget paints the whole buffer on every paint request, so the well is
// never left unpainted, whatever covered it.
#include <QColor>
#include <QImage>
#include <QWidget>

#include "shell/settings/StoredSettings.h"

namespace ostak {

class WellView : public QWidget {
  Q_OBJECT
 public:
  // `settings`: the window's, which the view options the well paints by live
  // in; they outlive the widget.
  explicit WellView(const ShellSettings& settings, QWidget* parent = nullptr);

  // Board size in pixels (border included), cell size, and the screen's
  // device pixels per pixel: the buffer holds that many per cell side, so
  // pictures drawn for a 2x screen stay sharp.
  void SetGeometryPx(int width, int height, int cellSize, int pixelRatio = 1);
  // A new background colour clears the buffer to it, so no cell keeps the
  // old colour; the caller then draws every cell again.
  void SetBackColor(const QColor& color);

  // `picture` is a cell-sized square (at the buffer's pixel ratio).
  void DrawCell(int col, int row, const QImage& picture);
  // Copies the buffer to the screen (in this event-loop turn).
  void Present();

  const QImage& BackBuffer() const { return buffer_; }
  int CellSize() const { return cellSize_; }
  // The 10 x 18 cells inside the widget. The sunken border hugs them: the
  // board's designed size is not a whole number of cells plus the border, and
  // what is left over lies outside the border, where the window shows through.
  QRect CellsRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ShellSettings& settings_;
  QImage buffer_;
  QColor back_{0, 0, 0};
  int cellSize_ = 25;
};

}  // namespace ostak
