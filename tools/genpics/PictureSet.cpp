#include "PictureSet.h"

#include "Blocks.h"
#include "Scenes.h"

#include <memory>

namespace genpics {

namespace {

struct Resolution {
    QString prefix;
    double twipsPerPixel;
    int cellSize;
};

// A block cell is 375 twips: 25 pixels at 96 dots per inch, 31 at 120.
const Resolution kResolutions[] = {{QString(), kTwipsPerPixel96, 25}, {QStringLiteral("l"), kTwipsPerPixel120, 31}};

const char* const kSkinFolders[kSkinCount] = {"default", "skin2", "skin3", "skin4", "skin5"};

} // namespace

std::vector<PictureFile> allPictures()
{
    std::vector<PictureFile> files;
    for (const Resolution& res : kResolutions) {
        const double tpp = res.twipsPerPixel;
        for (int skin = 1; skin <= kSkinCount; ++skin) {
            for (int colour = 1; colour <= kBlockColours; ++colour) {
                files.push_back({QStringLiteral("pics/skins/%1/%2%3.jpg")
                                     .arg(QLatin1String(kSkinFolders[skin - 1]), res.prefix)
                                     .arg(colour),
                                 [skin, colour, size = res.cellSize] { return skinBlock(skin, colour, size); }});
            }
        }
        // the magic pictures come from one drawing per resolution, cut into files
        auto magic = std::make_shared<std::vector<NamedImage>>();
        const int cell = res.cellSize;
        const auto magicAt = [magic, cell](std::size_t i) {
            if (magic->empty()) {
                *magic = magicPictures(cell);
            }
            return magic->at(i).image;
        };
        const std::vector<QString>& names = magicNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            files.push_back({QStringLiteral("pics/skins/magic/%1%2.jpg").arg(res.prefix, names[i]),
                             [magicAt, i] { return magicAt(i); }});
        }
        files.push_back({QStringLiteral("pics/%1background.jpg").arg(res.prefix), [tpp] { return drawBackground(tpp); }});
        files.push_back({QStringLiteral("pics/%1paused.jpg").arg(res.prefix), [tpp] { return drawPaused(tpp); }});
        files.push_back({QStringLiteral("pics/%1gameover.jpg").arg(res.prefix), [tpp] { return drawGameOver(tpp); }});
        files.push_back({QStringLiteral("pics/%1splash.jpg").arg(res.prefix), [tpp] { return drawSplash(tpp); }});
        files.push_back({QStringLiteral("pics/%1about.jpg").arg(res.prefix), [tpp] { return drawAbout(tpp); }});
    }
    // the backdrop is stretched to the screen, so one picture serves both resolutions
    files.push_back({QStringLiteral("pics/fullscreen.jpg"),
                     [] { return drawFullScreen(QSize(kFullScreenSize[0], kFullScreenSize[1])); }});
    files.push_back({QStringLiteral("pics/ostakpro.png"), [] { return drawAppIcon(256); }});
    return files;
}

} // namespace genpics
