// Tunes kept as rendered sound: written whole or not at all, read back as
// written, thrown away when damaged, named after all that decides their sound;
// and, through a real sound server (skipped when the server program is not
// installed), the sequencer playing a tune a second time from its rendering,
// and the music's stream leaving the server's device a sane latency.
// scripts/soak-sanitized.sh runs it under AddressSanitizer and ThreadSanitizer.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/media/FluidSequencer.h"
#include "shell/media/PulseMusicOutput.h"
#include "shell/media/RenderedTunes.h"
#include "tests/media/PrivateSoundServer.h"
#include "tests/media/TestWaves.h"
#include "tools/genmusic/Smf.h"

using namespace ostak;
using namespace ostak::testing;

namespace {

constexpr int kRate = 22050;
// A wait for something that must come ends when it comes.
constexpr int kPatienceMs = 30000;

std::vector<int16_t> Frames(size_t frames, int seed) {
  std::vector<int16_t> samples(2 * frames);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t((i * 7919 + seed * 104729) % 65536);
  return samples;
}

// Keeps `samples` as the rendering `name`, appended in pieces as the audio thread does.
bool Keep(const QString& folder, const QString& name, const std::vector<int16_t>& samples,
          int rate = kRate) {
  auto writer = RenderedTuneWriter::Begin(folder, name, rate);
  if (!writer) return false;
  const size_t frames = samples.size() / 2;
  for (size_t done = 0; done < frames; done += 1000)
    writer->Append(samples.data() + 2 * done, std::min<size_t>(1000, frames - done));
  return writer->Finish();
}

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

// `seconds` of one note a beat at 120 beats a minute.
QByteArray TuneBytes(int seconds, int key = 60) {
  smf::Track t;
  t.Tempo(0, 120);
  t.Program(0, 0, 0);
  for (int beat = 0; beat < 2 * seconds; ++beat) t.Note(uint32_t(beat * 480), 400, 0, key, 90);
  const auto bytes = smf::FileBytes(0, 480, {t}, uint32_t(2 * seconds * 480));
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

}  // namespace

class RenderedTunesTest : public QObject {
  Q_OBJECT

  PrivateSoundServer server_;
  bool serverUp_ = false;

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
      QLoggingCategory::setFilterRules("ostak.*=false");
    serverUp_ = server_.Start();
  }

  void readsBackWhatWasKeptThenSilence() {
    QTemporaryDir dir;
    const auto samples = Frames(5500, 1);
    QVERIFY(Keep(dir.path(), "tune", samples));
    QCOMPARE(FilesIn(dir.path()), QStringList{"tune.pcm"});

    auto reader = RenderedTuneReader::Open(dir.path(), "tune", kRate);
    QVERIFY(reader);
    QCOMPARE(reader->Frames(), uint64_t(5500));
    std::vector<int16_t> got(2 * 4000, 1);
    QCOMPARE(reader->Read(got.data(), 4000), size_t(4000));
    QVERIFY(std::equal(got.begin(), got.end(), samples.begin()));
    // the last 1500 frames, then silence where the request goes past the end
    QCOMPARE(reader->Read(got.data(), 4000), size_t(1500));
    QVERIFY(std::equal(got.begin(), got.begin() + 3000, samples.begin() + 8000));
    QVERIFY(std::all_of(got.begin() + 3000, got.end(), [](int16_t s) { return s == 0; }));
    QCOMPARE(reader->Read(got.data(), 10), size_t(0));
  }

  void anUnfinishedRenderingLeavesNothing() {
    QTemporaryDir dir;
    {
      auto writer = RenderedTuneWriter::Begin(dir.path(), "tune", kRate);
      QVERIFY(writer);
      const auto samples = Frames(800, 2);
      writer->Append(samples.data(), 800);
      QCOMPARE(FilesIn(dir.path()).size(), 1);  // its part, while it renders
      QVERIFY(!RenderedTuneReader::Open(dir.path(), "tune", kRate));
    }
    QVERIFY(FilesIn(dir.path()).isEmpty());
    // nothing rendered: nothing to keep
    auto empty = RenderedTuneWriter::Begin(dir.path(), "tune", kRate);
    QVERIFY(!empty->Finish());
    QVERIFY(FilesIn(dir.path()).isEmpty());
  }

  void aFolderThatCannotBeWrittenKeepsNothing() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!RenderedTuneWriter::Begin(dir.filePath("file/tunes"), "tune", kRate));
    QVERIFY(!RenderedTuneWriter::Begin(QString(), "tune", kRate));
    QVERIFY(!RenderedTuneReader::Open(dir.filePath("file/tunes"), "tune", kRate));
  }

  void damagedRenderingsAreThrownAway_data() {
    QTest::addColumn<int>("offset");  // where the file is changed (-1: cut short)
    QTest::addColumn<int>("rate");    // the rate it is opened at
    QTest::newRow("cut short") << -1 << kRate;
    QTest::newRow("a sample changed") << 32 + 4 * 300 << kRate;
    QTest::newRow("the last sample changed") << 32 + 4 * 1000 - 1 << kRate;
    QTest::newRow("the mark changed") << 0 << kRate;
    QTest::newRow("the length changed") << 16 << kRate;
    QTest::newRow("the checksum changed") << 24 << kRate;
    QTest::newRow("another rate") << -2 << 44100;
  }
  void damagedRenderingsAreThrownAway() {
    QFETCH(int, offset);
    QFETCH(int, rate);
    QTemporaryDir dir;
    QVERIFY(Keep(dir.path(), "tune", Frames(1000, 3)));
    QFile file(dir.filePath("tune.pcm"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (offset == -1) {
      QVERIFY(file.resize(file.size() - 6));
    } else if (offset >= 0) {
      QVERIFY(file.seek(offset));
      char byte = 0;
      QVERIFY(file.getChar(&byte));
      QVERIFY(file.seek(offset));
      QVERIFY(file.putChar(char(byte ^ 0x40)));
    }
    file.close();
    QVERIFY(!RenderedTuneReader::Open(dir.path(), "tune", rate));
    QVERIFY2(FilesIn(dir.path()).isEmpty(), "the damaged rendering is removed");
  }

  void namedAfterAllThatDecidesTheSound() {
    QTemporaryDir dir;
    const QString font = dir.filePath("font.sf2");
    Write(font, "one soundfont");
    const QByteArray tune = TuneBytes(1);
    const SynthChoices choices;
    const QString name = RenderedTuneName(tune, font, choices);
    QCOMPARE(RenderedTuneName(tune, font, choices), name);
    QVERIFY(name.size() >= 32);

    QStringList others;
    others << RenderedTuneName(TuneBytes(1, 62), font, choices);
    for (auto change : std::vector<void (*)(SynthChoices&)>{
             [](SynthChoices& c) { c.sampleRate = 44100; },
             [](SynthChoices& c) { c.linearInterpolation = !c.linearInterpolation; },
             [](SynthChoices& c) { c.polyphony += 1; }, [](SynthChoices& c) { c.gain += 0.01; },
             [](SynthChoices& c) { c.effects = !c.effects; },
             [](SynthChoices& c) { c.loadOnDemand = !c.loadOnDemand; }}) {
      SynthChoices changed;
      change(changed);
      others << RenderedTuneName(tune, font, changed);
    }
    others << RenderedTuneName(tune, dir.filePath("other.sf2"), choices);
    Write(font, "another soundfont, longer");  // the same path, replaced
    others << RenderedTuneName(tune, font, choices);
    for (const QString& other : others) QVERIFY2(other != name, qPrintable(other));
    others.removeDuplicates();
    QCOMPARE(others.size(), 9);
  }

  // A named pipe in a rendering's place is no rendering: refused at once,
  // never waited on (the music thread would hang) and left as it is.
  void aPipeInPlaceOfARenderingIsPassedBy() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("tune.pcm");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!RenderedTuneReader::Open(dir.path(), "tune", kRate));
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
  }

  void theFolderKeepsTheRenderingsUsedLast() {
    QTemporaryDir dir;
    const auto samples = Frames(10000, 4);  // 40 kB each
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 4; ++i) {
      QVERIFY(Keep(dir.path(), QString("t%1").arg(i), samples));
      QFile f(dir.filePath(QString("t%1.pcm").arg(i)));
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(now.addSecs(-100 + i), QFileDevice::FileModificationTime));
    }
    // t0 is the oldest, but is played now
    QVERIFY(RenderedTuneReader::Open(dir.path(), "t0", kRate));
    // Part files: one of a program that crashed long ago, one of a program
    // killed a moment ago (its process is gone), and one this program is
    // rendering now, which counts against the bound.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    QCOMPARE(::waitpid(gone, nullptr, 0), gone);
    const QString killed = QString("t7.part.%1.0").arg(gone);
    const QString rendering = QString("t8.part.%1.0").arg(::getpid());
    Write(dir.filePath("t9.part.1.0"), "part");
    Write(dir.filePath(killed), "part");
    Write(dir.filePath(rendering), QByteArray(40000, 'p'));
    QFile stale(dir.filePath("t9.part.1.0"));
    QVERIFY(stale.open(QIODevice::ReadWrite));
    QVERIFY(stale.setFileTime(now.addDays(-2), QFileDevice::FileModificationTime));
    stale.close();

    TrimRenderedTunes(dir.path(), 2 * (32 + 40000) + 100);
    QStringList left = FilesIn(dir.path());
    left.sort();
    QCOMPARE(left, (QStringList{"t0.pcm", rendering}));
  }

  // Through a real server: the first play synthesises and keeps the tune,
  // the second reads it back and ends as the first did; a damaged rendering
  // is synthesised and kept anew; a tune stopped early keeps nothing.
  void theSecondPlayComesFromTheRendering() {
    if (!serverUp_) QSKIP("no sound server program here (pulseaudio, pactl)");
    QTemporaryDir dir;
    const QString cache = dir.filePath("cache/tunes");
    const QString tunePath = dir.filePath("short.mid");
    const QByteArray tune = TuneBytes(2);
    Write(tunePath, tune);
    FluidSequencer::Options options;
    options.drivers = {"pulseaudio"};
    options.renderedTunes = cache;
    FluidSequencer sequencer(options);
    QSignalSpy ready(&sequencer, &FluidSequencer::EngineReady);
    QVERIFY(ready.wait(kPatienceMs));
    QCOMPARE(sequencer.DriverName(), QString("pulseaudio"));
    if (sequencer.SoundFont().isEmpty()) QSKIP("no General MIDI soundfont here");
    QSignalSpy ended(&sequencer, &MidiDevice::TrackEnded);
    QSignalSpy refused(&sequencer, &MidiDevice::TrackRefused);
    const QString kept = RenderedTuneName(tune, sequencer.SoundFont(), options.synth) + ".pcm";

    auto playToTheEnd = [&](FluidSequencer::Source expected) {
      QString error;
      QVERIFY2(sequencer.Open(tunePath, &error) && sequencer.Play(&error), qPrintable(error));
      QVERIFY(ended.wait(kPatienceMs));
      QCOMPARE(sequencer.LastSource(), expected);
      QCOMPARE(sequencer.LastEndCause(), FluidSequencer::EndCause::LastTick);
      QTRY_VERIFY_WITH_TIMEOUT(!sequencer.OutputRunning(), kPatienceMs);
      QCOMPARE(FilesIn(cache), QStringList{kept});
    };
    playToTheEnd(FluidSequencer::Source::Synthesised);
    {
      auto reader = RenderedTuneReader::Open(cache, kept.chopped(4), kRate);
      QVERIFY(reader);
      // the tune's two seconds, kept to the piece in which it ended
      QVERIFY2(reader->Frames() >= 2 * kRate && reader->Frames() <= 2 * kRate + 1100,
               qPrintable(QString::number(reader->Frames())));
    }
    playToTheEnd(FluidSequencer::Source::Rendering);

    QFile file(QDir(cache).filePath(kept));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() - 4));
    file.close();
    playToTheEnd(FluidSequencer::Source::Synthesised);
    playToTheEnd(FluidSequencer::Source::Rendering);

    const QString longPath = dir.filePath("long.mid");
    Write(longPath, TuneBytes(30, 64));
    QString error;
    QVERIFY(sequencer.Open(longPath, &error) && sequencer.Play(&error));
    QTRY_VERIFY_WITH_TIMEOUT(sequencer.OutputRunning(), kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(FilesIn(cache).size(), 2, kPatienceMs);  // its part, growing
    sequencer.Close();
    QTRY_VERIFY_WITH_TIMEOUT(!sequencer.OutputRunning(), kPatienceMs);
    QCOMPARE(FilesIn(cache), QStringList{kept});
    QCOMPARE(refused.count(), 0);
  }

  // The server drives its device with the latency the music's stream leaves
  // it; a stream that left it none had the server wake every half millisecond.
  void theMusicStreamLeavesTheDeviceItsLatency() {
    if (!serverUp_) QSKIP("no sound server program here (pulseaudio, pactl)");
    PulseMusicOutput music;
    QVERIFY(music.Start(kRate, [](int16_t* samples, size_t frames) {
      std::fill(samples, samples + 2 * frames, int16_t(0));
    }));
    QString sink;
    QVERIFY(QTest::qWaitFor(
        [&] {
          sink = server_.Pactl({"list", "sinks"});
          return sink.contains("State: RUNNING");
        },
        kPatienceMs));
    const auto configured =
        QRegularExpression(R"(Latency: \d+ usec, configured (\d+) usec)").match(sink);
    QVERIFY2(configured.hasMatch(), qPrintable(sink));
    QVERIFY2(
        configured.captured(1).toLongLong() >= PulseMusicOutput::kDeviceLatencyMs * 1000 * 9 / 10,
        qPrintable(configured.captured(0)));
    music.Stop();
  }
};

QTEST_GUILESS_MAIN(RenderedTunesTest)
#include "test_rendered_tunes.moc"
