#pragma once
// The designed faces, mapped to metric-compatible free fonts.
#include <QFont>

namespace ostak {

// Arial: Liberation Sans has the same metrics.
inline QFont SansFont(double points, bool bold = false) {
  QFont f;
  f.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Times New Roman: Liberation Serif.
inline QFont SerifFont(double points, bool bold = true) {
  QFont f;
  f.setFamilies({"Times New Roman", "Liberation Serif", "DejaVu Serif"});
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Comic Sans MS has no free look-alike; a rounded sans stands in.
inline QFont DisplayFont(double points, bool bold = true) {
  QFont f;
  f.setFamilies({"Comic Sans MS", "Comic Neue", "DejaVu Sans"});
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace ostak
