// The music against its audio thread: thousands of on/off toggles, previews
// and track ends, the sequencer made and destroyed while it plays, and the
// Music Box opened and closed with the music on, all on FluidSynth with an
// audio output that renders in real time on its own thread (the file driver,
// into /dev/null: there is no sound card here). Each phase runs a fixed
// number of rounds from a fixed seed, however long a busy machine takes; as a
// soak (OSTAK_STRESS_SECONDS set) each runs on for its share of that time.
// The counts reached are printed.
// scripts/soak-sanitized.sh runs it under AddressSanitizer and under ThreadSanitizer.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "shell/media/FluidSequencer.h"
#include "shell/media/MidiAPI.h"
#include "shell/media/MidiTiming.h"
#include "shell/media/MusicBox.h"
#include "shell/musicbox/frmMusic.h"
#include "shell/settings/SettingsStore.h"
#include "tools/genmusic/Smf.h"

using namespace ostak;

namespace {

// A tune of `beats` beats at `bpm`, a note on every beat; a tempo change half way.
void WriteTune(const QString& path, int bpm, int beats) {
  smf::Track t;
  t.Tempo(0, bpm);
  t.Program(0, 0, int(qHash(path) % 100));  // some variety of instruments
  for (int b = 0; b < beats; ++b) t.Note(uint32_t(b * 480), 400, 0, 60 + (b % 12), 90);
  t.Tempo(uint32_t(beats / 2 * 480), bpm * 2);
  const auto bytes = smf::FileBytes(0, 480, {t}, uint32_t(beats * 480));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// The synthesiser on its own audio thread, waking as often as FluidSynth allows,
// which gives a race the most chances.
FluidSequencer::Options Busy() {
  FluidSequencer::Options o;
  o.drivers = {"file"};
  o.periodSize = 64;
  o.periods = 2;
  o.soundFonts = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
  return o;
}

// Another round: fewer than `rounds` done, or a soak with time left in the
// phase's share of it.
bool Again(int done, int rounds, const QElapsedTimer& phase, double share) {
  const double soakMs = qEnvironmentVariableIntValue("OSTAK_STRESS_SECONDS") * 1000.0;
  return done < rounds || phase.elapsed() < soakMs * share;
}

// How long the playlist may take to show its ends: it waits for what must
// come, so a busy machine only makes it slower.
constexpr qint64 kPatienceMs = 120000;

// Lets the event loop run for `ms`, 0 included (one pass).
void Spin(int ms) {
  if (ms <= 0)
    QCoreApplication::processEvents();
  else
    QTest::qWait(ms);
}

}  // namespace

class MusicStress : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QRandomGenerator rng_{20261213};

  QString Tune(int n) const { return dir_.filePath(QStringLiteral("tunes/tune %1.mid").arg(n)); }
  int Rand(int below) { return int(rng_.bounded(below)); }

 private slots:
  void initTestCase() {
    QVERIFY(QDir(dir_.path()).mkpath("tunes"));
    // From about 50 ms to about 600 ms: many ends.
    for (int n = 0; n < kMusicSlots; ++n) WriteTune(Tune(n), 300 + 60 * n, 1 + n % 4);
  }

  void togglesPreviewsAndEnds() {
    MusicBox box;
    for (int n = 0; n < kMusicSlots; ++n) box.trackSlots[n] = {Tune(n), n != 4};
    FluidSequencer device(Busy());
    MidiAPI music(device, box);
    QSignalSpy ready(&device, &FluidSequencer::EngineReady);
    QVERIFY(ready.wait(30000));
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QCOMPARE(device.DriverName(), QString("file"));
    int ends = 0;
    connect(&device, &MidiDevice::TrackEnded, this, [&] { ++ends; });

    QElapsedTimer clock;
    clock.start();
    // On and off as fast as the menu can be used, and faster.
    int toggles = 0;
    for (QElapsedTimer phase = clock; Again(toggles, 300, phase, 0.35); ++toggles) {
      music.MusicSub(true);
      Spin(Rand(4) == 0 ? Rand(30) : 0);
      music.StopMusic();
      music.UnhookMusicWindow();
      Spin(Rand(3) == 0 ? 1 : 0);
      if (Rand(50) == 0) QTRY_VERIFY_WITH_TIMEOUT(!device.OutputRunning(), 30000);
    }
    // Previews of any slot, the unchecked one too, cut off or played out.
    int previews = 0;
    QElapsedTimer phase;
    phase.start();
    for (; Again(previews, 40, phase, 0.2); ++previews) {
      music.PreviewMusic(Rand(kMusicSlots), true);
      Spin(Rand(5) == 0 ? 150 : Rand(10));
      if (Rand(2)) music.MusicSub(true);
      Spin(Rand(5));
    }
    // The playlist left to itself: one short track after another.
    const int endsBefore = ends;
    music.MusicSub(true);
    phase.start();
    while ((ends - endsBefore < 10 && phase.elapsed() < kPatienceMs) ||
           Again(ends - endsBefore, 10, phase, 0.25)) {
      Spin(20);
      if (Rand(40) == 0) music.PreviewMusic(Rand(kMusicSlots), true);
      if (Rand(40) == 0) music.MusicSub(true);
    }
    QVERIFY2(ends - endsBefore >= 10, qPrintable(QString::number(ends - endsBefore)));
    // The sequencer made and destroyed while it plays.
    for (int i = 0; i < 10; ++i) {
      FluidSequencer other(Busy());
      MidiAPI more(other, box);
      more.MusicSub(true);
      QSignalSpy up(&other, &FluidSequencer::EngineReady);
      QVERIFY(up.wait(30000));
      Spin(Rand(200));
    }
    music.StopMusic();
    qInfo("%d toggles, %d previews, %d track ends in %lld ms", toggles, previews, ends,
          clock.elapsed());
    // Nothing renders once the music is stopped.
    QTRY_VERIFY_WITH_TIMEOUT(!device.OutputRunning(), 30000);
  }

  // The heaviest tune the check lets through: chords of nearly as many notes
  // as may be struck at once, as fast as they may come, far past the voices
  // there are. Started, cut off and its sequencer destroyed while the audio
  // thread steals voice after voice; destroying it must not wait for the tune.
  void theHeaviestTuneAllowed() {
    smf::Track t;
    t.Tempo(0, 120);  // a tick is about a millisecond
    const int chord = int(kMaxNotesAtOnce) - 12;
    for (int c = 0; c * chord * 2 + 2 < int(kMaxTuneEvents) - 2 * chord; ++c)
      for (int i = 0; i < chord; ++i)
        t.Note(uint32_t(c * 12), 11, i % 16, 24 + (i * 7 + c) % 96, 100);
    const auto bytes = smf::FileBytes(0, 480, {t}, 0);
    const QString path = dir_.filePath("heavy.mid");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    f.close();
    MusicBox box;
    box.trackSlots[0] = {path, true};
    qint64 longest = 0;
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    for (; rounds < 20 && Again(rounds, 3, clock, 0.1); ++rounds) {
      auto device = std::make_unique<FluidSequencer>(Busy());
      MidiAPI music(*device, box);
      QSignalSpy ready(device.get(), &FluidSequencer::EngineReady);
      QVERIFY(ready.wait(10000));
      music.MusicSub(true);
      QCOMPARE(music.MusicDeviceOpen(), -1);
      QTRY_VERIFY(device->OutputRunning());
      Spin(Rand(300));
      if (Rand(2)) music.StopMusic();
      QElapsedTimer gone;
      gone.start();
      device.reset();
      longest = std::max(longest, gone.elapsed());
    }
    qInfo("%d rounds of the heaviest tune; the longest end of a sequencer: %lld ms", rounds,
          longest);
    QVERIFY2(longest < 10000, "a sequencer waited for its tune to end");  // a hang, not a speed
  }

  void musicBoxOpenAndCloseWithTheMusicOn() {
    SettingsStore store(dir_.filePath("settings.ini"));
    for (int n = 0; n < kMusicSlots; ++n) {
      store.WriteSettingString(SettingKey::Music, QStringLiteral("MusicCustomFileName%1").arg(n),
                               Tune(n));
      store.WriteSettingString(SettingKey::Music, QStringLiteral("Music%1").arg(n), "1");
    }
    store.WriteSettingString(SettingKey::Main, "Play Music", "true");
    MusicBox box;
    box.LoadFromStore(store);
    FluidSequencer device(Busy());
    MidiAPI music(device, box);
    QSignalSpy ready(&device, &FluidSequencer::EngineReady);
    QVERIFY(ready.wait(30000));
    bool musicOn = true;
    SettingsSaver saver(store,
                        [&] {
                          StoredSettings s;
                          s.shell.MusicOn = musicOn;
                          return s;
                        },
                        {});
    frmMusic dialog(
        music, box, musicOn, saver, [](int) { return QString(); }, 96, nullptr, dir_.path());
    music.MusicSub(true);

    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    for (; Again(rounds, 50, clock, 0.2); ++rounds) {
      dialog.show();  // stops the music
      Spin(Rand(3) == 0 ? Rand(20) : 0);
      if (Rand(3) == 0) dialog.cmdPreviewMusic(Rand(kMusicSlots))->click();
      Spin(Rand(4) == 0 ? Rand(20) : 0);
      (Rand(2) ? dialog.cmdOptionsOk() : dialog.cmdOptionsCancel())->click();  // restarts it
      QVERIFY(!dialog.isVisible());
      Spin(Rand(4) == 0 ? Rand(50) : 0);
    }
    QCOMPARE(music.MusicDeviceOpen(), -1);
    qInfo("%d Music Box rounds in %lld ms", rounds, clock.elapsed());
    music.StopMusic();
    QTRY_VERIFY_WITH_TIMEOUT(!device.OutputRunning(), 30000);
  }
};

QTEST_MAIN(MusicStress)
#include "test_music_stress.moc"
