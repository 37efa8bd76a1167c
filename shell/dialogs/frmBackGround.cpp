#include "shell/dialogs/frmBackGround.h"

#include <QBuffer>
#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "shell/dialogs/WindowParts.h"
#include "shell/files/Pictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostak {

using windows::MakeLabel;
using windows::TimesFont;
using windows::TwipsRect;
using windows::TwipsToPixels;

namespace {
Q_LOGGING_CATEGORY(lcBackdrop, "ostak.backdrop")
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

  // The picture is read when the screen's size is known, straight to the
  // size it is shown at: only that copy is kept.
  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(TwipsRect(0, 3960, 9600, 4050, dpi_));
  image1_->hide();
  picturePath_ = programFolder + QStringLiteral("/pics/fullscreen.jpg");
}

void frmBackGround::ShowBackdrop() {
  on_ = true;
  if (!windows::ProgramPlacesWindows()) {
    // Full screen is the one way to cover the screen where the compositor
    // places windows. The game window becomes its child once the backdrop is
    // on screen and active: a compositor ignores a parent that is not on
    // screen, and gives the focus to the window it maps last.
    if (!laidOut_) {
      laidOut_ = true;
      LayOut();
    }
    holdPending_ = true;
    showFullScreen();
    update();
    return;
  }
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
  holdPending_ = false;
  hide();
  ReleaseGameWindow();
}

void frmBackGround::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Painted is not yet on screen: the compositor maps the backdrop when it
  // has taken the picture, which a busy machine delays. Its activation says
  // it is mapped; a compositor that does not activate it gets the game
  // window after a while all the same.
  if (holdPending_) QTimer::singleShot(kHoldFallbackMs, this, [this] { HoldIfPending(); });
}

void frmBackGround::HoldIfPending() {
  if (std::exchange(holdPending_, false)) HoldGameWindow();
}

void frmBackGround::HoldGameWindow() {
  if (!on_ || !main_ || !isVisible()) return;
  main_->winId();  // the game window's own window exists before it is shown
  QWindow* child = main_->windowHandle();
  if (!child) return;
  if (child->transientParent() != windowHandle()) {
    child->setTransientParent(windowHandle());
    // Only a new surface carries the relation to the compositor.
    if (main_->isVisible()) main_->hide();
  }
  main_->show();
  emit Activated();
}

void frmBackGround::RefocusGameWindow() {
  // A compositor gives the focus to a window when it maps it, and a program
  // cannot take it. On a busy machine the backdrop can be mapped, and made
  // active, after the game window above it; the player then clicks it. Either
  // way the keys would go to the backdrop: the game window is shown anew.
  const QWindow* child = main_->windowHandle();
  if (!on_ || !child || child->transientParent() != windowHandle() || !main_->isVisible()) return;
  main_->hide();
  main_->show();
}

void frmBackGround::ReleaseGameWindow() {
  // A compositor drops the relation when the backdrop goes; the toolkit is
  // told too, so that the game window is never shown as a child of nothing.
  if (QWindow* child = main_ ? main_->windowHandle() : nullptr)
    if (child->transientParent() == windowHandle()) child->setTransientParent(nullptr);
}

void frmBackGround::FollowWindowSize() {
  const struct {
    QLabel* label;
    int x, y, height;
    double points;
  } titles[] = {{label2_, 60, 60, 1215, 48},
                {label1_, 0, 0, 1215, 48},
                {label3_, 45, 1110, 615, 21.75},
                {label4_, 0, 1080, 495, 21.75}};
  for (const auto& t : titles) {
    t.label->setFont(TimesFont(t.points, true));
    QRect place = TwipsRect(t.x, t.y, 9615, t.height, dpi_);
    if (laidOut_ && t.label->isVisible()) place.setWidth(t.label->width());
    t.label->setGeometry(place);
  }
}

void frmBackGround::MainWindowStateChanged(Qt::WindowStates state) {
  if (!on_ || (dpi_ != 96 && dpi_ != 120)) return;
  if (state & Qt::WindowMinimized) {
    if (!isMinimized()) showMinimized();
  } else if (isMinimized()) {
    if (!windows::ProgramPlacesWindows()) {
      showFullScreen();  // the game window is its child: above it still
      return;
    }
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
  if (event->type() == QEvent::WindowActivate) {
    qCDebug(lcBackdrop) << "the backdrop is active";
    if (holdPending_)  // queued: the activation is handled to its end first
      QTimer::singleShot(0, this, [this] { HoldIfPending(); });
    else
      OnActivate();
  }
  return QWidget::event(event);
}

void frmBackGround::mousePressEvent(QMouseEvent* event) {
  // Under a compositor a click activates the backdrop, which does the same.
  if (windows::ProgramPlacesWindows()) OnActivate();
  event->accept();
}

void frmBackGround::OnActivate() {
  if (main_ && windows::ProgramPlacesWindows()) {
    main_->show();
    main_->raise();
    main_->activateWindow();
  } else if (main_) {
    RefocusGameWindow();
  }
  if (!laidOut_) {
    laidOut_ = true;
    LayOut();
  }
  emit Activated();
}

void frmBackGround::LayOut() {
  const QRect screen = ScreenGeometry();
  // Where the compositor places windows, full screen gives the size.
  if (windows::ProgramPlacesWindows())
    setGeometry(screen);
  else
    resize(screen.size());
  // The screen's width in twips over twips per pixel is its width in pixels.
  const int width = screen.width();
  if (width > 800) {
    for (QLabel* label : {label1_, label2_, label3_, label4_}) {
      label->resize(width, label->height());
      label->show();
    }
  }
  // The picture runs the full width along the bottom edge and keeps its shape:
  // its height follows the width, and a screen too low for it shows its lower
  // part (the top of the picture is empty sky).
  // Decoded from the bytes read by the one rule; the reader only scales them.
  QByteArray bytes = ReadPictureBytes(picturePath_);
  QBuffer buffer(&bytes);
  const PictureBand band = FitPicture(QImageReader(&buffer).size(), screen.size());
  if (!band.shown.isEmpty()) {
    const qreal ratio = devicePixelRatioF();
    const auto device = [ratio](int v) { return int(std::lround(v * ratio)); };
    buffer.close();
    QImageReader reader(&buffer);
    reader.setQuality(100);  // smooth scaling
    reader.setScaledSize(QSize(device(band.scaled.width()), device(band.scaled.height())));
    reader.setScaledClipRect(QRect(0, device(band.scaled.height() - band.shown.height()),
                                   device(band.shown.width()), device(band.shown.height())));
    QImage picture = reader.read();
    if (!picture.isNull()) {
      picture.setDevicePixelRatio(ratio);
      image1_->setPixmap(QPixmap::fromImage(std::move(picture)));
    }
    image1_->setGeometry(0, screen.height() - band.shown.height(), band.shown.width(),
                         band.shown.height());
  } else {
    image1_->setGeometry(0, screen.height() - TwipsToPixels(4050, dpi_), width,
                         TwipsToPixels(4050, dpi_));
  }
  image1_->show();
}

frmBackGround::PictureBand frmBackGround::FitPicture(const QSize& picture, const QSize& screen) {
  if (picture.isEmpty() || screen.isEmpty()) return {};
  const int height = int(std::lround(double(screen.width()) * picture.height() / picture.width()));
  return {QSize(screen.width(), height), QSize(screen.width(), std::min(height, screen.height()))};
}

}  // namespace ostak
