#pragma once
// The designed faces, mapped to metric-compatible free fonts. One table of
// faces serves every window (WindowParts), so that one title never shows in
// two faces.
#include <QFont>

#include "shell/dialogs/WindowParts.h"

namespace ostak {

// Arial: Liberation Sans has the same metrics.
inline QFont SansFont(double points, bool bold = false) { return windows::ArialFont(points, bold); }

// Comic Sans MS, the face of the product name on the splash and the About box.
inline QFont DisplayFont(double points, bool bold = true) {
  return windows::ComicFont(points, bold);
}

}  // namespace ostak
