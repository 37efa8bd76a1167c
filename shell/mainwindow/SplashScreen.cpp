/*
 * Shows a frameless start-up window with three fixed captions over an optional picture. Every
 * place and size is designed in twips and converted through Metrics, so SetMetrics lays everything
 * out again. The title and the version are right-aligned at one edge. Painting fills the window
 * with the control face colour and draws any loaded picture at the top-left.
 */
#include "shell/mainwindow/SplashScreen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "shell/dialogs/WindowParts.h"
#include "shell/files/Pictures.h"
#include "shell/mainwindow/Colors.h"
#include "shell/mainwindow/Fonts.h"

namespace ostak {
namespace {
// Where the right-aligned lines end, and where the picture's well art ends.
constexpr int kTitleRightTwips = 5260;
constexpr int kArtRightTwips = 2200;

// The captions have translucent backgrounds so the picture shows behind the text, and their colour
// is set through the palette's WindowText role.
QLabel* Caption(QWidget* parent, const QString& text, const QFont& font, QColor color) {
  auto* l = new QLabel(text, parent);
  l->setFont(font);
  l->setAttribute(Qt::WA_TranslucentBackground);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, color);
  l->setPalette(pal);
  return l;
}
}  // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplashScreen");
  label2_ = Caption(this, "Orvane Stakkal Pro", DisplayFont(13.5), QColor(0, 0, 255));
  label3_ = Caption(this, "Version 1.0", SansFont(9.75, true), QColor(255, 0, 0));
  label1_ = Caption(this, "Loading the game, one moment please...", SansFont(9), QColor(0, 0, 0));
  // The first layout uses the default metrics: 96 dots per inch at 100 per cent.
  SetMetrics(metrics_);
}

void SplashScreen::SetMetrics(const Metrics& metrics) {
  metrics_ = metrics;
  setFixedSize(metrics_.Size(5550, 2400));
  // The title returns to its designed face before it is measured and fitted again.
  label2_->setFont(DisplayFont(13.5));
  for (QLabel* l : {label1_, label2_, label3_}) l->adjustSize();
  // The right-aligned title and version end at one edge; the title keeps clear
  // of the well drawn at the picture's left.
  const int right = metrics_.Px(kTitleRightTwips);
  // The title may use the width between the art and the right edge. At 96 dots per inch, 5260 and
  // 2200 twips round to 351 and 147 pixels, which leaves 204 pixels.
  windows::FitLabelWidth(label2_, right - metrics_.Px(kArtRightTwips));
  // The left edge is the right edge minus the fitted width.
  label2_->move(right - label2_->width(), metrics_.Px(540));
  label3_->move(right - label3_->width(), metrics_.Px(885));
  label1_->move(metrics_.Pos(120, 2115));
}

bool SplashScreen::LoadPicture(const QString& file) {
  const QPixmap p = ReadPixmap(file);
  if (p.isNull()) return false;
  picture_ = p;
  update();
  return true;
}

void SplashScreen::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, the window stays where it is.
  if (!screen) return;
  const QRect area = screen->geometry();
  // The window is centred on the screen's whole geometry, and any odd pixel goes to the right and
  // bottom.
  windows::PlaceWindow(
      *this, {area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2});
}

void SplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ControlFace());
  if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}

}  // namespace ostak
