#pragma once
// The visible well and its back buffer. Cells are drawn into the buffer only;
// the widget paints the whole buffer on every paint request, so the well is
// never left unpainted, whatever covered it.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace ostak {

class WellView : public QWidget {
  Q_OBJECT
 public:
  explicit WellView(QWidget* parent = nullptr);

  // Board size in pixels (border included) and cell size.
  void SetGeometryPx(int width, int height, int cellSize);
  // A new background colour clears the buffer to it, as a colour change of
  // the original buffer did; the caller then draws every cell again.
  void SetBackColor(const QColor& color);

  void DrawCell(int col, int row, const QImage& picture);
  // Copies the buffer to the screen (in this event-loop turn).
  void Present();

  const QImage& BackBuffer() const { return buffer_; }
  int CellSize() const { return cellSize_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage buffer_;
  QColor back_{0, 0, 0};
  int cellSize_ = 25;
};

}  // namespace ostak
