#pragma once
// Small pieces shared by the secondary windows: twips to pixels, the designed
// faces and their free stand-ins, and transparent text labels.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

namespace ostak::windows {

// The player's window size as a scale of every designed place, size and face
// (1, 1.5 or 2). Windows laid out after it is set follow it: places and sizes
// in twips, the faces below and the pictures' sharper twins.
void SetWindowScale(double scale);
double WindowScale();

// Twips per pixel: 12 at 120 dots per inch, 15 otherwise (the small layout is
// the designed one).
int TwipsPerPixel(int screenDpi);
int TwipsToPixels(int twips, int screenDpi);
QRect TwipsRect(int x, int y, int width, int height, int screenDpi);

// The desktop's horizontal logical dots per inch.
int DesktopDpi();

// Whether the program may place, raise and activate its own windows. Under a
// Wayland compositor it may not: the compositor places every window, keeps a
// window above the one it was opened for, and hands out the focus.
bool ProgramPlacesWindows();
// Moves a window to topLeft where the program places windows; elsewhere the
// compositor has placed it, and nothing may depend on where.
void PlaceWindow(QWidget& window, const QPoint& topLeft);

// The file to read for a picture on the primary screen: its "@2x" twin where
// the screen has two device pixels a pixel or the windows are enlarged, and
// the twin exists.
QString PictureForScreen(const QString& path);

// Arial: Liberation Sans has its metrics.
QFont ArialFont(double points, bool bold = false);
// Times New Roman: Liberation Serif has its metrics.
QFont TimesFont(double points, bool bold = false);
// Comic Sans MS has no free look-alike; a rounded sans stands in.
QFont ComicFont(double points, bool bold = false);
// The designed dialog face, MS Sans Serif.
QFont DialogFont(double points, bool bold = false);

// Sizes the label to its text, making its font smaller while the text is wider
// than maxWidth pixels.
void FitLabelWidth(QLabel* label, int maxWidth);

// A label with a transparent background in the given face and colour, named as
// the designed control so that tests and language code can find it.
QLabel* MakeLabel(QWidget* parent, const char* objectName, const QString& text, const QFont& font,
                  QColor color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

}  // namespace ostak::windows
