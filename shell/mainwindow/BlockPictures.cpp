/*
 * Builds one ready-to-draw cell image per block value, from skin and special pictures, at the
 * current cell size and pixel ratio. Pictures read from disk are kept as sources, and each change
 * of metrics, back colour or picture rebuilds the affected cells from them, so Cell returns an
 * image of the current size. Files that cannot be read are collected by name and leave the earlier
 * picture in place.
 */
#include "shell/mainwindow/BlockPictures.h"

#include <QPainter>

#include "shell/files/Pictures.h"
#include "shell/mainwindow/Colors.h"

namespace ostak {
namespace {
const char* const kMagicFiles[] = {"bomb.jpg",     "tek.jpg",      "maslo1.jpg",   "maslo2.jpg",
                                   "destroy1.jpg", "destroy2.jpg", "destroy3.jpg", "destroy4.jpg",
                                   "build1.jpg",   "build2.jpg",   "build3.jpg",   "build4.jpg",
                                   "boom.jpg"};
}  // namespace

BlockPictures::BlockPictures(QString programFolder) : folder_(std::move(programFolder)) {
  // Runs before any picture is read, so every cell starts as a plain colour of the right size.
  for (int v = 0; v < kPictureCount; ++v) Rebuild(v);
}

QString BlockPictures::SkinFolder(int skinNumber) {
  // Skin 1 lives in "default", skin 3 in "skin3".
  return skinNumber == 1 ? QStringLiteral("default") : QStringLiteral("skin%1").arg(skinNumber);
}

void BlockPictures::SetMetrics(const Metrics& metrics) {
  metrics_ = metrics;
  for (int v = 0; v < kPictureCount; ++v) Rebuild(v);
}

void BlockPictures::Load(int skinNumber) {
  unreadable_.clear();
  // The thirteen special pictures go to values 8 to 20 in the table's order: "bomb.jpg" is 8 and
  // "boom.jpg" is 20.
  for (int i = 0; i < 13; ++i)
    LoadInto(8 + i, folder_ + "/pics/skins/magic/" + metrics_.prefix + kMagicFiles[i]);
  LoadSkin(skinNumber);
}

bool BlockPictures::LoadSkin(int skinNumber) {
  // Numbers out of range read nothing and keep the current skin pictures.
  if (skinNumber < 1 || skinNumber > kSkinCount) return false;
  const QString dir = folder_ + "/pics/skins/" + SkinFolder(skinNumber) + "/" + metrics_.prefix;
  for (int v = 1; v <= 7; ++v) LoadInto(v, dir + QString::number(v) + ".jpg");
  return true;
}

void BlockPictures::LoadInto(int value, const QString& file) {
  const QImage image = ReadPicture(metrics_.PictureFile(file));
  if (image.isNull()) {
    unreadable_ << file;
    return;  // the box keeps what it showed
  }
  source_[value] = image.convertToFormat(QImage::Format_RGB32);
  Rebuild(value);
}

void BlockPictures::SetBackColor(const QColor& color) {
  back_ = color;
  Rebuild(0);
}

void BlockPictures::Rebuild(int value) {
  // A 24-pixel cell at pixel ratio 2 gives a 48-pixel image that draws as 24 logical pixels.
  const int side = metrics_.cellSize * metrics_.pixelRatio;
  QImage cell(side, side, QImage::Format_RGB32);
  cell.setDevicePixelRatio(metrics_.pixelRatio);
  // A box without picture shows its own colour: the well's for cell 0.
  cell.fill(value == 0 ? back_ : ControlFace());
  if (!source_[value].isNull()) {
    // A picture drawn for another size (the "@2x" one in an enlarged window)
    // fills the cell, smoothly scaled.
    QPainter p(&cell);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target rectangle is in logical pixels, so a source of any size fills the whole cell.
    p.drawImage(QRectF(0, 0, metrics_.cellSize, metrics_.cellSize), source_[value]);
  }
  cells_[value] = cell;
}

const QImage& BlockPictures::Cell(int value) const {
  // Values outside the table fall back to the well's cell.
  return cells_[(value >= 0 && value < kPictureCount) ? value : 0];
}

bool BlockPictures::HasPicture(int value) const {
  return value > 0 && value < kPictureCount && !source_[value].isNull();
}

}  // namespace ostak
