#include "Backdrop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "Fonts.h"

namespace ostak {
namespace {
constexpr int kTwips = 15;  // the backdrop is designed at 96 dots per inch

int Px(int twips) { return (twips + kTwips / 2) / kTwips; }

QLabel* Title(QWidget* parent, const QString& text, QColor color, double points, QRect twips) {
  auto* l = new QLabel(text, parent);
  l->setFont(SerifFont(points));
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  l->setAttribute(Qt::WA_TranslucentBackground);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, color);
  l->setPalette(pal);
  l->setGeometry(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height()));
  return l;
}
}  // namespace

Backdrop::Backdrop(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
  setObjectName("frmBackGround");
  setWindowTitle("Orvane Stakkal Pro");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  resize(Px(9615), Px(7170));

  // Back to front: the red shadow lines lie under the yellow ones.
  label2_ = Title(this, "Orvane Stakkal Pro", QColor(255, 0, 0), 48, {60, 60, 9615, 1215});
  label1_ = Title(this, "Orvane Stakkal Pro", QColor(255, 255, 0), 48, {0, 0, 9615, 1215});
  label3_ = Title(this, "By Orvane Group", QColor(255, 0, 0), 21.75, {45, 1110, 9615, 615});
  label4_ = Title(this, "By Orvane Group", QColor(255, 255, 0), 21.75, {0, 1080, 9615, 495});
  label1_->hide();
  label2_->hide();

  image1_ = new QLabel(this);
  image1_->setScaledContents(true);
  image1_->setGeometry(0, Px(3960), Px(9600), Px(4050));
  image1_->hide();
  // Read when first shown: a large picture that a windowed player never sees
  // should not delay the start.
  pictureFile_ = programFolder + "/pics/fullscreen.jpg";
}

bool Backdrop::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Activated();
  // Without a window manager nothing activates it: lay out on the first show too.
  if (event->type() == QEvent::Show && !laidOut_) {
    laidOut_ = true;
    LayOut();
  }
  return QWidget::event(event);
}

void Backdrop::mousePressEvent(QMouseEvent*) { Activated(); }

void Backdrop::Activated() {
  if (main_) {
    main_->show();
    main_->raise();
    main_->activateWindow();
  }
  if (laidOut_) return;
  laidOut_ = true;
  LayOut();
}

void Backdrop::LayOut() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  setGeometry(area);
  if (area.width() > 800) {
    for (QLabel* l : {label1_, label2_, label3_, label4_}) {
      l->resize(area.width(), l->height());
      l->show();
    }
  }
  if (picture_.isNull() && picture_.load(pictureFile_)) image1_->setPixmap(picture_);
  // The picture keeps its designed height and lies along the bottom edge.
  image1_->setGeometry(0, height() - image1_->height(), width(), image1_->height());
  image1_->show();
}

}  // namespace ostak
