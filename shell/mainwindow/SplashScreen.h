#pragma once
// The splash window shown while the program starts.
#include <QLabel>
#include <QWidget>

#include "shell/mainwindow/Metrics.h"

namespace ostak {

class SplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SplashScreen(QWidget* parent = nullptr);

  void SetMetrics(const Metrics& metrics);
  // False when the picture could not be read: the window stays plain.
  bool LoadPicture(const QString& file);
  void CentreOnScreen();
  bool HasPicture() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Metrics metrics_;
  QPixmap picture_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
};

}  // namespace ostak
