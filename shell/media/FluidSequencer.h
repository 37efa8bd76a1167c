#pragma once
// The MIDI sequencer on FluidSynth: a General MIDI soundfont, a synth, one
// player per opened file, and the first audio output that works.
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "MidiDevice.h"

namespace ostak {

class FluidSequencer : public MidiDevice {
  Q_OBJECT
 public:
  struct Options {
    QStringList soundFonts = DefaultSoundFonts();  // the first that loads is used
    // Tried in order; "file" renders in real time into /dev/null, so timing and
    // end-of-track notifications work without a sound card.
    QStringList drivers = {"pulseaudio", "alsa", "file"};
    double gain = 0.55;
  };

  explicit FluidSequencer(QObject* parent = nullptr);
  explicit FluidSequencer(Options options, QObject* parent = nullptr);
  ~FluidSequencer() override;

  static QStringList DefaultSoundFonts();

  bool Open(const QString& path, QString* error) override;
  bool Play(QString* error) override;
  void Close() override;

  // The synth and its audio output are built off the UI thread; until then a
  // Play is held and starts once they are ready.
  bool Ready() const { return engine_ != nullptr; }
  QString DriverName() const;
  QString SoundFont() const;
  // The audio output runs only while a track is open.
  bool OutputRunning() const;

 signals:
  // The engine is built (ok) or could not be (no synth or no audio output at all).
  void EngineReady(bool ok);

 private:
  struct Engine;
  struct Watch;
  static std::unique_ptr<Engine> BuildEngine(const Options& options);
  void EngineBuilt();
  bool StartPlayer(QString* error);
  void StopPlayer();
  void TrackEndReached(quint64 token);
  void PollPlayer();
  static int OnTick(void* data, int tick);

  Options options_;
  std::thread builder_;
  std::mutex builtLock_;
  std::unique_ptr<Engine> built_;  // handed from the builder thread
  bool buildFinished_ = false;
  std::unique_ptr<Engine> engine_;

  QByteArray path_;  // the open file, empty when closed
  bool pendingPlay_ = false;
  bool playing_ = false;
  quint64 token_ = 0;  // tells this track's end from an earlier one's
  Watch* watch_ = nullptr;  // the playing track; owned by the engine
  QTimer poll_;
};

}  // namespace ostak
