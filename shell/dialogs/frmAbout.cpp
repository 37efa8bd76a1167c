#include "shell/dialogs/frmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/WindowParts.h"

namespace ostak {

using windows::ArialFont;
using windows::ComicFont;
using windows::DialogFont;
using windows::MakeLabel;
using windows::TwipsToPixels;

namespace {
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
// The two right-aligned title lines end at one edge in the design; a wider
// stand-in face grows to the left from there.
constexpr int kTitleRightTwips = 5850;
// The well drawn at the picture's left ends here; the title keeps clear of it.
constexpr int kArtRightTwips = 2200;
}  // namespace

frmAbout::frmAbout(const QString& programFolder, int screenDpi, QWidget* owner)
    : QDialog(owner, windows::kFixedDialog), folder_(programFolder), dpi_(screenDpi) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("Orvane Stakkal"));
  setModal(true);
  // The designed outer size holds every control; here it is the inside.
  setFixedSize(TwipsToPixels(6075, dpi_), TwipsToPixels(3975, dpi_));

  const auto at = [this](QLabel* label, int x, int y) {
    label->adjustSize();
    label->move(TwipsToPixels(x, dpi_), TwipsToPixels(y, dpi_));
  };
  const auto rightAligned = [this](QLabel* label, int y) {
    const int right = TwipsToPixels(kTitleRightTwips, dpi_);
    windows::FitLabelWidth(label, right - TwipsToPixels(kArtRightTwips, dpi_));
    label->move(right - label->width(), TwipsToPixels(y, dpi_));
  };

  rightAligned(MakeLabel(this, "Label2", QString::fromLatin1(kProductTitle), ComicFont(14.25, true),
                         kBlue, Qt::AlignRight | Qt::AlignTop),
               675);
  rightAligned(MakeLabel(this, "Label3", QStringLiteral("Version 1.0"), ArialFont(9.75, true), kRed,
                         Qt::AlignRight | Qt::AlignTop),
               1035);
  at(MakeLabel(this, "lblLabel(0)", QStringLiteral("Web Site: "), DialogFont(8.25, true), kBlack),
     1440, 2040);
  web_ = MakeLabel(this, "lblWebSite", WebSiteText(), DialogFont(8.25, true), kBlue);
  at(web_, 2280, 2040);
  at(MakeLabel(this, "lblLabel(2)", QStringLiteral("Support: "), DialogFont(8.25, true), kBlack),
     1440, 2280);
  mail_ = MakeLabel(this, "lblEmail", SupportAddress(), DialogFont(8.25, true), kBlue);
  at(mail_, 2280, 2280);
  at(MakeLabel(this, "Label1",
               QStringLiteral("Made by Orvane Group for everyone who likes a tidy well."),
               ArialFont(9), kBlack),
     120, 3720);

  for (QLabel* link : {web_, mail_}) {
    link->setToolTip(link == web_ ? WebSiteUrl().toString() : SupportMailUrl().toString());
    link->installEventFilter(this);
  }
  Load();
}

QString frmAbout::PictureFile() const {
  if (dpi_ == 96) return folder_ + QStringLiteral("/pics/about.jpg");
  if (dpi_ == 120) return folder_ + QStringLiteral("/pics/labout.jpg");
  return {};
}

void frmAbout::Load() {
  // A missing or damaged picture leaves the plain dialog face.
  picture_ = QPixmap();
  const QString file = PictureFile();
  if (!file.isEmpty()) picture_.load(windows::PictureForScreen(file));
  QCoreApplication::processEvents();
  for (QLabel* link : {web_, mail_}) {
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->adjustSize();
    link->setCursor(Qt::PointingHandCursor);
  }
  QCoreApplication::processEvents();
  loaded_ = true;
  update();
}

void frmAbout::ShowModal() {
  if (!loaded_) Load();
  const QWidget* owner = parentWidget();
  QRect area = owner ? owner->frameGeometry() : QRect();
  if (!owner || !owner->isVisible()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  }
  create();  // the frame's size is known once the window exists
  const QSize outer = frameGeometry().size();
  if (area.isValid())
    windows::PlaceWindow(*this, area.center() - QPoint(outer.width() / 2, outer.height() / 2));
  exec();
}

void frmAbout::Dismiss() {
  // The box is hidden, not unloaded: it keeps its picture for next time.
  done(QDialog::Accepted);
}

void frmAbout::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // At its designed size times the window size (an "@2x" picture is half
  // as large as its pixels).
  if (!picture_.isNull())
    painter.drawPixmap(
        QRectF(QPointF(0, 0), picture_.deviceIndependentSize() * windows::WindowScale()), picture_,
        QRectF(picture_.rect()));
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
  // The box and its plain labels (which pass their clicks on) close it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Dismiss();
}

void frmAbout::closeEvent(QCloseEvent* event) {
  // The close box unloads the box: it is loaded again when next shown.
  loaded_ = false;
  QDialog::closeEvent(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  auto* link = qobject_cast<QLabel*>(watched);
  if (link != web_ && link != mail_) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) return true;  // not a click on the box
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
      OpenLink(link == web_ ? WebSiteUrl() : SupportMailUrl());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ostak
