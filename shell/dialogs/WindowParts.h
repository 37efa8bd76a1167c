#pragma once
// Small pieces shared by the secondary windows: twips to pixels, the designed
// faces and their free stand-ins, and transparent text labels.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QString>

class QScreen;

namespace ostak::windows {

// The player's window size as a scale of every designed place, size and face
// (1, 1.5 or 2). Windows laid out after it is set follow it: places and sizes
// in twips, the faces below and the pictures' sharper twins.
void SetWindowScale(double scale);
double WindowScale();

// The toolkit's style with its boxes, buttons' marks, icons and scroll bars
// at the window size, so that every control of a dialog grows with its text.
// Installed once for the application; widgets made afterwards follow.
void UseScaledStyle();

// Twips per pixel: 12 at 120 dots per inch, 15 otherwise (the small layout is
// the designed one).
int TwipsPerPixel(int screenDpi);
int TwipsToPixels(int twips, int screenDpi);
QRect TwipsRect(int x, int y, int width, int height, int screenDpi);

// The desktop's horizontal logical dots per inch.
int DesktopDpi();

// A dialog of fixed size: a title and a close box, never a minimise or
// maximise box (a minimised dialog that holds the game would leave the player
// with no window to go back to).
inline constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The frame a desktop puts round a window before the window is first shown
// and its real frame is known: a title bar and thin borders, as most desktops
// draw them, so that a size that fits with it fits once the frame is known.
inline constexpr QMargins kUsualFrame{6, 38, 6, 6};

// The area of a screen (the primary one when null) that panels leave free.
// A Wayland compositor tells its clients nothing of its panels: there room
// is left for a top bar and a bottom panel as the common desktops draw them.
QRect FreeArea(const QScreen* screen);

// `wanted`, made no larger than the free area of the screen of `near`, the
// usual frame included.
QSize SizeWithinScreen(QSize wanted, const QWidget* near);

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
