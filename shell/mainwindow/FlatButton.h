#pragma once
// A flat push button: no frame at rest, a soft raised face under the mouse
// and a sunken one while pressed. Shows a symbol (play, pause) and no words,
// so it needs no translation; the caption is its accessible name.
#include <QAbstractButton>

namespace ostak {

class FlatButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Glyph { None, Play, Pause };
  FlatButton(const QString& caption, Glyph glyph, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Glyph glyph_;
  bool hover_ = false;
};

}  // namespace ostak
