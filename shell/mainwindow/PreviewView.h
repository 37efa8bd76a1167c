#pragma once
// The next-piece grid: fifteen cells in three rows of five inside a framed
// box, each at its home position plus the piece's half-cell shift.
#include <QWidget>
#include <array>

#include "core/Host.h"
#include "shell/mainwindow/Metrics.h"

namespace ostak {

class BlockPictures;

class PreviewView : public QWidget {
  Q_OBJECT
 public:
  PreviewView(const BlockPictures& pictures, QWidget* parent = nullptr);

  void SetMetrics(const Metrics& metrics);
  void Show(const Preview& preview);
  const Preview& Shown() const { return preview_; }
  // Where grid cell i lies inside the frame's client area, in pixels.
  QPoint CellPos(int i) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const BlockPictures& pictures_;
  Metrics metrics_;
  Preview preview_;
};

}  // namespace ostak
