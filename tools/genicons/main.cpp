// ostakpro-genicons OUTDIR: writes the menu icons to OUTDIR/pics/icons, "<key>.png" at
// 16 x 16 and "<key>@2x.png" at 32 x 32 for high-density screens.
#include "tools/genicons/MenuIcons.h"

#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostakpro-genicons OUTDIR\n");
    return 2;
  }
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath("pics/icons");
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "ostakpro-genicons: cannot create %s\n", qPrintable(folder));
    return 1;
  }
  for (const QString& key : MenuIconKeys()) {
    const QString base = QDir(folder).filePath(key.toLower());
    if (!DrawMenuIcon(key, 16).save(base + ".png") ||
        !DrawMenuIcon(key, 32).save(base + "@2x.png")) {
      std::fprintf(stderr, "ostakpro-genicons: cannot write %s.png\n", qPrintable(base));
      return 1;
    }
  }
  return 0;
}
