// ostakpro-genpics OUTDIR: draws every picture of the game into OUTDIR/pics.
#include "tools/genpics/PictureSet.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>

namespace {

// Writes one picture, choosing the format from the extension: ".png" gives PNG, anything else JPEG
// at quality 95. On any failure it fills `error` and returns false, and whatever file already
// stood at `path` is left as it was.
bool save(const QImage& image, const QString& path, QString& error) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    error = QStringLiteral("cannot create the folder");
    return false;
  }
  // written beside and renamed over, so a running game never sees half a file
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  const bool png = path.endsWith(QLatin1String(".png"));
  QImageWriter writer(&file, png ? "png" : "jpg");
  if (!png) {
    writer.setQuality(95);
    writer.setOptimizedWrite(true);
  }
  if (!writer.write(image)) {
    error = writer.errorString();
    // Discards the temporary file, so commit is never reached with a partly written image.
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Drawing needs no screen; don't let a missing display abort us.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  // Exactly one argument is taken, the output folder; one starting with a dash is treated as a
  // misuse and gets the usage text with status 2, while a failed picture exits with 1.
  if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
    std::fprintf(stderr,
                 "usage: ostakpro-genpics OUTDIR\n"
                 "Draws the game's pictures into OUTDIR/pics and its icons into OUTDIR/icons.\n");
    return 2;
  }
  const QDir out(args.at(1));
  int written = 0;
  for (const genpics::PictureFile& picture : genpics::allPictures()) {
    const QString path = out.filePath(picture.path);
    QString error;
    const QImage image = picture.draw();
    // A null image from the draw step also counts as a failure; `error` is still empty then, so
    // the message reads "drawing failed". The first failure ends the run, so pictures before it
    // stay written and later ones are never drawn.
    if (image.isNull() || !save(image, path, error)) {
      std::fprintf(stderr, "ostakpro-genpics: cannot write %s: %s\n",
                   qPrintable(QDir::toNativeSeparators(path)),
                   qPrintable(error.isEmpty() ? QStringLiteral("drawing failed") : error));
      return 1;
    }
    ++written;
  }
  std::printf("ostakpro-genpics: %d pictures in %s\n", written,
              qPrintable(QDir::toNativeSeparators(out.filePath("pics"))));
  return 0;
}
