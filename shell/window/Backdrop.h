#pragma once
// The full-screen backdrop: a black borderless window behind the game window
// with the product name and a picture along its bottom edge.
#include <QLabel>
#include <QWidget>

namespace ostak {

class Backdrop : public QWidget {
  Q_OBJECT
 public:
  // Loads the picture (load handler of the window).
  explicit Backdrop(const QString& programFolder, QWidget* parent = nullptr);

  // The game window it stays behind; activating the backdrop shows it again.
  void SetMainWindow(QWidget* main) { main_ = main; }
  bool LaidOut() const { return laidOut_; }
  QLabel* titleLabel() const { return label1_; }
  QLabel* makerLabel() const { return label4_; }
  QLabel* picture() const { return image1_; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Activated();
  void LayOut();

  QWidget* main_ = nullptr;
  bool laidOut_ = false;
  QString pictureFile_;
  QPixmap picture_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* image1_ = nullptr;
};

}  // namespace ostak
