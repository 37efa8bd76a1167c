// Wave headers, the effect player and the FluidSynth sequencer on real files.
// There is no sound card here: FluidSynth plays into its file driver, in real time.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sys/stat.h>

#include "shell/media/FluidSequencer.h"
#include "shell/media/MidiAPI.h"
#include "shell/media/MidiTiming.h"
#include "shell/media/MusicBox.h"
#include "shell/media/SoundPlayer.h"
#include "shell/media/WavInfo.h"
#include "tests/media/FakeMidi.h"
#include "tests/media/TestWaves.h"
#include "tools/genmusic/Smf.h"

using namespace ostak;
using namespace ostak::testing;

namespace {

// How long a wait for something that must come may take: loading a soundfont
// or a track's end can be slow on a busy machine, and the wait ends when it comes.
constexpr int kPatienceMs = 30000;

// `beats` beats at `bpm`, then as many at `bpm2`: one note on each.
std::vector<uint8_t> TempoMapMidi(int bpm, int beats, int bpm2, int beats2, int division = 480) {
  smf::Track t;
  t.Tempo(0, bpm);
  for (int b = 0; b < beats + beats2; ++b)
    t.Note(uint32_t(b * division), uint32_t(division / 2), 0, 60, 90);
  t.Tempo(uint32_t(beats * division), bpm2);
  return smf::FileBytes(0, division, {t}, uint32_t((beats + beats2) * division));
}

void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
  Write(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
}

FluidSequencer::Options NoOutput() {
  FluidSequencer::Options o;
  o.drivers = {};
  return o;
}

FluidSequencer::Options FileDriverOnly() {
  FluidSequencer::Options o;
  o.drivers = {"file"};
  return o;
}

}  // namespace

class DevicesTest : public QObject {
  Q_OBJECT
 private slots:
  void wavHeaders_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("micros");
    const QByteArray half(22050, '\0');  // 0.5 s of 22050 Hz mono 16-bit
    QTest::newRow("plain") << Riff(Fmt(1, 22050, 16) + Chunk("data", half)) << true
                           << qint64(500000);
    QTest::newRow("stereo 44100") << Riff(Fmt(2, 44100, 16) +
                                          Chunk("data", QByteArray(44100, '\0')))
                                  << true << qint64(250000);
    QTest::newRow("odd chunk before fmt")
        << Riff(Chunk("LIST", "abc") + Fmt(1, 22050, 16) + Chunk("data", half)) << true
        << qint64(500000);
    QByteArray cut = Riff(Fmt(1, 22050, 16) + Chunk("data", half));
    cut.chop(4410);  // a file cut short plays what it has
    QTest::newRow("cut short") << cut << true << qint64(400000);
    QTest::newRow("not RIFF") << QByteArray("RIFX0000WAVEfmt ") << false << qint64(0);
    QTest::newRow("no format") << Riff(Chunk("data", half)) << false << qint64(0);
    QTest::newRow("no data") << Riff(Fmt(1, 22050, 16)) << false << qint64(0);
    QTest::newRow("zero rate") << Riff(Fmt(1, 0, 16) + Chunk("data", half)) << false << qint64(0);
    // A damaged header claiming 1 Hz would make 0.5 s of samples last 3 hours.
    QTest::newRow("1 Hz") << Riff(Fmt(1, 1, 16) + Chunk("data", half)) << false << qint64(0);
    QTest::newRow("7999 Hz") << Riff(Fmt(1, 7999, 16) + Chunk("data", half)) << false << qint64(0);
    QTest::newRow("8000 Hz") << Riff(Fmt(1, 8000, 16) + Chunk("data", QByteArray(16000, '\0')))
                             << true << qint64(1000000);
    QTest::newRow("192000 Hz") << Riff(Fmt(1, 192000, 16) + Chunk("data", QByteArray(38400, '\0')))
                               << true << qint64(100000);
    QTest::newRow("192001 Hz") << Riff(Fmt(1, 192001, 16) + Chunk("data", half)) << false
                               << qint64(0);
    QTest::newRow("12-bit") << Riff(Fmt(1, 22050, 12) + Chunk("data", half)) << false << qint64(0);
    QTest::newRow("9 channels") << Riff(Fmt(9, 22050, 16) + Chunk("data", half)) << false
                                << qint64(0);
    QTest::newRow("empty") << QByteArray() << false << qint64(0);
  }
  void wavHeaders() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(qint64, micros);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.wav");
    Write(path, bytes);
    const WavInfo info = ReadWavInfo(path.toStdString());
    QCOMPARE(info.ok, ok);
    QCOMPARE(qint64(info.DurationMicros()), micros);
  }

  void playSoundWaitTimesTheFileAndHonoursTheSetting() {
    QTemporaryDir dir;
    Write(dir.filePath("Level.wav"), Wave(1, 22050, 33075));  // 1.5 s
    Write(dir.filePath("Win.wav"), Wave(2, 44100, 11025));    // 0.25 s
    Write(dir.filePath("Stop.wav"), "RIFF garbage that is no wave at all");
    bool soundsOn = true;
    SoundPlayer player([&] { return soundsOn; }, dir.path());

    QCOMPARE(player.PlaySoundWait(EffectSound::Level), qint64(1500000));
    QCOMPARE(player.PlaySoundWait(EffectSound::Win), qint64(250000));
    // missing and damaged files play nothing and hold nothing
    QCOMPARE(player.PlaySoundWait(EffectSound::Stop), qint64(0));
    QCOMPARE(player.PlaySoundWait(EffectSound::Four), qint64(0));
    player.PlaySound(EffectSound::Stop);
    player.PlaySound(EffectSound::Down);
    player.PlaySound(EffectSound::Level);
    player.PlaySound(EffectSound::Win);  // cuts Level off

    soundsOn = false;
    QCOMPARE(player.PlaySoundWait(EffectSound::Level), qint64(0));
    player.PlaySound(EffectSound::Level);
    QCOMPARE(player.DurationMicros(EffectSound::Level), qint64(1500000));
    QTest::qWait(50);  // let the audio layer run its queued work before teardown
  }

  // A damaged or overlong sound never holds the game for long: the length is
  // what can be played, and every hold is bounded to kMaxSoundHoldMicros (5 s).
  void holdsAreBounded() {
    QCOMPARE(kMaxSoundHoldMicros, qint64(5000000));
    QTemporaryDir dir;
    // The header of the damaged Level.wav: 1 Hz. It plays nothing and holds nothing.
    Write(dir.filePath("Level.wav"), Riff(Fmt(1, 1, 16) + Chunk("data", QByteArray(136710, '\0'))));
    // A real sound of 12 s: it plays, and the game is held 5 s.
    Write(dir.filePath("Win.wav"),
          Riff(Fmt(1, 8000, 8) + Chunk("data", QByteArray(96000, '\x80'))));
    // Just under and at the bound.
    Write(dir.filePath("One.wav"), Wave(1, 8000, 39992));  // 4.999 s
    Write(dir.filePath("Two.wav"), Wave(1, 8000, 40000));  // 5 s
    SoundPlayer player([] { return true; }, dir.path());
    QCOMPARE(player.PlaySoundWait(EffectSound::Level), qint64(0));
    QCOMPARE(player.DurationMicros(EffectSound::Level), qint64(0));
    QCOMPARE(player.DurationMicros(EffectSound::Win), qint64(12000000));
    QCOMPARE(player.PlaySoundWait(EffectSound::Win), kMaxSoundHoldMicros);
    QCOMPARE(player.PlaySoundWait(EffectSound::One), qint64(4999000));
    QCOMPARE(player.PlaySoundWait(EffectSound::Two), qint64(5000000));
    QCOMPARE(BoundedHold(-1), qint64(0));
    QCOMPARE(BoundedHold(68355LL * 1000000), kMaxSoundHoldMicros);
    QCOMPARE(BoundedHold(kMaxSoundHoldMicros + 1), kMaxSoundHoldMicros);
    QCOMPARE(BoundedHold(kMaxSoundHoldMicros - 1), kMaxSoundHoldMicros - 1);
    QTest::qWait(50);
  }

  void midiTimingFromTheTempoMap() {
    // 4 beats at 120 bpm (2 s), then 4 at 240 (1 s).
    MidiTiming t = ReadMidiTiming(TempoMapMidi(120, 4, 240, 4));
    QVERIFY2(t.ok, t.error.c_str());
    QCOMPARE(t.lastTick, 8u * 480);
    QCOMPARE(t.micros, qint64(3000000));
    QCOMPARE(t.MicrosAt(4 * 480), qint64(2000000));
    QCOMPARE(t.MicrosAt(6 * 480), qint64(2500000));
    // No tempo event: 120 bpm.
    smf::Track plain;
    plain.Note(0, 960, 0, 60, 90);
    t = ReadMidiTiming(smf::FileBytes(0, 96, {plain}, 960));
    QVERIFY(t.ok);
    QCOMPARE(t.micros, qint64(5000000));
    // Format 1: the tempo map in the first track, the longest track sets the end.
    smf::Track conductor, a, b;
    conductor.Tempo(0, 60);
    a.Note(0, 480, 0, 60, 90);
    b.Note(0, 1440, 1, 64, 90);
    t = ReadMidiTiming(smf::FileBytes(1, 480, {conductor, a, b}, 0));
    QVERIFY(t.ok);
    QCOMPARE(t.tracks, 3);
    QCOMPARE(t.micros, qint64(3000000));
    // SMPTE time: 25 frames of 40 ticks, so 1000 ticks a second; running status; no end-of-track.
    std::vector<uint8_t> smpte = {'M',  'T',  'h', 'd', 0, 0, 0, 6,  0,    0,    0,  1,  0xE7, 40,
                                  'M',  'T',  'r', 'k', 0, 0, 0, 11, 0x00, 0x90, 60, 90,  // note on
                                  0x87, 0x68, 60,  0,  // 1000 ticks later, running status: off
                                  0x00, 0xC0, 5};      // program change
    t = ReadMidiTiming(smpte);
    QVERIFY2(t.ok, t.error.c_str());
    QCOMPARE(t.lastTick, 1000u);
    QCOMPARE(t.micros, qint64(1000000));
    // A track cut short counts what it has.
    std::vector<uint8_t> cut = TempoMapMidi(120, 4, 120, 0);
    cut.resize(cut.size() - 8);
    t = ReadMidiTiming(cut);
    QVERIFY(t.ok);
    QVERIFY(t.micros > 1000000 && t.micros < 2000000);
    // Not MIDI at all, or no track.
    QVERIFY(!ReadMidiTiming({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}).ok);
    QVERIFY(!ReadMidiTiming({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}).ok);
    QVERIFY(!ReadMidiTimingFile("/nonexistent.mid").ok);
  }

  // The instruments a tune chooses, gathered for loading before it plays: bank
  // selects and program changes of every track in playing order, repeats on a
  // channel left out, other controllers ignored.
  void instrumentChoicesInPlayingOrder() {
    using Kind = MidiTiming::InstrumentChoice::Kind;
    smf::Track a, b;
    a.Program(0, 0, 40);
    a.Control(0, 0, 7, 100);  // volume: no choice
    a.Program(480, 0, 40);    // the same again
    a.Program(960, 0, 41);
    a.Note(0, 1920, 0, 60, 90);
    b.Control(240, 9, 0, 1);  // bank select, high and low byte
    b.Control(240, 9, 32, 2);
    b.Program(240, 9, 16);
    b.Program(720, 3, 73);
    const MidiTiming t = ReadMidiTiming(smf::FileBytes(1, 480, {a, b}, 1920));
    QVERIFY2(t.ok, t.error.c_str());
    struct Expected {
      uint32_t tick;
      int channel;
      Kind kind;
      int value;
    };
    const Expected expected[] = {{0, 0, Kind::Program, 40},   {240, 9, Kind::BankMsb, 1},
                                 {240, 9, Kind::BankLsb, 2},  {240, 9, Kind::Program, 16},
                                 {720, 3, Kind::Program, 73}, {960, 0, Kind::Program, 41}};
    QCOMPARE(t.instruments.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
      const auto& got = t.instruments[i];
      QCOMPARE(got.tick, expected[i].tick);
      QCOMPARE(int(got.channel), expected[i].channel);
      QVERIFY(got.kind == expected[i].kind);
      QCOMPARE(int(got.value), expected[i].value);
    }
  }

  // What the synthesiser never sees: a tune larger than any real one, with more
  // events, or with more notes struck at one moment than a player could strike.
  void tunesPastTheLimitsAreRefused_data() {
    QTest::addColumn<int>("notes");        // note-ons, each with its note-off
    QTest::addColumn<int>("spacing");      // ticks between note-ons
    QTest::addColumn<double>("bpm");       // quarter notes of 480 ticks
    QTest::addColumn<int>("sysexBytes");   // one system-exclusive message of this size
    QTest::addColumn<QString>("refusal");  // empty: accepted
    const int most = int(kMaxNotesAtOnce);
    QTest::newRow("a chord at the limit") << most << 0 << 120.0 << 0 << "";
    QTest::newRow("one note more") << most + 1 << 0 << 120.0 << 0 << "notes struck at once";
    QTest::newRow("a fast run") << 4 * most << 1 << 120.0 << 0 << "";
    QTest::newRow("the run too fast") << 4 * most << 1 << 60000.0 << 0 << "notes struck at once";
    // with a tempo and a program
    QTest::newRow("events at the limit") << int(kMaxTuneEvents) / 2 - 1 << 24 << 120.0 << 0 << "";
    QTest::newRow("events past it")
        << int(kMaxTuneEvents) / 2 << 24 << 120.0 << 0 << "more than 200000 events";
    QTest::newRow("too large") << 8 << 24 << 120.0 << int(kMaxTuneBytes) << "larger than";
  }
  void tunesPastTheLimitsAreRefused() {
    QFETCH(int, notes);
    QFETCH(int, spacing);
    QFETCH(double, bpm);
    QFETCH(int, sysexBytes);
    QFETCH(QString, refusal);
    smf::Track t;
    t.Tempo(0, bpm);
    t.Program(0, 0, 0);
    for (int i = 0; i < notes; ++i) t.Note(uint32_t(i * spacing), 12, i % 16, 20 + i % 100, 90);
    auto bytes = smf::FileBytes(0, 480, {t}, 0);
    if (sysexBytes > 0) {  // F0, the length as a variable-length number, the data, F7
      std::vector<uint8_t> sysex = {0x00, 0xF0};
      const uint32_t n = uint32_t(sysexBytes);
      for (int shift = 21; shift > 0; shift -= 7)
        if (n >> shift) sysex.push_back(uint8_t(0x80 | ((n >> shift) & 0x7F)));
      sysex.push_back(uint8_t(n & 0x7F));
      sysex.resize(sysex.size() + n - 1, 0);
      sysex.push_back(0xF7);
      // before the end of the track: header 14 bytes, track header 8
      bytes.insert(bytes.begin() + 22, sysex.begin(), sysex.end());
      const uint32_t length = uint32_t(bytes.size() - 22);
      for (int i = 0; i < 4; ++i) bytes[18 + i] = uint8_t(length >> (24 - 8 * i));
    }
    const MidiTiming timing = ReadMidiTiming(bytes);
    QCOMPARE(timing.ok, refusal.isEmpty());
    QVERIFY2(QString::fromStdString(timing.error).contains(refusal), timing.error.c_str());

    // The device reads the file once, checks it and says why it will not play it.
    QTemporaryDir dir;
    WriteBytes(dir.filePath("tune.mid"), bytes);
    FluidSequencer device(NoOutput());
    QString error;
    QCOMPARE(device.Open(dir.filePath("tune.mid"), &error), refusal.isEmpty());
    QVERIFY2(error.contains(refusal), qPrintable(error));
  }

  // A named pipe or a folder in place of a tune is no tune, and opening it never waits.
  void specialFilesAreNoTunes() {
    QTemporaryDir dir;
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath("pipe.mid")).constData(), 0600) == 0);
    QVERIFY(QDir().mkpath(dir.filePath("folder.mid")));
    FluidSequencer device(NoOutput());
    for (const char* name : {"pipe.mid", "folder.mid"}) {
      QString error;
      QVERIFY(!device.Open(dir.filePath(name), &error));
      QVERIFY2(error.contains("not a regular file"), qPrintable(error));
    }
  }

  // No audio output: nothing is synthesised, each track ends when its length
  // from the tempo map has passed, and the playlist goes on. (What that costs
  // the processor is scripts/bench-shell.sh's row without a sound device.)
  void noOutputTimesTheTracks() {
    QTemporaryDir dir;
    MusicBox box;
    box.trackSlots[0] = {dir.filePath("a.mid"), true};  // 1.5 s: 2 beats at 120, 2 at 240
    box.trackSlots[2] = {dir.filePath("b.mid"), true};  // 0.5 s
    WriteBytes(box.trackSlots[0].path, TempoMapMidi(120, 2, 240, 2));
    WriteBytes(box.trackSlots[2].path, TempoMapMidi(240, 1, 240, 1));
    FluidSequencer device(NoOutput());
    QSignalSpy ready(&device, &FluidSequencer::EngineReady);
    QVERIFY(ready.wait(kPatienceMs));
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QVERIFY(device.TimingOnly());
    QVERIFY(device.DriverName().isEmpty());
    MidiAPI music(device, box);
    QList<int> order, waits;
    connect(&music, &MidiAPI::TrackStarted, this, [&](int slot) { order << slot; });
    connect(&device, &MidiDevice::TrackEnded, this, [&] {
      QCOMPARE(device.LastEndCause(), FluidSequencer::EndCause::Length);
      waits << device.LastEndWaitMs();
    });
    music.MusicSub(true);
    QCOMPARE(device.TrackMicros(), qint64(1500000));
    QVERIFY(!device.OutputRunning());
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, kPatienceMs);
    music.StopMusic();
    QCOMPARE(order.mid(0, 4), (QList<int>{0, 2, 0, 2}));
    QCOMPARE(waits.mid(0, 3), (QList<int>{1500, 500, 1500}));
    QVERIFY(!device.OutputRunning());
    // A file that is not MIDI is not opened, as with an output.
    Write(dir.filePath("noise.mid"), QByteArray(300, 'x'));
    QString error;
    QVERIFY(!device.Open(dir.filePath("noise.mid"), &error));
    QVERIFY(!error.isEmpty());
  }

  void soundPlayerWithoutItsFolder() {
    SoundPlayer player([] { return true; }, "/nonexistent/sound folder");
    for (const EffectSoundRow& row : kEffectSounds) {
      QCOMPARE(player.PlaySoundWait(row.sound), qint64(0));
      player.PlaySound(row.sound);
    }
  }

  void trackEndAdvancesThePlaylistOnTheFileDriver() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("my music");  // blanks in the path
    QVERIFY(QDir().mkpath(folder));
    MusicBox box;
    for (int n : {0, 1}) {
      box.trackSlots[n] = {folder + QString("/tune %1.mid").arg(n), true};
      WriteShortMidi(box.trackSlots[n].path);
    }
    FluidSequencer device(FileDriverOnly());
    MidiAPI music(device, box);
    QSignalSpy started(&music, &MidiAPI::TrackStarted);
    QList<FluidSequencer::EndCause> causes;
    connect(&device, &MidiDevice::TrackEnded, this, [&] { causes << device.LastEndCause(); });
    music.MusicSub(true);  // the soundfont may still be loading: the play waits for it
    QCOMPARE(started.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 3, kPatienceMs);
    music.StopMusic();
    QCOMPARE(started.at(1).at(0).toInt(), 1);
    QCOMPARE(started.at(2).at(0).toInt(), 0);
    QCOMPARE(device.DriverName(), QString("file"));
    QVERIFY(!device.SoundFont().isEmpty());
    // Each end came from reaching the last tick, neither from the player's own
    // "done" some two seconds later nor from the safety net.
    QCOMPARE(causes.mid(0, 2),
             (QList<FluidSequencer::EndCause>(2, FluidSequencer::EndCause::LastTick)));
  }

  void missingSoundfontStillEndsTracks() {
    QTemporaryDir dir;
    const QString tune = dir.filePath("tune.mid");
    WriteShortMidi(tune);
    auto options = FileDriverOnly();
    options.soundFonts = {"/nonexistent/none.sf2",
                          dir.filePath("tune.mid")};  // missing, then not a soundfont
    FluidSequencer device(options);
    QSignalSpy ready(&device, &FluidSequencer::EngineReady);
    QSignalSpy ended(&device, &MidiDevice::TrackEnded);
    QVERIFY(ready.wait(kPatienceMs));
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QVERIFY(device.SoundFont().isEmpty());
    QVERIFY(!device.OutputRunning());  // nothing is rendered while no track is open
    QString error;
    QVERIFY(device.Open(tune, &error));
    QVERIFY(device.Play(&error));
    QTRY_VERIFY_WITH_TIMEOUT(device.OutputRunning(),
                             kPatienceMs);  // started on the sequencer's thread
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kPatienceMs);
    QTRY_VERIFY_WITH_TIMEOUT(!device.OutputRunning(),
                             kPatienceMs);  // the end of a track stops the output
    device.Close();
    device.Close();
  }

  void badFilesAndNoAudioOutput() {
    QTemporaryDir dir;
    Write(dir.filePath("noise.mid"), QByteArray(300, 'x'));
    FluidSequencer device(FileDriverOnly());
    QString error;
    QVERIFY(!device.Open(dir.filePath("absent.mid"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!device.Open(dir.filePath("noise.mid"), &error));
    QVERIFY(!device.Play(&error));

    // no audio output that works: a play asked for early is kept, and the
    // track is timed, not synthesised
    const QString tune = dir.filePath("tune.mid");
    WriteShortMidi(tune);
    FluidSequencer::Options none;
    none.drivers = {"no-such-driver"};
    FluidSequencer silent(none);
    QSignalSpy ready(&silent, &FluidSequencer::EngineReady);
    QSignalSpy ended(&silent, &MidiDevice::TrackEnded);
    QVERIFY(silent.Open(tune, &error));
    QVERIFY(silent.Play(&error));
    QVERIFY(ready.wait(kPatienceMs));
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QVERIFY(silent.TimingOnly());
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kPatienceMs);
    QVERIFY(!silent.Open(dir.filePath("noise.mid"), &error));
  }

  void destroyedWhileLoadingAndWhilePlaying() {
    QTemporaryDir dir;
    const QString tune = dir.filePath("tune.mid");
    WriteShortMidi(tune);
    QString error;
    { FluidSequencer quick(FileDriverOnly()); }
    {
      FluidSequencer playing(FileDriverOnly());
      QSignalSpy ready(&playing, &FluidSequencer::EngineReady);
      QVERIFY(ready.wait(kPatienceMs));
      QVERIFY(playing.Open(tune, &error));
      QVERIFY(playing.Play(&error));
      QTest::qWait(100);
    }
  }

  // A sound server or card when there is one; else the timing only (never the
  // file driver, which would render in real time for nobody).
  void defaultDriversFindAnOutputOrTime() {
    FluidSequencer device;
    QSignalSpy ready(&device, &FluidSequencer::EngineReady);
    QVERIFY(ready.wait(kPatienceMs));
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QVERIFY(device.TimingOnly() != !device.DriverName().isEmpty());
    QVERIFY(device.DriverName() != "file");
  }
};

QTEST_GUILESS_MAIN(DevicesTest)
#include "test_devices.moc"
