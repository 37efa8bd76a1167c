#pragma once
// The designed faces, mapped to metric-compatible free fonts.
#include <QFont>
#include <QStringList>

namespace ostak {

// The first family installed wins; the last is always there on Debian.
inline QFont DesignedFont(const QStringList& families, double points, bool bold) {
  QFont f;
  f.setFamilies(families);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Arial: Liberation Sans has the same metrics.
inline QFont SansFont(double points, bool bold = false) {
  return DesignedFont({"Arial", "Liberation Sans", "DejaVu Sans"}, points, bold);
}

// Times New Roman: Liberation Serif.
inline QFont SerifFont(double points, bool bold = true) {
  return DesignedFont({"Times New Roman", "Liberation Serif", "DejaVu Serif"}, points, bold);
}

// Comic Sans MS has no free look-alike; a rounded sans stands in.
inline QFont DisplayFont(double points, bool bold = true) {
  return DesignedFont({"Comic Sans MS", "Comic Neue", "DejaVu Sans"}, points, bold);
}

}  // namespace ostak
