// Drawing helpers of the icon menu that need no menu: the gradient and tile arithmetic
// (pure, so they can be checked without painting), caption parsing and 3D edges.
#pragma once

#include <QChar>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;
class QPixmap;

struct GradientBand {
  QRect rect;
  QColor colour;
};

// Bands of a gradient from `from` (left or top edge) to `to` (right or bottom edge), in the
// order they are painted: from the far edge inwards, in steps of max(3, size / 255) pixels.
// The first two bands have the colour `to`; each later band takes the colour that belongs to
// the distance of the previous band's inner edge from the near edge.
std::vector<GradientBand> GradientBands(const QRect& rect, const QColor& from, const QColor& to,
                                        bool vertical);
void DrawGradient(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to,
                  bool vertical);

struct PictureTile {
  QRect target;
  QPoint source;  // top left corner in the source picture
};

// Copies of a source picture that cover `target` row by row: the first row starts at source
// row (top + yOffset) mod height and the first column at source column left mod width, so
// areas painted separately join without seams. Later rows and columns start at 0.
std::vector<PictureTile> PictureTiles(const QRect& target, const QSize& source, int yOffset);
void TilePicture(QPainter& painter, const QRect& target, const QPixmap& source, int yOffset);

// A menu item's text: the caption before the first Tab, the shortcut text after it.
struct ItemText {
  QString caption;
  QString shortcut;
};
ItemText SplitItemText(const QString& text);

// Upper case of the character after the first "&", or a null character when there is no
// "&" or it ends the caption.
QChar AccessKey(const QString& caption);

// `preferred` when it reads well on `background`, else black or white, whichever reads better.
QColor ReadableOn(const QColor& background, const QColor& preferred);

// One-pixel 3D frame just inside `rect`: raised (light top and left) or sunken.
void DrawEdge(QPainter& painter, const QRect& rect, bool raised, const QColor& light,
              const QColor& shadow);
