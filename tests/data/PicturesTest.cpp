// Runs ostakpro-genpics into a temporary folder and checks what it drew.
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

const char* const kSkins[] = {"default", "skin2", "skin3", "skin4", "skin5"};
const char* const kMagic[] = {"bomb",     "tek",    "maslo1", "maslo2", "destroy1", "destroy2", "destroy3",
                              "destroy4", "build1", "build2", "build3", "build4",   "boom"};

struct Resolution {
    const char* prefix;
    int cell;
    QSize background, paused, gameOver, splash, about;
};
// Window areas in twips at 15 twips a pixel (96 dpi) and 12 (120 dpi), partial pixels rounded up.
const Resolution kResolutions[] = {
    {"", 25, {401, 471}, {217, 417}, {185, 41}, {370, 160}, {405, 265}},
    {"l", 31, {502, 589}, {272, 522}, {232, 52}, {463, 200}, {507, 332}},
};

QImage load(const QString& path)
{
    QImageReader reader(path);
    return reader.read();
}

// Mean colour of the middle half of a picture, where a block shows its own colour.
QColor meanCentre(const QImage& image)
{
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

double distance(const QColor& a, const QColor& b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

double meanPixelDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            sum += distance(a.pixelColor(x, y), b.pixelColor(x, y));
        }
    }
    return sum / (double(a.width()) * a.height());
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir out_;
    QString pics_;

    static int runGenerator(const QStringList& args, QByteArray* errors = nullptr)
    {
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
    void initTestCase()
    {
        QVERIFY(out_.isValid());
        QByteArray errors;
        QCOMPARE(runGenerator({out_.path()}, &errors), 0);
        pics_ = out_.filePath(QStringLiteral("pics"));
    }

    void pictureHasItsSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("format");
        for (const Resolution& res : kResolutions) {
            const QString l = QLatin1String(res.prefix);
            const QSize cell(res.cell, res.cell);
            for (const char* skin : kSkins) {
                for (int colour = 1; colour <= 7; ++colour) {
                    const QString path = QStringLiteral("skins/%1/%2%3.jpg").arg(QLatin1String(skin), l).arg(colour);
                    QTest::newRow(qPrintable(path)) << path << cell << QByteArray("jpeg");
                }
            }
            for (const char* magic : kMagic) {
                const QString path = QStringLiteral("skins/magic/%1%2.jpg").arg(l, QLatin1String(magic));
                QTest::newRow(qPrintable(path)) << path << cell << QByteArray("jpeg");
            }
            const std::pair<const char*, QSize> windows[] = {{"background", res.background},
                                                             {"paused", res.paused},
                                                             {"gameover", res.gameOver},
                                                             {"splash", res.splash},
                                                             {"about", res.about}};
            for (const auto& [name, size] : windows) {
                const QString path = QStringLiteral("%1%2.jpg").arg(l, QLatin1String(name));
                QTest::newRow(qPrintable(path)) << path << size << QByteArray("jpeg");
            }
        }
        QTest::newRow("fullscreen.jpg") << QStringLiteral("fullscreen.jpg") << QSize(1920, 810) << QByteArray("jpeg");
        QTest::newRow("ostakpro.png") << QStringLiteral("ostakpro.png") << QSize(256, 256) << QByteArray("png");
    }

    void pictureHasItsSize()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(QByteArray, format);
        const QString file = pics_ + QLatin1Char('/') + path;
        QImageReader reader(file);
        QCOMPARE(reader.format(), format); // a real JPEG or PNG, not just the name
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(": ") + reader.errorString()));
        QCOMPARE(image.size(), size);
    }

    void iconHasTransparentCorners()
    {
        const QImage icon = load(pics_ + QStringLiteral("/ostakpro.png"));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(icon.pixelColor(128, 128).alpha(), 255);
    }

    // Seven colours a player tells apart at a glance, in every skin and size.
    void skinColoursAreDistinct()
    {
        for (const Resolution& res : kResolutions) {
            for (const char* skin : kSkins) {
                QColor means[7];
                for (int c = 0; c < 7; ++c) {
                    means[c] = meanCentre(
                        load(QStringLiteral("%1/skins/%2/%3%4.jpg").arg(pics_, QLatin1String(skin), QLatin1String(res.prefix)).arg(c + 1)));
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
    void skinsDifferFromEachOther()
    {
        for (int colour = 1; colour <= 7; ++colour) {
            QImage blocks[5];
            for (int s = 0; s < 5; ++s) {
                blocks[s] = load(QStringLiteral("%1/skins/%2/%3.jpg").arg(pics_, QLatin1String(kSkins[s])).arg(colour));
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

    void badOutputFolderFailsWithAMessage()
    {
        // a folder below a plain file can never be made, not even by root
        const QString file = out_.filePath(QStringLiteral("plain-file"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QByteArray errors;
        QCOMPARE(runGenerator({file + QStringLiteral("/sub")}, &errors), 1);
        QVERIFY2(errors.contains("cannot write"), errors.constData());
    }

    void missingArgumentShowsUsage()
    {
        QByteArray errors;
        QCOMPARE(runGenerator({}, &errors), 2);
        QVERIFY(errors.contains("usage"));
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "PicturesTest.moc"
