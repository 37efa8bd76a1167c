// Every picture file of the game, with how to draw it.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace genpics {

struct PictureFile {
  QString path;                  // relative to the output folder, e.g. "pics/skins/default/l1.jpg"
  std::function<QImage()> draw;  // draws the picture at its final pixel size
};

// The sizes of the icon installed into the desktop's icon theme.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// All pictures: block skins, magic pictures and window pictures at 96 dots per
// inch (plain names) and 120 (names with the "l" prefix), plus the icon in pics/
// and in the icon theme's folders under icons/.
std::vector<PictureFile> allPictures();

}  // namespace genpics
