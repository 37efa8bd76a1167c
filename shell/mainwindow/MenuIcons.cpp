// The small pictures of the menu items, drawn in code so that they stay sharp
// at both resolutions.
#include <QPainter>
#include <QPainterPath>

#include "shell/mainwindow/IconMenuLink.h"

namespace ostak {
namespace {

using Draw = void (*)(QPainter&);

// One icon from two pixmaps, 16 and 32 pixels square, both drawn by the same routine in 16-unit
// coordinates; the device pixel ratio lets Qt pick the sharper one on a doubled screen.
QIcon Make(Draw draw) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pm(16 * scale, 16 * scale);
    // Transparent, so only the drawn shapes show over the menu.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling lets every routine draw in 16 units whatever the pixmap size: at scale 2 a 4-unit
    // block is 8 pixels.
    p.scale(scale, scale);
    draw(p);
    // The painter is ended before the pixmap's ratio is set and it is added, so the drawing is
    // complete in it.
    p.end();
    pm.setDevicePixelRatio(scale);
    icon.addPixmap(pm);
  }
  return icon;
}

// Round caps and joins; the default width of 1.2 units is 2.4 pixels at scale 2.
void Pen(QPainter& p, QColor c, qreal w = 1.2) {
  p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void NewGame(QPainter& p) {
  // Four blocks of a falling piece.
  const QColor colors[] = {QColor(220, 50, 40), QColor(240, 170, 30), QColor(40, 160, 70),
                           QColor(40, 110, 210)};
  // Top-left corners of four 4-unit blocks: three in a row at y 8 and one over the middle; the
  // half-unit offset puts outlines on pixel centres.
  const QPoint cells[] = {{1, 8}, {5, 8}, {9, 8}, {5, 4}};
  for (int i = 0; i < 4; ++i) {
    p.setPen(colors[i].darker(150));
    p.setBrush(colors[i]);
    p.drawRect(QRectF(cells[i].x() + 0.5, cells[i].y() + 0.5, 4, 4));
  }
  Pen(p, QColor(30, 30, 30));
  // A plus sign at the top right, centred on (12.5, 4).
  p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 6.5));
  p.drawLine(QPointF(10, 4), QPointF(15, 4));
}

void Music(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 160));
  // Two note heads, their stems, and a slanted beam joining the stem tops.
  p.drawEllipse(QRectF(2, 10.5, 4.5, 3.5));
  p.drawEllipse(QRectF(9, 9, 4.5, 3.5));
  Pen(p, QColor(60, 60, 160), 1.4);
  p.drawLine(QPointF(6.2, 12), QPointF(6.2, 3));
  p.drawLine(QPointF(13.2, 10.5), QPointF(13.2, 1.5));
  p.setBrush(QColor(60, 60, 160));
  QPainterPath beam;
  beam.moveTo(6.2, 3);
  beam.lineTo(13.2, 1.5);
  beam.lineTo(13.2, 4);
  beam.lineTo(6.2, 5.5);
  beam.closeSubpath();
  p.drawPath(beam);
}

void Web(QPainter& p) {
  p.setBrush(QColor(110, 170, 240));
  Pen(p, QColor(30, 80, 160));
  // A globe: the disc, a meridian ellipse, the equator and two parallels.
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(5, 1.5, 6, 13));
  p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
  p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
  p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
}

void Help(QPainter& p) {
  p.setBrush(QColor(250, 210, 60));
  Pen(p, QColor(160, 110, 0));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  QFont f("DejaVu Sans");
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(90, 50, 0));
  // A bold question mark centred in the yellow disc.
  p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, "?");
}

void Mail(QPainter& p) {
  p.setBrush(QColor(250, 250, 240));
  Pen(p, QColor(100, 100, 110));
  // An envelope whose two flap lines meet at (8, 9).
  p.drawRect(QRectF(1.5, 3.5, 13, 9));
  p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
  p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
}

void Table(QPainter& p) {
  p.setBrush(QColor(255, 255, 255));
  Pen(p, QColor(80, 80, 80), 1);
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  // A red header band inside the border, two row lines at 8.5 and 11.5, a column line at 9.5 and a
  // yellow dot in the first cell.
  p.fillRect(QRectF(2, 2, 12, 3), QColor(220, 60, 40));
  for (int y : {8, 11}) p.drawLine(QPointF(2, y + 0.5), QPointF(14, y + 0.5));
  p.drawLine(QPointF(9.5, 5), QPointF(9.5, 14));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 190, 20));
  p.drawEllipse(QRectF(3, 6, 3, 3));
}

void Color(QPainter& p) {
  const QColor colors[] = {QColor(230, 50, 50), QColor(250, 200, 40), QColor(60, 180, 80),
                           QColor(60, 120, 230)};
  for (int i = 0; i < 4; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(colors[i]);
    // drawPie angles are in sixteenths of a degree, so the four quarters start at 0, 90, 180 and
    // 270 degrees.
    p.drawPie(QRectF(1.5, 1.5, 13, 13), i * 90 * 16, 90 * 16);
  }
  p.setBrush(Qt::NoBrush);
  Pen(p, QColor(60, 60, 60), 1);
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

void Control(QPainter& p) {
  p.setBrush(QColor(90, 90, 100));
  Pen(p, QColor(40, 40, 45), 1);
  // A game pad: rounded body, a white cross on the left and a red and a green button on the right.
  p.drawRoundedRect(QRectF(1, 4.5, 14, 8), 3.5, 3.5);
  Pen(p, QColor(240, 240, 240), 1.4);
  p.drawLine(QPointF(3.5, 8.5), QPointF(6.5, 8.5));
  p.drawLine(QPointF(5, 7), QPointF(5, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 80, 60));
  p.drawEllipse(QRectF(10, 6, 2.4, 2.4));
  p.setBrush(QColor(80, 200, 90));
  p.drawEllipse(QRectF(11.5, 8.8, 2.4, 2.4));
}

void Games(QPainter& p) {
  p.setBrush(QColor(160, 90, 200));
  Pen(p, QColor(90, 40, 120), 1);
  // Six blocks in three colours, stacked like pieces resting in a well.
  p.drawRect(QRectF(1.5, 9.5, 4, 4));
  p.drawRect(QRectF(5.5, 9.5, 4, 4));
  p.setBrush(QColor(250, 150, 40));
  p.drawRect(QRectF(5.5, 5.5, 4, 4));
  p.setBrush(QColor(60, 170, 220));
  p.drawRect(QRectF(10.5, 1.5, 4, 4));
  p.drawRect(QRectF(10.5, 5.5, 4, 4));
  p.drawRect(QRectF(10.5, 9.5, 4, 4));
}

void Home(QPainter& p) {
  p.setBrush(QColor(250, 240, 220));
  Pen(p, QColor(120, 70, 40));
  // A house: wall, red roof triangle over it, and a door.
  p.drawRect(QRectF(3.5, 7.5, 9, 7));
  p.setBrush(QColor(200, 60, 40));
  QPainterPath roof;
  roof.moveTo(1.5, 8);
  roof.lineTo(8, 1.5);
  roof.lineTo(14.5, 8);
  roof.closeSubpath();
  p.drawPath(roof);
  p.fillRect(QRectF(7, 10.5, 2.5, 4), QColor(120, 70, 40));
}

}  // namespace

// Each of the ten icons is added under its key only where ItemIndex gives 0 for that key, so an
// icon already in the list is kept.
void AddMenuIcons(cImageList& images) {
  const std::pair<const char*, Draw> icons[] = {
      {"NEW", NewGame}, {"MUSIC", Music}, {"WEB", Web},         {"HELP", Help},   {"MAIL", Mail},
      {"TABLE", Table}, {"COLOR", Color}, {"CONTROL", Control}, {"GAMES", Games}, {"HOME", Home}};
  for (const auto& [key, draw] : icons)
    if (images.ItemIndex(key) == 0) images.Add(key, Make(draw));
}

}  // namespace ostak
