// Block pictures: five skins of the seven colours, and the magic pieces.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

namespace genpics {

constexpr int kSkinCount = 5;
constexpr int kBlockColours = 7;

// Colour of ordinary block 1..7 (red, orange, yellow, green, cyan, blue, violet).
QColor blockColour(int colour);

// Paints one block of `skin` (1..5) into `r`. `unit` is the width of a fine
// line in painter units: 1 for the cell pictures, larger for decoration.
void paintBlock(QPainter& p, int skin, const QRectF& r, const QColor& base, double unit);

// Cell picture of `colour` (1..7) in `skin` (1..5), `size` pixels square, drawn
// `zoom` times as many pixels each way for high-density screens.
QImage skinBlock(int skin, int colour, int size, int zoom = 1);

struct NamedImage {
  QString name;  // file name without prefix and extension, e.g. "bomb"
  QImage image;
};

// File names of the thirteen magic pictures, in picture-number order.
const std::vector<QString>& magicNames();

// The thirteen magic pictures at `size` pixels a cell, in picture-number order
// (bomb, tek, maslo1..2, destroy1..4, build1..4, boom).
std::vector<NamedImage> magicPictures(int size, int zoom = 1);

}  // namespace genpics
