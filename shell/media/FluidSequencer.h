#pragma once
// The MIDI sequencer on FluidSynth: one synthesiser for the sequencer's life,
// a General MIDI soundfont, one player per track, and the first audio output
// that works. With no audio output at all nothing is synthesised: the
// sequencer keeps the playlist's timing only, each track ending when its
// length, from the file's own tempo map, has passed.
//
// Safety against the audio thread (FluidSynth's documentation: a player must
// not be deleted while an audio driver renders from its synthesiser, and a
// player made while one renders races with it): a track's player is made and
// started before its audio output starts, and the output is deleted, which
// joins the audio thread, before the player is stopped and deleted. All of it
// runs on the sequencer's own thread, one step after another.
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "shell/media/MidiDevice.h"
#include "shell/media/MidiTiming.h"
#include "shell/media/SynthChoices.h"

namespace ostak {

class FluidSequencer : public MidiDevice {
  Q_OBJECT
 public:
  struct Options {
    QStringList soundFonts = DefaultSoundFonts();  // the first that loads is used
    // Tried in order. None working: no synthesis, the timing only.
    // "pulseaudio" is our own stream into the sound server (PulseMusicOutput);
    // the others are FluidSynth's drivers. ("file" renders in real time into
    // /dev/null: tests use it to run the synthesiser without a sound card; the
    // program does not, it would cost a core's percents.)
    QStringList drivers = {"pulseaudio", "alsa"};
    // FluidSynth's drivers render this many frames at each wake-up (64 to
    // 8192); with `periods` of them buffered. The player's events stay exact
    // to 64 frames whatever the period.
    int periodSize = 8192;
    int periods = 2;
    SynthChoices synth;
    // Where tunes played to their end are kept as rendered sound, to be read
    // back instead of synthesised next time (RenderedTunes); empty: every tune
    // is synthesised. Only our own stream into the sound server keeps them.
    QString renderedTunes;
    qint64 renderedTunesBytes = 256LL << 20;
  };

  explicit FluidSequencer(QObject* parent = nullptr);
  explicit FluidSequencer(Options options, QObject* parent = nullptr);
  ~FluidSequencer() override;

  static QStringList DefaultSoundFonts();

  bool Open(const QString& path, QString* error) override;
  bool Play(QString* error) override;
  void Close() override;

  // The synth and its audio output are built on the sequencer's own thread;
  // a Play asked for before waits there and starts once they are ready.
  bool Ready() const { return ready_; }
  // The audio output found to work; empty when there is none (timing only).
  QString DriverName() const { return driverName_; }
  QString SoundFont() const { return soundFont_; }
  // No audio output: tracks are timed, not synthesised.
  bool TimingOnly() const { return ready_ && timingOnly_; }
  // The audio output runs only while a track plays (it stops on the
  // sequencer's thread, a moment after Close returns).
  bool OutputRunning() const { return outputRunning_.load(); }
  // The open track's length from its tempo map, in microseconds (0: none open).
  qint64 TrackMicros() const { return trackMicros_; }
  // How the last track that started was played: synthesised (and kept, when
  // it played to its end), or read back from its rendering.
  enum class Source { None, Synthesised, Rendering };
  Source LastSource() const { return lastSource_.load(); }
  // What told the end of the last track that ended, and the wait that then
  // ran to it: the track's length (timing only), what the output still held
  // after the last tick, or the safety net for a player that never told.
  enum class EndCause { None, Length, LastTick, GaveUp };
  EndCause LastEndCause() const { return lastEnd_.cause; }
  int LastEndWaitMs() const { return lastEnd_.waitMs; }

 signals:
  // The engine is built (ok), or could not be (no synthesiser at all).
  void EngineReady(bool ok);

 private:
  struct Engine;
  struct Watch;
  // The sequencer's thread: every FluidSynth call but the tick callback runs
  // there, so the user interface never waits for the audio thread (stopping
  // an output waits for its current period, and a sound server may take
  // longer). It works towards the latest wish only: a burst of starts and
  // stops comes down to the last of them.
  struct Wish {
    bool play = false;
    QByteArray tune;  // the file's bytes, checked
    QString name;     // for the diagnostics
    quint32 lastTick = 0;
    quint64 token = 0;
    std::vector<MidiTiming::InstrumentChoice> instruments;  // loaded before it plays
  };
  void Wished(Wish wish);
  void WorkerLoop();
  void WorkerStart(const Wish& wish);
  void WorkerStop();
  static std::unique_ptr<Engine> BuildEngine(const Options& options);
  static int OnTick(void* data, int tick);

  // The user interface's side.
  void EngineBuilt(bool ok, bool timingOnly, const QString& driver, const QString& font);
  void StartPlayer();
  void StopPlayer();
  void TrackRunning(quint64 token);
  void TrackTicking(quint64 token);
  void TrackRefusedBySynth(quint64 token, const QString& why);
  void TrackTimed(quint64 token);
  void TrackEndReached(quint64 token);
  void FinishTrack();

  const Options options_;

  // The sequencer's thread and what only it touches.
  std::thread worker_;
  std::mutex queueLock_;
  std::condition_variable queueWake_;
  Wish wish_;
  quint64 wishes_ = 0;  // how many wishes were made
  bool quit_ = false;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Watch> watch_;  // the playing track's player
  std::atomic<bool> outputRunning_{false};
  std::atomic<Source> lastSource_{Source::None};

  // The user interface's.
  bool ready_ = false;
  bool failed_ = false;
  bool timingOnly_ = false;
  QString driverName_;
  QString soundFont_;
  QString path_;     // the open file, empty when closed
  QByteArray tune_;  // its bytes, read and checked once
  quint32 trackLastTick_ = 0;
  qint64 trackMicros_ = 0;
  std::vector<MidiTiming::InstrumentChoice> trackInstruments_;
  bool playing_ = false;
  bool started_ = false;  // a track was started on the sequencer's thread since the last stop
  bool ticking_ = false;  // the synthesiser's player has begun the track
  quint64 token_ = 0;     // tells this track's end from an earlier one's
  QTimer timed_;  // the track's end: its length (timing only), or what the output still holds
  // Safety net: a player that has not begun the track soon after the output
  // started has refused it; one that never tells its end is given up after
  // the track's length and 3 s.
  QTimer guard_;
  struct End {
    EndCause cause = EndCause::None;
    int waitMs = 0;
  };
  End timedEnd_;  // what timed_ waits for
  End lastEnd_;
};

}  // namespace ostak
