// Runs ostakpro-genpics into a temporary folder and checks what it drew.
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QDirIterator>

#include <cmath>
#include <set>
#include <vector>

namespace {

const char* const kSkins[] = {"default", "skin2", "skin3", "skin4", "skin5"};
const char* const kMagic[] = {"bomb",     "tek",      "maslo1",   "maslo2", "destroy1",
                              "destroy2", "destroy3", "destroy4", "build1", "build2",
                              "build3",   "build4",   "boom"};

struct Resolution {
  const char* prefix;
  const char* suffix;  // "@2x": twice the pixels each way, for a desktop at 200 %
  int cell;
  QSize background, paused, gameOver, splash, about;
};
// Window areas in twips at 15 twips a pixel (96 dpi) and 12 (120 dpi), partial pixels rounded up;
// the pause picture covers the well's 10 x 18 cells.
const Resolution kResolutions[] = {
    {"", "", 25, {401, 471}, {250, 450}, {185, 41}, {370, 160}, {405, 265}},
    {"", "@2x", 50, {802, 942}, {500, 900}, {370, 82}, {740, 320}, {810, 530}},
    {"l", "", 31, {502, 589}, {310, 558}, {232, 52}, {463, 200}, {507, 332}},
};

QImage load(const QString& path) {
  QImageReader reader(path);
  return reader.read();
}

// Mean colour of the middle half of a picture, where a block shows its own colour.
QColor meanCentre(const QImage& image) {
  const QRect centre(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
  double r = 0, g = 0, b = 0;
  for (int y = centre.top(); y <= centre.bottom(); ++y) {
    for (int x = centre.left(); x <= centre.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      r += c.red();
      g += c.green();
      b += c.blue();
    }
  }
  const double n = double(centre.width()) * centre.height();
  return QColor(int(r / n), int(g / n), int(b / n));
}

double distance(const QColor& a, const QColor& b) {
  return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

double meanPixelDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      sum += distance(a.pixelColor(x, y), b.pixelColor(x, y));
    }
  }
  return sum / (double(a.width()) * a.height());
}

struct Expected {
  QString path;  // under pics/
  QSize size;
  QByteArray format;
};

// Every file the generator must write, and nothing else.
std::vector<Expected> expectedPictures() {
  std::vector<Expected> all;
  for (const Resolution& res : kResolutions) {
    const QString l = QLatin1String(res.prefix);
    const QString x2 = QLatin1String(res.suffix);
    const QSize cell(res.cell, res.cell);
    for (const char* skin : kSkins) {
      for (int colour = 1; colour <= 7; ++colour) {
        all.push_back(
            {QStringLiteral("skins/%1/%2%3%4.jpg").arg(QLatin1String(skin), l).arg(colour).arg(x2),
             cell, "jpeg"});
      }
    }
    for (const char* magic : kMagic) {
      all.push_back({QStringLiteral("skins/magic/%1%2%3.jpg").arg(l, QLatin1String(magic), x2),
                     cell, "jpeg"});
    }
    const std::pair<const char*, QSize> windows[] = {{"background", res.background},
                                                     {"paused", res.paused},
                                                     {"gameover", res.gameOver},
                                                     {"splash", res.splash},
                                                     {"about", res.about}};
    for (const auto& [name, size] : windows) {
      all.push_back({QStringLiteral("%1%2%3.jpg").arg(l, QLatin1String(name), x2), size, "jpeg"});
    }
  }
  all.push_back({QStringLiteral("menu.jpg"), QSize(96, 96), "jpeg"});
  all.push_back({QStringLiteral("menu@2x.jpg"), QSize(192, 192), "jpeg"});
  all.push_back({QStringLiteral("fullscreen.jpg"), QSize(1920, 810), "jpeg"});
  all.push_back({QStringLiteral("ostakpro.png"), QSize(256, 256), "png"});
  return all;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir out_;
  QString pics_;

  static int runGenerator(const QStringList& args, QByteArray* errors = nullptr) {
    QProcess gen;
    gen.start(QStringLiteral(OSTAK_GENPICS), args);
    if (!gen.waitForFinished(240000)) {
      gen.kill();
      return -1;
    }
    if (errors) {
      *errors = gen.readAllStandardError();
    }
    return gen.exitStatus() == QProcess::NormalExit ? gen.exitCode() : -1;
  }

 private slots:
  void initTestCase() {
    QVERIFY(out_.isValid());
    QByteArray errors;
    QCOMPARE(runGenerator({out_.path()}, &errors), 0);
    pics_ = out_.filePath(QStringLiteral("pics"));
  }

  void pictureHasItsSize_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    for (const Expected& e : expectedPictures()) {
      QTest::newRow(qPrintable(e.path)) << e.path << e.size << e.format;
    }
  }

  void pictureHasItsSize() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    const QString file = pics_ + QLatin1Char('/') + path;
    QImageReader reader(file);
    QCOMPARE(reader.format(), format);  // a real JPEG or PNG, not just the name
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(": ") + reader.errorString()));
    QCOMPARE(image.size(), size);
  }

  // The generator writes the listed files only, and the pictures stay small: they are
  // installed with every copy of the game.
  void nothingElseAndWithinBudget() {
    std::set<QString> expected;
    for (const Expected& e : expectedPictures()) {
      expected.insert(e.path);
    }
    qint64 bytes = 0, bytes2x = 0;
    QDirIterator it(pics_, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = QDir(pics_).relativeFilePath(it.next());
      QVERIFY2(expected.count(path) == 1, qPrintable(QStringLiteral("unexpected picture ") + path));
      bytes += it.fileInfo().size();
      if (path.contains(QLatin1String("@2x"))) {
        bytes2x += it.fileInfo().size();
      }
    }
    qInfo("pictures: %lld KiB, of which %lld KiB for 2x screens", bytes / 1024, bytes2x / 1024);
    QVERIFY2(bytes < 3 * 1024 * 1024, qPrintable(QString::number(bytes)));
  }

  // A "@2x" picture is its plain twin drawn with twice the pixels, not another drawing.
  void sharpTwinsShowTheSamePicture() {
    for (const Expected& e : expectedPictures()) {
      if (!e.path.contains(QLatin1String("@2x"))) {
        continue;
      }
      QString plainPath = e.path;
      plainPath.remove(QLatin1String("@2x"));
      const QImage plain = load(pics_ + QLatin1Char('/') + plainPath);
      const QImage sharp = load(pics_ + QLatin1Char('/') + e.path);
      QCOMPARE(sharp.size(), plain.size() * 2);
      const QImage halved =
          sharp.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      const double d = meanPixelDifference(plain.convertToFormat(QImage::Format_RGB32),
                                           halved.convertToFormat(QImage::Format_RGB32));
      QVERIFY2(
          d < 24,
          qPrintable(QStringLiteral("%1 differs from %2 by %3").arg(e.path, plainPath).arg(d)));
    }
  }

  // The menus tile their texture from every item's corner: opposite edges must join, and no
  // line may run through it (the window's picture put its well's rim into every menu).
  void menuTextureTilesWithoutLines() {
    for (const char* name : {"menu.jpg", "menu@2x.jpg"}) {
      const QImage tile = load(pics_ + QLatin1Char('/') + QLatin1String(name))
                              .convertToFormat(QImage::Format_RGB32);
      const int w = tile.width(), h = tile.height();
      // Largest step between neighbouring rows or columns, wrapping round the edges, and
      // the largest mean brightness of a whole row or column over the tile's mean.
      double mean = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          mean += qGray(tile.pixel(x, y));
        }
      }
      mean /= double(w) * h;
      double worstStep = 0, worstLine = 0;
      for (int y = 0; y < h; ++y) {
        double row = 0, step = 0;
        for (int x = 0; x < w; ++x) {
          row += qGray(tile.pixel(x, y));
          step += std::abs(qGray(tile.pixel(x, y)) - qGray(tile.pixel(x, (y + 1) % h)));
        }
        worstLine = std::max(worstLine, std::abs(row / w - mean));
        worstStep = std::max(worstStep, step / w);
      }
      for (int x = 0; x < w; ++x) {
        double column = 0, step = 0;
        for (int y = 0; y < h; ++y) {
          column += qGray(tile.pixel(x, y));
          step += std::abs(qGray(tile.pixel(x, y)) - qGray(tile.pixel((x + 1) % w, y)));
        }
        worstLine = std::max(worstLine, std::abs(column / h - mean));
        worstStep = std::max(worstStep, step / h);
      }
      QVERIFY2(
          worstStep < 3,
          qPrintable(QStringLiteral("%1: a step of %2").arg(QLatin1String(name)).arg(worstStep)));
      QVERIFY2(
          worstLine < 4,
          qPrintable(QStringLiteral("%1: a line of %2").arg(QLatin1String(name)).arg(worstLine)));
      QVERIFY2(mean < 60, "the menus are dark, as the window is");
    }
  }

  void iconHasTransparentCorners() {
    const QImage icon = load(pics_ + QStringLiteral("/ostakpro.png"));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(icon.pixelColor(128, 128).alpha(), 255);
  }

  // The desktop's icon theme gets a real PNG of each size its folder names,
  // drawn at that size (a clear tile in a transparent margin), and nothing else.
  void themeIconsHaveTheirSizes() {
    const QString theme = out_.filePath(QStringLiteral("icons/hicolor"));
    const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    std::set<QString> expected;
    for (int size : sizes) {
      const QString path = QStringLiteral("%1x%1/apps/ostakpro.png").arg(size);
      expected.insert(path);
      QImageReader reader(theme + QLatin1Char('/') + path);
      QCOMPARE(reader.format(), QByteArray("png"));
      const QImage icon = reader.read();
      QVERIFY2(!icon.isNull(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
      QCOMPARE(icon.size(), QSize(size, size));
      QVERIFY(icon.hasAlphaChannel());
      QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
      QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
    }
    QDirIterator it(theme, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = QDir(theme).relativeFilePath(it.next());
      QVERIFY2(expected.count(path) == 1, qPrintable(QStringLiteral("unexpected icon ") + path));
    }
  }

  // Seven colours a player tells apart at a glance, in every skin and size.
  void skinColoursAreDistinct() {
    for (const Resolution& res : kResolutions) {
      for (const char* skin : kSkins) {
        QColor means[7];
        for (int c = 0; c < 7; ++c) {
          means[c] = meanCentre(load(QStringLiteral("%1/skins/%2/%3%4.jpg")
                                         .arg(pics_, QLatin1String(skin), QLatin1String(res.prefix))
                                         .arg(c + 1)));
        }
        for (int a = 0; a < 7; ++a) {
          for (int b = a + 1; b < 7; ++b) {
            const double d = distance(means[a], means[b]);
            QVERIFY2(d > 60, qPrintable(QStringLiteral("%1%2: colours %3 and %4 are only %5 apart")
                                            .arg(QLatin1String(skin), QLatin1String(res.prefix))
                                            .arg(a + 1)
                                            .arg(b + 1)
                                            .arg(d)));
          }
        }
      }
    }
  }

  // Each skin looks different: the same colour differs clearly between skins.
  void skinsDifferFromEachOther() {
    for (int colour = 1; colour <= 7; ++colour) {
      QImage blocks[5];
      for (int s = 0; s < 5; ++s) {
        blocks[s] = load(
            QStringLiteral("%1/skins/%2/%3.jpg").arg(pics_, QLatin1String(kSkins[s])).arg(colour));
      }
      for (int a = 0; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b) {
          const double d = meanPixelDifference(blocks[a], blocks[b]);
          QVERIFY2(d > 20, qPrintable(QStringLiteral("colour %1: %2 and %3 differ by only %4")
                                          .arg(colour)
                                          .arg(QLatin1String(kSkins[a]), QLatin1String(kSkins[b]))
                                          .arg(d)));
        }
      }
    }
  }

  void badOutputFolderFailsWithAMessage() {
    // a folder below a plain file can never be made, not even by root
    const QString file = out_.filePath(QStringLiteral("plain-file"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QByteArray errors;
    QCOMPARE(runGenerator({file + QStringLiteral("/sub")}, &errors), 1);
    QVERIFY2(errors.contains("cannot write"), errors.constData());
  }

  void missingArgumentShowsUsage() {
    QByteArray errors;
    QCOMPARE(runGenerator({}, &errors), 2);
    QVERIFY(errors.contains("usage"));
  }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "PicturesTest.moc"
