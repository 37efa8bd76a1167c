// Fills a folder with the renderings of tunes, named and made as the game
// keeps them when a tune has played to its end, without playing them in real
// time: the benchmark measures the music read back from its renderings with
// it. Prints one line a tune; not a test.
//   ostak_render_ahead FOLDER [TUNE.mid...]   (the build's music folder by default)
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/media/FluidSequencer.h"
#include "shell/media/MidiTiming.h"
#include "shell/media/RenderedTunes.h"
#include "tests/media/MidiRender.h"

using namespace ostak;

namespace {

// The soundfont the game's music would load: asked of the sequencer itself,
// with an output that needs no sound device (the font is chosen once an
// output works).
QString SoundFontOfTheGame() {
  FluidSequencer::Options options;
  options.drivers = {QStringLiteral("file")};
  FluidSequencer sequencer(options);
  QEventLoop wait;
  QObject::connect(&sequencer, &FluidSequencer::EngineReady, &wait, &QEventLoop::quit);
  wait.exec();
  return sequencer.SoundFont();
}

QStringList DefaultTunes() {
  const QDir music(QStringLiteral(OSTAK_MUSIC_FOLDER));
  QStringList tunes;
  for (const QString& name : music.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name))
    tunes << music.filePath(name);
  return tunes;
}

bool RenderAhead(const QString& folder, const QString& tune, const QString& font) {
  const QByteArray tuneName = QFile::encodeName(tune);
  std::vector<uint8_t> bytes;
  std::string why;
  // Read and checked as the game reads a tune: a tune it refuses is never kept.
  if (!ReadTuneFile(tuneName.toStdString(), &bytes, &why)) {
    std::fprintf(stderr, "%s: cannot be read (%s)\n", tuneName.constData(), why.c_str());
    return false;
  }
  const SynthChoices choices;
  const QByteArray asBytes(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  const QString name = RenderedTuneName(asBytes, font, choices);
  auto writer = RenderedTuneWriter::Begin(folder, name, int(choices.sampleRate));
  if (!writer) {
    std::fprintf(stderr, "%s: cannot write in %s\n", tuneName.constData(),
                 QFile::encodeName(folder).constData());
    return false;
  }
  const MidiRendering r = RenderMidiPieces(
      bytes, QFile::encodeName(font).toStdString(), choices,
      [&writer](const int16_t* samples, std::size_t frames) { writer->Append(samples, frames); },
      kRenderedPieceFrames);
  if (!r.ok) {
    std::fprintf(stderr, "%s: %s\n", tuneName.constData(), r.error.c_str());
    return false;
  }
  if (!writer->Finish()) {
    std::fprintf(stderr, "%s: the rendering could not be written (a full disk?)\n",
                 tuneName.constData());
    return false;
  }
  std::printf("%-40s %6.1f s  %3d voices at most  %5.2f ms of CPU a second  %s.pcm\n",
              tuneName.constData(), r.Seconds(), r.peakVoices,
              1000.0 * r.renderCpuSeconds / r.Seconds(), name.toLatin1().constData());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The sequencer's diagnostics of its outputs are not this tool's to tell.
  QLoggingCategory::setFilterRules(QStringLiteral("ostak.media.debug=false"));
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
    std::fprintf(stderr, "usage: ostak_render_ahead FOLDER [TUNE.mid...]\n");
    return 2;
  }
  const QString folder = args.takeFirst();
  const QStringList tunes = args.isEmpty() ? DefaultTunes() : args;
  if (tunes.isEmpty()) {
    std::fprintf(stderr, "ostak_render_ahead: no tunes in %s\n", OSTAK_MUSIC_FOLDER);
    return 1;
  }
  const QString font = SoundFontOfTheGame();
  if (font.isEmpty()) {
    std::fprintf(stderr, "ostak_render_ahead: none of the game's soundfonts loads (%s)\n",
                 qPrintable(FluidSequencer::DefaultSoundFonts().join(QStringLiteral(", "))));
    return 1;
  }
  std::printf("soundfont %s, into %s\n", QFile::encodeName(font).constData(),
              QFile::encodeName(folder).constData());
  int failed = 0;
  for (const QString& tune : tunes)
    if (!RenderAhead(folder, tune, font)) ++failed;
  return failed ? 1 : 0;
}
