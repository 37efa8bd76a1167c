// Wave headers, the effect player and the FluidSynth sequencer on real files.
// There is no sound card here: FluidSynth plays into its file driver, in real time.
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "FluidSequencer.h"
#include "MidiAPI.h"
#include "MusicBox.h"
#include "Smf.h"
#include "SoundPlayer.h"
#include "WavInfo.h"

using namespace ostak;

namespace {

QByteArray LE(quint32 v, int bytes) {
  QByteArray b;
  for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  return b;
}

QByteArray Chunk(const char* id, const QByteArray& body) {
  QByteArray c = QByteArray(id, 4) + LE(body.size(), 4) + body;
  if (body.size() % 2) c.append('\0');
  return c;
}

QByteArray Fmt(int channels, int rate, int bits) {
  const int block = channels * bits / 8;
  return Chunk("fmt ", LE(1, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate * block, 4) + LE(block, 2) + LE(bits, 2));
}

QByteArray Riff(const QByteArray& chunks) { return "RIFF" + LE(4 + chunks.size(), 4) + "WAVE" + chunks; }

// A quiet tone of `frames` frames: real samples, so the audio layer may decode it.
QByteArray Wave(int channels, int rate, int frames) {
  QByteArray data;
  for (int i = 0; i < frames * channels; ++i) data += LE(quint16(qint16((i % 50) * 20 - 500)), 2);
  return Riff(Fmt(channels, rate, 16) + Chunk("data", data));
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Half a second at 120 beats per minute: one beat, one note.
void WriteShortMidi(const QString& path) {
  smf::Track t;
  t.Tempo(0, 120);
  t.Program(0, 0, 0);
  t.Note(0, 400, 0, 60, 90);
  const auto bytes = smf::FileBytes(0, 480, {t}, 480);
  Write(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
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
    QTest::newRow("plain") << Riff(Fmt(1, 22050, 16) + Chunk("data", half)) << true << qint64(500000);
    QTest::newRow("stereo 44100") << Riff(Fmt(2, 44100, 16) + Chunk("data", QByteArray(44100, '\0'))) << true
                                  << qint64(250000);
    QTest::newRow("odd chunk before fmt") << Riff(Chunk("LIST", "abc") + Fmt(1, 22050, 16) + Chunk("data", half))
                                          << true << qint64(500000);
    QByteArray cut = Riff(Fmt(1, 22050, 16) + Chunk("data", half));
    cut.chop(4410);  // a file cut short plays what it has
    QTest::newRow("cut short") << cut << true << qint64(400000);
    QTest::newRow("not RIFF") << QByteArray("RIFX0000WAVEfmt ") << false << qint64(0);
    QTest::newRow("no format") << Riff(Chunk("data", half)) << false << qint64(0);
    QTest::newRow("no data") << Riff(Fmt(1, 22050, 16)) << false << qint64(0);
    QTest::newRow("zero rate") << Riff(Fmt(1, 0, 16) + Chunk("data", half)) << false << qint64(0);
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
    QString soundsOn = "true";
    SoundPlayer player([&] { return soundsOn; }, dir.path());

    QCOMPARE(player.PlaySoundWait("Level.wav"), qint64(1500000));
    QCOMPARE(player.PlaySoundWait("Win.wav"), qint64(250000));
    // missing and damaged files play nothing and hold nothing
    QCOMPARE(player.PlaySoundWait("Stop.wav"), qint64(0));
    QCOMPARE(player.PlaySoundWait("Four.wav"), qint64(0));
    QCOMPARE(player.PlaySoundWait("NoSuch.wav"), qint64(0));
    player.PlaySound("Stop.wav");
    player.PlaySound("Down.wav");
    player.PlaySound("Level.wav");
    player.PlaySound("Win.wav");  // cuts Level off

    for (const QString& off : QStringList{"false", "True", ""}) {
      soundsOn = off;
      QCOMPARE(player.PlaySoundWait("Level.wav"), qint64(0));
      player.PlaySound("Level.wav");
    }
    QCOMPARE(player.DurationMicros("Level.wav"), qint64(1500000));
    QTest::qWait(50);  // let the audio layer run its queued work before teardown
  }

  void soundPlayerWithoutItsFolder() {
    SoundPlayer player([] { return QString("true"); }, "/nonexistent/sound folder");
    for (const auto& file : SoundPlayer::EffectFiles()) {
      QCOMPARE(player.PlaySoundWait(file), qint64(0));
      player.PlaySound(file);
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
    QElapsedTimer clock;
    QList<qint64> startTimes;
    connect(&music, &MidiAPI::TrackStarted, this, [&] { startTimes << clock.elapsed(); });
    clock.start();
    music.MusicSub("true");  // the soundfont may still be loading: the play waits for it
    QCOMPARE(started.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 3, 10000);
    QCOMPARE(started.at(1).at(0).toInt(), 1);
    QCOMPARE(started.at(2).at(0).toInt(), 0);
    QCOMPARE(device.DriverName(), QString("file"));
    QVERIFY(!device.SoundFont().isEmpty());
    // The end comes from the last tick, not from the player's "done" some two seconds later.
    QVERIFY2(startTimes.at(2) - startTimes.at(1) < 2300,
             qPrintable(QString::number(startTimes.at(2) - startTimes.at(1))));
    music.StopMusic();
  }

  void missingSoundfontStillEndsTracks() {
    QTemporaryDir dir;
    const QString tune = dir.filePath("tune.mid");
    WriteShortMidi(tune);
    auto options = FileDriverOnly();
    options.soundFonts = {"/nonexistent/none.sf2", dir.filePath("tune.mid")};  // missing, then not a soundfont
    FluidSequencer device(options);
    QSignalSpy ready(&device, &FluidSequencer::EngineReady);
    QSignalSpy ended(&device, &MidiDevice::TrackEnded);
    QVERIFY(ready.wait(5000));
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QVERIFY(device.SoundFont().isEmpty());
    QVERIFY(!device.OutputRunning());  // nothing is rendered while no track is open
    QString error;
    QVERIFY(device.Open(tune, &error));
    QVERIFY(device.Play(&error));
    QVERIFY(device.OutputRunning());
    QVERIFY(ended.wait(5000));
    device.Close();
    QVERIFY(!device.OutputRunning());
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

    // no audio output at all: a play asked for early is dropped, later opens fail
    const QString tune = dir.filePath("tune.mid");
    WriteShortMidi(tune);
    FluidSequencer::Options none;
    none.drivers = {"no-such-driver"};
    FluidSequencer silent(none);
    QSignalSpy ready(&silent, &FluidSequencer::EngineReady);
    QSignalSpy ended(&silent, &MidiDevice::TrackEnded);
    silent.Open(tune, &error);
    silent.Play(&error);
    QVERIFY(ready.wait(5000));
    QCOMPARE(ready.at(0).at(0).toBool(), false);
    QVERIFY(!silent.Open(tune, &error));
    QTest::qWait(700);
    QCOMPARE(ended.count(), 0);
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
      QVERIFY(ready.wait(5000));
      QVERIFY(playing.Open(tune, &error));
      QVERIFY(playing.Play(&error));
      QTest::qWait(100);
    }
  }

  void defaultDriversFindAnOutput() {
    FluidSequencer device;
    QSignalSpy ready(&device, &FluidSequencer::EngineReady);
    QVERIFY(ready.wait(5000));
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QVERIFY(!device.DriverName().isEmpty());
  }
};

QTEST_GUILESS_MAIN(DevicesTest)
#include "test_devices.moc"
