#include "FluidSequencer.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>

namespace ostak {

struct FluidSequencer::Watch {
  std::mutex lock;
  FluidSequencer* owner = nullptr;  // null once the track is closed
  quint64 token = 0;
  fluid_player_t* player = nullptr;
  bool fired = false;
};

// Everything FluidSynth needs, built on the helper thread and then owned by the UI thread.
struct FluidSequencer::Engine {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  // The audio output runs only while a track is open: rendering silence would
  // cost CPU all the time the music is off.
  fluid_audio_driver_t* driver = nullptr;
  QString driverName;  // the output found to work when the engine was built
  QString soundFont;
  // Tick watches live until the audio thread is gone: a callback may still be
  // running on one while its track is being closed.
  std::vector<std::unique_ptr<Watch>> watches;

  bool StartOutput(const QStringList& order);
  void StopOutput() {
    if (driver) delete_fluid_audio_driver(driver);
    driver = nullptr;
    watches.clear();
  }
  ~Engine() {
    StopOutput();
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

namespace {

// A SoundFont 2 file is a RIFF form of type "sfbk"; anything else is not handed
// to the loader, which would complain on standard error.
bool LooksLikeSoundFont(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(12);
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "sfbk";
}

void SilenceFluidLog() {
  // FluidSynth would print every failed driver attempt; the game writes no log.
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

FluidSequencer::FluidSequencer(QObject* parent) : FluidSequencer(Options(), parent) {}

FluidSequencer::FluidSequencer(Options options, QObject* parent)
    : MidiDevice(parent), options_(std::move(options)) {
  SilenceFluidLog();
  poll_.setInterval(250);
  connect(&poll_, &QTimer::timeout, this, &FluidSequencer::PollPlayer);
  // Loading a large soundfont takes a while: the UI thread must not wait for it.
  builder_ = std::thread([this] {
    auto engine = BuildEngine(options_);
    {
      std::lock_guard guard(builtLock_);
      built_ = std::move(engine);
      buildFinished_ = true;
    }
    QMetaObject::invokeMethod(this, [this] { EngineBuilt(); }, Qt::QueuedConnection);
  });
}

FluidSequencer::~FluidSequencer() {
  if (builder_.joinable()) builder_.join();
  Close();
  std::lock_guard guard(builtLock_);
  built_.reset();
  engine_.reset();
}

QStringList FluidSequencer::DefaultSoundFonts() {
  // The full-size General MIDI font sounds best when the user has installed it.
  return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/default-GM.sf2"};
}

std::unique_ptr<FluidSequencer::Engine> FluidSequencer::BuildEngine(const Options& options) {
  auto e = std::make_unique<Engine>();
  e->settings = new_fluid_settings();
  if (!e->settings) return nullptr;
  fluid_settings_setnum(e->settings, "synth.gain", options.gain);
  e->synth = new_fluid_synth(e->settings);
  if (!e->synth) return nullptr;
  for (const auto& font : options.soundFonts) {
    if (!QFileInfo(font).isFile() || !LooksLikeSoundFont(font)) continue;
    if (fluid_synth_sfload(e->synth, QFile::encodeName(font).constData(), 1) != FLUID_FAILED) {
      e->soundFont = font;
      break;
    }
  }
  // Without a soundfont the tracks still run (silently), so the playlist keeps going.
  if (!e->StartOutput(options.drivers)) return nullptr;
  e->StopOutput();
  return e;
}

// Opens the first audio output that works, the one found at start-up first.
bool FluidSequencer::Engine::StartOutput(const QStringList& order) {
  if (driver) return true;
  QStringList names = order;
  if (!driverName.isEmpty()) {
    names.removeAll(driverName);
    names.prepend(driverName);
  }
  for (const auto& name : names) {
    // ALSA floods standard error when there is no sound device at all.
    if (name == QLatin1String("alsa") && !QFileInfo::exists(QStringLiteral("/dev/snd"))) continue;
    if (name == QLatin1String("file")) {
      fluid_settings_setstr(settings, "audio.file.name", "/dev/null");
      fluid_settings_setstr(settings, "audio.file.type", "raw");
    }
    if (fluid_settings_setstr(settings, "audio.driver", name.toLatin1().constData()) != FLUID_OK) continue;
    driver = new_fluid_audio_driver(settings, synth);
    if (driver) {
      driverName = name;
      return true;
    }
  }
  return false;
}

void FluidSequencer::EngineBuilt() {
  {
    std::lock_guard guard(builtLock_);
    engine_ = std::move(built_);
  }
  if (builder_.joinable()) builder_.join();
  if (pendingPlay_) {
    pendingPlay_ = false;
    QString ignored;
    if (engine_ && !path_.isEmpty()) StartPlayer(&ignored);
  }
  emit EngineReady(engine_ != nullptr);
}

QString FluidSequencer::DriverName() const { return engine_ ? engine_->driverName : QString(); }

bool FluidSequencer::OutputRunning() const { return engine_ && engine_->driver; }

QString FluidSequencer::SoundFont() const { return engine_ ? engine_->soundFont : QString(); }

bool FluidSequencer::Open(const QString& path, QString* error) {
  Close();
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) {
    if (error) *error = QStringLiteral("The file cannot be found: %1").arg(path);
    return false;
  }
  const QByteArray name = QFile::encodeName(path);
  if (!fluid_is_midifile(name.constData())) {
    if (error) *error = QStringLiteral("Not a MIDI file: %1").arg(path);
    return false;
  }
  bool failed;
  {
    std::lock_guard guard(builtLock_);
    failed = buildFinished_ && !built_ && !engine_;
  }
  if (failed) {
    if (error) *error = QStringLiteral("No MIDI synthesizer or audio output is available");
    return false;
  }
  path_ = name;
  return true;
}

bool FluidSequencer::Play(QString* error) {
  if (path_.isEmpty()) {
    if (error) *error = QStringLiteral("No MIDI file is open");
    return false;
  }
  if (!engine_) {
    pendingPlay_ = true;
    return true;
  }
  return StartPlayer(error);
}

bool FluidSequencer::StartPlayer(QString* error) {
  StopPlayer();  // playing again from the start needs a fresh player
  if (!engine_->StartOutput(options_.drivers)) {
    if (error) *error = QStringLiteral("No audio output is available");
    return false;
  }
  fluid_player_t* player = new_fluid_player(engine_->synth);
  if (!player || fluid_player_add(player, path_.constData()) != FLUID_OK) {
    if (player) delete_fluid_player(player);
    engine_->StopOutput();
    if (error) *error = QStringLiteral("The MIDI file cannot be played");
    return false;
  }
  auto watch = std::make_unique<Watch>();
  watch->owner = this;
  watch->token = ++token_;
  watch->player = player;
  watch_ = watch.get();
  engine_->watches.push_back(std::move(watch));
  fluid_player_set_tick_callback(player, &FluidSequencer::OnTick, watch_);
  if (fluid_player_play(player) != FLUID_OK) {
    StopPlayer();
    if (error) *error = QStringLiteral("The MIDI file cannot be played");
    return false;
  }
  playing_ = true;
  poll_.start();
  return true;
}

// Runs on FluidSynth's audio thread. The player's own "done" comes about two
// seconds after the last event; reaching the last tick is the real end.
int FluidSequencer::OnTick(void* data, int tick) {
  auto* watch = static_cast<Watch*>(data);
  std::lock_guard guard(watch->lock);
  if (!watch->owner || watch->fired) return FLUID_OK;
  const int total = fluid_player_get_total_ticks(watch->player);
  if (total > 0 && tick >= total) {
    watch->fired = true;
    FluidSequencer* owner = watch->owner;
    const quint64 token = watch->token;
    QMetaObject::invokeMethod(owner, [owner, token] { owner->TrackEndReached(token); }, Qt::QueuedConnection);
  }
  return FLUID_OK;
}

// Safety net for files whose last tick is never reported (no events at all).
void FluidSequencer::PollPlayer() {
  if (!watch_ || !playing_) return;
  if (fluid_player_get_status(watch_->player) != FLUID_PLAYER_DONE) return;
  {
    std::lock_guard guard(watch_->lock);
    if (watch_->fired) return;
    watch_->fired = true;
  }
  TrackEndReached(watch_->token);
}

void FluidSequencer::TrackEndReached(quint64 token) {
  if (token != token_ || !playing_) return;  // a track closed since
  playing_ = false;
  poll_.stop();
  emit TrackEnded();
}

void FluidSequencer::Close() {
  pendingPlay_ = false;
  StopPlayer();
  path_.clear();
}

void FluidSequencer::StopPlayer() {
  playing_ = false;
  poll_.stop();
  ++token_;
  if (watch_) {
    fluid_player_t* player;
    {
      std::lock_guard guard(watch_->lock);
      watch_->owner = nullptr;
      player = watch_->player;
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    {
      std::lock_guard guard(watch_->lock);
      watch_->player = nullptr;
    }
    watch_ = nullptr;
  }
  if (engine_) {
    // cut the notes the player left sounding, and let the output rest
    fluid_synth_all_sounds_off(engine_->synth, -1);
    engine_->StopOutput();
  }
}

}  // namespace ostak
