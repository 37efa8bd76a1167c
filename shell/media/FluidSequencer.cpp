#include "shell/media/FluidSequencer.h"

#include <fluidsynth.h>

#include <pthread.h>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>

#include "shell/files/ReadLimited.h"
#include "shell/media/MediaLog.h"
#include "shell/media/MidiTiming.h"
#include "shell/media/PulseMusicOutput.h"
#include "shell/media/RenderedTunes.h"
#include "shell/media/TrackEnd.h"
#include "shell/media/TunePresets.h"

namespace ostak {

namespace {
// A track shorter than this (an empty file) still takes this long: a playlist
// of empty tracks must not spin.
constexpr int kShortestTrackMs = 250;
// A player whose end never comes is given up this long after its length.
constexpr int kEndGraceMs = 3000;
// The name of our own stream into the sound server among the outputs.
constexpr const char* kServerOutput = "pulseaudio";
// A player that has not begun its track this long after the output started
// has refused the file (its first tick comes with the first period rendered).
constexpr int kFirstTickMs = 2000;
}  // namespace

// The playing track's player and what its tick callback needs. The audio
// thread reads it only while the output runs; the output is always deleted
// (its thread joined) before the watch is.
struct FluidSequencer::Watch {
  FluidSequencer* owner = nullptr;
  quint64 token = 0;
  fluid_player_t* player = nullptr;
  // Audio thread only, once the output runs.
  TrackEnd end;
  bool ticked = false;
  int peakVoices = 0;
  fluid_synth_t* synth = nullptr;
  std::atomic<bool> fired{false};
  // A synthesised track is kept as it renders; a kept one is read back
  // instead. Made before the output starts, gone after it has stopped.
  std::unique_ptr<RenderedTuneWriter> writer;
  std::unique_ptr<RenderedTuneReader> reader;

  void TellTicking() {
    if (ticked) return;
    ticked = true;
    FluidSequencer* o = owner;
    const quint64 t = token;
    QMetaObject::invokeMethod(
        o, [o, t] { o->TrackTicking(t); }, Qt::QueuedConnection);
  }
  void TellEnd() {
    if (fired.exchange(true)) return;
    FluidSequencer* o = owner;
    const quint64 t = token;
    QMetaObject::invokeMethod(
        o, [o, t] { o->TrackEndReached(t); }, Qt::QueuedConnection);
  }
  // The audio thread, with the synthesiser: what it renders is kept, in
  // short pieces, until the track ends.
  void Synthesise(int16_t* samples, size_t frames) {
    while (frames > 0 && writer && writer->Writing()) {
      const size_t piece = std::min(frames, size_t(kRenderedPieceFrames));
      fluid_synth_write_s16(synth, int(piece), samples, 0, 2, samples, 1, 2);
      writer->Append(samples, piece);
      if (fired) writer->Finish();
      samples += 2 * piece;
      frames -= piece;
    }
    if (frames > 0) fluid_synth_write_s16(synth, int(frames), samples, 0, 2, samples, 1, 2);
  }
  // The audio thread, from the rendering.
  void Replay(int16_t* samples, size_t frames) {
    TellTicking();
    if (reader->Read(samples, frames) < frames) TellEnd();
  }
};

// Everything FluidSynth needs: built and used on the sequencer's thread only.
struct FluidSequencer::Engine {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;  // null: no audio output, the tracks are timed only
  // The audio output runs only while a track plays: rendering silence would
  // cost CPU all the time the music is off. Into a sound server it is our own
  // stream; elsewhere one of FluidSynth's drivers.
  fluid_audio_driver_t* driver = nullptr;
  std::unique_ptr<PulseMusicOutput> stream;
  QString driverName;  // the output found to work when the engine was built
  QString soundFont;
  int sampleRate = 0;
  // The playing track's instruments, loaded before it started (the ones
  // every reset chooses stay loaded for the engine's life).
  std::vector<PinnedPreset> tunePins;

  bool ToServer() const { return driverName == QLatin1String(kServerOutput); }
  // `render` fills our own stream; FluidSynth's drivers render from the synthesiser.
  bool StartOutput(PulseMusicOutput::Render render) {
    if (driver || stream) return true;
    if (!synth || driverName.isEmpty()) return false;
    if (ToServer()) {
      stream = std::make_unique<PulseMusicOutput>();
      if (stream->Start(sampleRate, std::move(render))) return true;
      stream.reset();
      return false;
    }
    driver = new_fluid_audio_driver(settings, synth);
    return driver != nullptr;
  }
  // Deleting the output ends its audio thread: nothing renders afterwards.
  void StopOutput() {
    stream.reset();
    if (driver) delete_fluid_audio_driver(driver);
    driver = nullptr;
  }
  ~Engine() {
    StopOutput();
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

namespace {

// A SoundFont 2 file is a RIFF form of type "sfbk"; anything else is not handed
// to the loader, which would complain.
// Opened by the one rule first, so that the loader never meets a named pipe.
bool LooksLikeSoundFont(const QString& path) {
  const OpenedFile file(QFile::encodeName(path).toStdString());
  char head[12];
  return file.fd() >= 0 && ::read(file.fd(), head, sizeof head) == ssize_t(sizeof head) &&
         std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

// The synthesiser's messages, each told once: one that comes again (a tune
// that asks for more voices than there are repeats "Failed to allocate a
// synthesis process" for every note) is counted, and the count is told when
// the track stops. Numbers in a message (channel, key) do not make it another.
class RepeatedMessages {
 public:
  void Log(int level, const char* message) {
    std::string key(message);
    for (char& c : key)
      if (c >= '0' && c <= '9') c = '#';
    std::lock_guard guard(lock_);
    if (counts_.size() >= kKinds && !counts_.count(key)) key = "(other messages)";
    if (counts_[key]++ == 0) qCDebug(lcMedia, "fluidsynth %s: %s", LevelName(level), message);
  }
  void Flush() {
    std::lock_guard guard(lock_);
    for (const auto& [key, count] : counts_)
      if (count > 1)
        qCDebug(lcMedia, "fluidsynth: \"%s\" %llu more times", key.c_str(),
                static_cast<unsigned long long>(count - 1));
    counts_.clear();
  }

 private:
  static constexpr size_t kKinds = 64;
  static const char* LevelName(int level) {
    static const char* const names[] = {"panic", "error", "warning", "info", "debug"};
    return level >= 0 && level < LAST_LOG_LEVEL ? names[level] : "?";
  }
  std::mutex lock_;
  std::map<std::string, unsigned long long> counts_;
};

RepeatedMessages& FluidMessages() {
  static RepeatedMessages messages;
  return messages;
}

void FluidLog(int level, const char* message, void*) { FluidMessages().Log(level, message); }

void RouteFluidLog() {
  // FluidSynth would print every failed driver attempt on standard error; its
  // words go to the media's diagnostics. Unless the program runs verbose they
  // are not even formatted: a flood of them would cost the audio thread.
  static std::once_flag once;
  std::call_once(once, [] {
    const bool wanted = lcMedia().isDebugEnabled();
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, wanted && level != FLUID_DBG ? &FluidLog : nullptr, nullptr);
  });
}

}  // namespace

FluidSequencer::FluidSequencer(QObject* parent) : FluidSequencer(Options(), parent) {}

FluidSequencer::FluidSequencer(Options options, QObject* parent)
    : MidiDevice(parent), options_(std::move(options)) {
  RouteFluidLog();
  timed_.setSingleShot(true);
  connect(&timed_, &QTimer::timeout, this, &FluidSequencer::FinishTrack);
  guard_.setSingleShot(true);
  connect(&guard_, &QTimer::timeout, this, [this] {
    if (!ticking_) {
      TrackRefusedBySynth(token_, QStringLiteral("the synthesizer did not begin the tune"));
      return;
    }
    qCDebug(lcMedia) << "the player did not tell the end of its track: the next one starts";
    timedEnd_ = {EndCause::GaveUp, guard_.interval()};
    FinishTrack();
  });
  // Loading a large soundfont takes a while: the user interface must not wait for it.
  worker_ = std::thread([this] { WorkerLoop(); });
  // Named, so that a profile of the program tells the music's threads apart.
  pthread_setname_np(worker_.native_handle(), "ostak-music");
}

FluidSequencer::~FluidSequencer() {
  Close();
  {
    std::lock_guard guard(queueLock_);
    quit_ = true;
  }
  queueWake_.notify_one();
  worker_.join();
}

QStringList FluidSequencer::DefaultSoundFonts() {
  // The full-size General MIDI font sounds best when the user has installed it.
  return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/default-GM.sf2"};
}

void FluidSequencer::Wished(Wish wish) {
  {
    std::lock_guard guard(queueLock_);
    wish_ = std::move(wish);
    ++wishes_;
  }
  queueWake_.notify_one();
}

void FluidSequencer::WorkerLoop() {
  // What a killed program left unfinished goes before anything is rendered.
  if (!options_.renderedTunes.isEmpty())
    TrimRenderedTunes(options_.renderedTunes, options_.renderedTunesBytes);
  engine_ = BuildEngine(options_);
  {
    const bool ok = engine_ != nullptr;
    const bool timingOnly = ok && !engine_->synth;
    const QString driver = ok ? engine_->driverName : QString();
    const QString font = ok ? engine_->soundFont : QString();
    QMetaObject::invokeMethod(
        this, [this, ok, timingOnly, driver, font] { EngineBuilt(ok, timingOnly, driver, font); },
        Qt::QueuedConnection);
  }
  quint64 granted = 0;
  for (;;) {
    Wish wish;
    {
      std::unique_lock lock(queueLock_);
      queueWake_.wait(lock, [&] { return quit_ || wishes_ != granted; });
      if (quit_) break;
      wish = wish_;
      granted = wishes_;
    }
    if (wish.play)
      WorkerStart(wish);
    else
      WorkerStop();
  }
  WorkerStop();
  engine_.reset();
}

std::unique_ptr<FluidSequencer::Engine> FluidSequencer::BuildEngine(const Options& options) {
  auto e = std::make_unique<Engine>();
  e->settings = new_fluid_settings();
  if (!e->settings) return nullptr;
  ApplySynthSettings(e->settings, options.synth);
  fluid_settings_setint(e->settings, "audio.period-size", std::clamp(options.periodSize, 64, 8192));
  fluid_settings_setint(e->settings, "audio.periods", std::clamp(options.periods, 2, 64));
  e->synth = new_fluid_synth(e->settings);
  if (!e->synth) return nullptr;
  ApplySynthChoices(e->synth, options.synth);

  e->sampleRate = int(options.synth.sampleRate);
  // The first audio output that opens. None: no synthesis at all.
  for (const auto& name : options.drivers) {
    if (name == QLatin1String(kServerOutput)) {
      if (PulseMusicOutput::ServerAnswers()) {
        e->driverName = name;
        break;
      }
      qCDebug(lcMedia) << "audio output" << name << ": no sound server answers";
      continue;
    }
    // ALSA floods standard error when there is no sound device at all.
    if (name == QLatin1String("alsa") && !QFileInfo::exists(QStringLiteral("/dev/snd"))) {
      qCDebug(lcMedia) << "audio output alsa: no /dev/snd";
      continue;
    }
    if (name == QLatin1String("file")) {
      fluid_settings_setstr(e->settings, "audio.file.name", "/dev/null");
      fluid_settings_setstr(e->settings, "audio.file.type", "raw");
    }
    if (fluid_settings_setstr(e->settings, "audio.driver", name.toLatin1().constData()) !=
        FLUID_OK) {
      qCDebug(lcMedia) << "audio output" << name << "is not built into FluidSynth";
      continue;
    }
    if (fluid_audio_driver_t* probe = new_fluid_audio_driver(e->settings, e->synth)) {
      delete_fluid_audio_driver(probe);
      e->driverName = name;
      break;
    }
    qCDebug(lcMedia) << "audio output" << name << "cannot be opened";
  }
  if (e->driverName.isEmpty()) {
    qCDebug(lcMedia) << "no audio output: the music is timed, not synthesised";
    delete_fluid_synth(e->synth);
    e->synth = nullptr;
    return e;
  }
  qCDebug(lcMedia) << "audio output:" << e->driverName;

  for (const auto& font : options.soundFonts) {
    if (!QFileInfo(font).isFile()) {
      qCDebug(lcMedia) << "soundfont missing:" << font;
      continue;
    }
    if (!LooksLikeSoundFont(font)) {
      qCDebug(lcMedia) << "not a soundfont:" << font;
      continue;
    }
    if (fluid_synth_sfload(e->synth, QFile::encodeName(font).constData(), 1) != FLUID_FAILED) {
      e->soundFont = font;
      // No reset of the channels between tracks may unload these, only to
      // load them again on the audio thread.
      PinChannelPresets(e->synth);
      break;
    }
    qCDebug(lcMedia) << "soundfont cannot be loaded:" << font;
  }
  // Without a soundfont the tracks still run (silently), so the playlist keeps going.
  if (e->soundFont.isEmpty()) qCDebug(lcMedia) << "no soundfont: the music plays silently";
  return e;
}

void FluidSequencer::EngineBuilt(bool ok, bool timingOnly, const QString& driver,
                                 const QString& font) {
  ready_ = ok;
  failed_ = !ok;
  timingOnly_ = timingOnly;
  driverName_ = driver;
  soundFont_ = font;
  emit EngineReady(ok);
}

bool FluidSequencer::Open(const QString& path, QString* error) {
  Close();
  // Read once and checked here; the synthesiser is handed these bytes, never
  // the file, which may have changed meanwhile.
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadTuneFile(QFile::encodeName(path).toStdString(), &bytes, &why)) {
    if (error)
      *error = QStringLiteral("The MIDI file cannot be read (%1): %2")
                   .arg(QString::fromStdString(why), path);
    return false;
  }
  const MidiTiming timing = ReadMidiTiming(bytes);
  if (!timing.ok) {
    if (error)
      *error = QStringLiteral("The MIDI file is refused (%1): %2")
                   .arg(QString::fromStdString(timing.error), path);
    return false;
  }
  if (failed_) {
    if (error) *error = QStringLiteral("No MIDI synthesizer is available");
    return false;
  }
  path_ = path;
  tune_ = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  trackLastTick_ = timing.lastTick;
  trackMicros_ = timing.micros;
  trackInstruments_ = timing.instruments;
  return true;
}

bool FluidSequencer::Play(QString* error) {
  if (path_.isEmpty()) {
    if (error) *error = QStringLiteral("No MIDI file is open");
    return false;
  }
  if (failed_) {
    if (error) *error = QStringLiteral("No MIDI synthesizer is available");
    return false;
  }
  // A file FluidSynth then refuses is told by TrackRefused.
  StartPlayer();
  return true;
}

void FluidSequencer::StartPlayer() {
  StopPlayer();  // playing again from the start needs a fresh player
  playing_ = true;
  started_ = true;
  ticking_ = false;
  Wished({true, tune_, path_, trackLastTick_, token_, trackInstruments_});
}

void FluidSequencer::Close() {
  StopPlayer();
  path_.clear();
  tune_.clear();
  trackLastTick_ = 0;
  trackMicros_ = 0;
  trackInstruments_.clear();
}

void FluidSequencer::StopPlayer() {
  playing_ = false;
  timed_.stop();
  guard_.stop();
  ++token_;
  if (started_) {
    started_ = false;
    Wished({});
  }
}

// The sequencer's thread: a fresh player for the tune, then the output.
void FluidSequencer::WorkerStart(const Wish& wish) {
  WorkerStop();
  if (!engine_) return;
  const quint64 token = wish.token;
  auto timed = [this, token] {
    QMetaObject::invokeMethod(
        this, [this, token] { TrackTimed(token); }, Qt::QueuedConnection);
  };
  if (!engine_->synth) {
    timed();
    return;
  }
  auto refused = [this, token, &wish] {
    const QString why = QStringLiteral("FluidSynth cannot play %1").arg(wish.name);
    QMetaObject::invokeMethod(
        this, [this, token, why] { TrackRefusedBySynth(token, why); }, Qt::QueuedConnection);
  };
  auto watch = std::make_unique<Watch>();
  Watch* w = watch.get();
  w->owner = this;
  w->token = token;
  w->synth = engine_->synth;
  w->end = TrackEnd(wish.lastTick);
  // Renderings are kept from our own stream, of tunes a soundfont sounds.
  const bool keep =
      engine_->ToServer() && !options_.renderedTunes.isEmpty() && !engine_->soundFont.isEmpty();
  const QString rendering =
      keep ? RenderedTuneName(wish.tune, engine_->soundFont, options_.synth) : QString();
  if (keep)
    w->reader = RenderedTuneReader::Open(options_.renderedTunes, rendering, engine_->sampleRate);
  PulseMusicOutput::Render render;
  if (w->reader) {
    qCDebug(lcMedia).noquote() << wish.name << "plays from its rendering";
    render = [w](int16_t* samples, size_t frames) { w->Replay(samples, frames); };
  } else {
    // The tune's instruments and its player are made ready while no output
    // renders; then the output starts.
    engine_->tunePins = PinTunePresets(engine_->synth, wish.instruments);
    w->player = new_fluid_player(engine_->synth);
    if (!w->player || fluid_player_add_mem(w->player, wish.tune.constData(),
                                           size_t(wish.tune.size())) != FLUID_OK) {
      if (w->player) delete_fluid_player(w->player);
      refused();
      return;
    }
    fluid_player_set_tick_callback(w->player, &FluidSequencer::OnTick, w);
    if (fluid_player_play(w->player) != FLUID_OK) {
      delete_fluid_player(w->player);
      refused();
      return;
    }
    if (keep)
      w->writer = RenderedTuneWriter::Begin(options_.renderedTunes, rendering, engine_->sampleRate);
    render = [w](int16_t* samples, size_t frames) { w->Synthesise(samples, frames); };
  }
  lastSource_ = w->reader ? Source::Rendering : Source::Synthesised;
  watch_ = std::move(watch);
  if (engine_->StartOutput(std::move(render))) {
    outputRunning_ = true;
    QMetaObject::invokeMethod(
        this, [this, token] { TrackRunning(token); }, Qt::QueuedConnection);
    return;
  }
  // The output that worked at start-up is gone (a sound server stopped): the
  // track is timed instead, so the playlist goes on.
  qCDebug(lcMedia) << "audio output" << engine_->driverName << "cannot start: the track is timed";
  WorkerStop();
  timed();
}

// The sequencer's thread. The output first: deleting it joins the audio
// thread, after which nothing renders from the synthesiser and the player may go.
void FluidSequencer::WorkerStop() {
  if (!engine_) return;
  engine_->StopOutput();
  outputRunning_ = false;
  if (watch_) {
    if (watch_->ticked && !watch_->reader)
      qCDebug(lcMedia) << "the track had at most" << watch_->peakVoices << "voices";
    const bool kept = watch_->writer && watch_->writer->Finished();
    if (watch_->player) {
      fluid_player_stop(watch_->player);
      delete_fluid_player(watch_->player);
    }
    watch_.reset();  // a rendering the track did not finish goes with it
    if (kept) {
      qCDebug(lcMedia) << "the track is kept as rendered, to be read back next time";
      TrimRenderedTunes(options_.renderedTunes, options_.renderedTunesBytes);
    }
    // cut the notes the player left sounding
    if (engine_->synth) fluid_synth_all_sounds_off(engine_->synth, -1);
  }
  if (engine_->synth && !engine_->tunePins.empty())
    UnpinPresets(engine_->synth, &engine_->tunePins);
  FluidMessages().Flush();
}

// Runs on FluidSynth's audio thread, at every tick.
int FluidSequencer::OnTick(void* data, int tick) {
  auto* watch = static_cast<Watch*>(data);
  watch->peakVoices = std::max(watch->peakVoices, fluid_synth_get_active_voice_count(watch->synth));
  watch->TellTicking();
  if (watch->end.Reached(watch->player, tick)) watch->TellEnd();
  return FLUID_OK;
}

// The output renders the track: its player should begin it at once.
void FluidSequencer::TrackRunning(quint64 token) {
  if (token != token_ || !playing_ || ticking_) return;
  guard_.start(kFirstTickMs);
}

// The player has begun the track: its end should come after its length.
void FluidSequencer::TrackTicking(quint64 token) {
  if (token != token_ || !playing_) return;
  ticking_ = true;
  guard_.start(int(std::min<qint64>(trackMicros_ / 1000 + kEndGraceMs, INT_MAX)));
}

// The synthesiser would not play the track: nothing renders, and the music
// module hears of it (it goes on with another tune).
void FluidSequencer::TrackRefusedBySynth(quint64 token, const QString& why) {
  if (token != token_ || !playing_) return;
  qCDebug(lcMedia).noquote() << why;
  StopPlayer();
  emit TrackRefused(why);
}

// No output: the track ends when its length has passed.
void FluidSequencer::TrackTimed(quint64 token) {
  if (token != token_ || !playing_) return;
  timedEnd_ = {EndCause::Length,
               int(std::clamp<qint64>(trackMicros_ / 1000, kShortestTrackMs, INT_MAX))};
  timed_.start(timedEnd_.waitMs);
}

// The synthesiser has rendered the last tick: what the output still holds is
// let play out before the output stops and the end is told.
void FluidSequencer::TrackEndReached(quint64 token) {
  if (token != token_ || !playing_ || timed_.isActive()) return;  // a track closed since
  guard_.stop();
  const qint64 bufferedMs =
      driverName_ == QLatin1String(kServerOutput)
          ? PulseMusicOutput::kBufferedMs
          : qint64(options_.periodSize * options_.periods * 1000 / options_.synth.sampleRate);
  timedEnd_ = {EndCause::LastTick, int(std::min<qint64>(bufferedMs + 50, 2000))};
  timed_.start(timedEnd_.waitMs);
}

// The track is over: nothing renders any more, and the music module hears of it.
void FluidSequencer::FinishTrack() {
  if (!playing_) return;
  lastEnd_ = timedEnd_;
  StopPlayer();
  emit TrackEnded();
}

}  // namespace ostak
