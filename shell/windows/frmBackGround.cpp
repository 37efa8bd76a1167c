#include "frmBackGround.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "WindowParts.h"

namespace ostak {

using windows::MakeLabel;
using windows::TimesFont;
using windows::TwipsRect;
using windows::TwipsToPixels;

namespace {
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
}  // namespace

frmBackGround::frmBackGround(const QString& programFolder, int screenDpi, QWidget* mainWindow)
    // Not a tool window: window managers keep those above the whole
    // application, and the backdrop must stay behind the game window.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), dpi_(screenDpi), main_(mainWindow) {
  setObjectName(QStringLiteral("frmBackGround"));
  setWindowTitle(QString::fromLatin1("Orvane Stakkal Pro"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setGeometry(TwipsRect(0, 0, 9615, 7170, dpi_));

  // The red lines are shadows of the yellow ones, so they lie beneath.
  const QString name = QStringLiteral("Orvane Stakkal Pro");
  const QString maker = QStringLiteral("By Orvane Group");
  label2_ = MakeLabel(this, "Label2", name, TimesFont(48, true), kRed, kCentred);
  label2_->setGeometry(TwipsRect(60, 60, 9615, 1215, dpi_));
  label1_ = MakeLabel(this, "Label1", name, TimesFont(48, true), kYellow, kCentred);
  label1_->setGeometry(TwipsRect(0, 0, 9615, 1215, dpi_));
  label3_ = MakeLabel(this, "Label3", maker, TimesFont(21.75, true), kRed, kCentred);
  label3_->setGeometry(TwipsRect(45, 1110, 9615, 615, dpi_));
  label4_ = MakeLabel(this, "Label4", maker, TimesFont(21.75, true), kYellow, kCentred);
  label4_->setGeometry(TwipsRect(0, 1080, 9615, 495, dpi_));
  label1_->hide();
  label2_->hide();

  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setScaledContents(true);
  image1_->setGeometry(TwipsRect(0, 3960, 9600, 4050, dpi_));
  image1_->hide();
  QPixmap picture;
  if (picture.load(programFolder + QStringLiteral("/pics/fullscreen.jpg")))
    image1_->setPixmap(picture);
}

void frmBackGround::SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }

void frmBackGround::ShowBackdrop() {
  on_ = true;
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
  // Showing a window makes it active; do not wait for the window system to
  // say so, which it may never do without a window manager.
  OnActivate();
}

void frmBackGround::HideBackdrop() {
  on_ = false;
  hide();
}

void frmBackGround::MainWindowStateChanged(Qt::WindowStates state) {
  if (!on_ || (dpi_ != 96 && dpi_ != 120)) return;
  if (state & Qt::WindowMinimized) {
    if (!isMinimized()) showMinimized();
  } else if (isMinimized()) {
    showNormal();
    // Restored last, the backdrop would cover the game window.
    if (main_) main_->raise();
  }
}

QRect frmBackGround::ScreenGeometry() const {
  const QScreen* screen = main_ ? main_->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : geometry();
}

bool frmBackGround::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) OnActivate();
  return QWidget::event(event);
}

void frmBackGround::mousePressEvent(QMouseEvent* event) {
  OnActivate();
  event->accept();
}

void frmBackGround::OnActivate() {
  if (main_) {
    main_->show();
    main_->raise();
    main_->activateWindow();
  }
  if (!laidOut_) {
    laidOut_ = true;
    LayOut();
  }
  emit Activated();
}

void frmBackGround::LayOut() {
  const QRect screen = ScreenGeometry();
  setGeometry(screen);
  // The screen's width in twips over twips per pixel is its width in pixels.
  const int width = screen.width();
  if (width > 800) {
    for (QLabel* label : {label1_, label2_, label3_, label4_}) {
      label->resize(width, label->height());
      label->show();
    }
  }
  // Stretched over the full width, the picture keeps its designed height and
  // lies along the bottom edge.
  const int pictureHeight = TwipsToPixels(4050, dpi_);
  image1_->setGeometry(0, screen.height() - pictureHeight, width, pictureHeight);
  image1_->show();
}

}  // namespace ostak
