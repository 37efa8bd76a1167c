// The media module: the MIDI synthesiser (FluidSynth) and the effect player
// (the sound server's client library, Qt Multimedia where no server answers),
// the two that pull in the audio libraries.
#include <QObject>
#include <QStandardPaths>

#include "shell/devices/DeviceModules.h"
#include "shell/media/FluidSequencer.h"
#include "shell/media/SoundPlayer.h"

namespace ostak {
namespace {

// Tunes played to their end are kept, rendered, in the player's cache folder.
FluidSequencer::Options MusicOptions() {
  FluidSequencer::Options options;
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  // The rendered-tunes folder is set only when the platform reports a cache location; otherwise
  // the option keeps its default.
  if (!cache.isEmpty()) options.renderedTunes = cache + QStringLiteral("/tunes");
  return options;
}

class FluidMusicDevice : public IMusicDevice {
 public:
  FluidMusicDevice() : sequencer_(MusicOptions()) {
    // sequencer_ is the connections' context, so they end when the sequencer is destroyed with
    // this device and never call into a dead one.
    QObject::connect(&sequencer_, &MidiDevice::TrackEnded, &sequencer_, [this] {
      // The callback runs only once one is set: a track ending before OnTrackEnded is called is
      // dropped.
      if (ended_) ended_();
    });
    QObject::connect(&sequencer_, &MidiDevice::TrackRefused, &sequencer_,
                     [this](const QString& why) {
                       if (refused_) refused_(why);
                     });
  }
  bool Open(const QString& path, QString* error) override { return sequencer_.Open(path, error); }
  bool Play(QString* error) override { return sequencer_.Play(error); }
  void Close() override { sequencer_.Close(); }
  // A later call replaces the earlier callback; only one is kept.
  void OnTrackEnded(std::function<void()> ended) override { ended_ = std::move(ended); }
  void OnTrackRefused(std::function<void(const QString&)> refused) override {
    refused_ = std::move(refused);
  }

 private:
  FluidSequencer sequencer_;
  std::function<void()> ended_;
  std::function<void(const QString&)> refused_;
};

// Forwards each call to a SoundPlayer that owns the switch and the sound folder.
class EffectPlayer : public IEffectPlayer {
 public:
  EffectPlayer(std::function<bool()> soundsOn, const QString& folder)
      : player_(std::move(soundsOn), folder) {}
  void PlaySound(EffectSound sound) override { player_.PlaySound(sound); }
  int64_t PlaySoundWait(EffectSound sound) override { return player_.PlaySoundWait(sound); }

 private:
  SoundPlayer player_;
};

}  // namespace

// Exported as the plugin's root object; the loader matches the interface string in its metadata
// before the program casts to IMediaModule.
class MediaModule : public QObject, public IMediaModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID OSTAK_MEDIA_MODULE_IID)
  Q_INTERFACES(ostak::IMediaModule)
 public:
  std::unique_ptr<IMusicDevice> CreateMusicDevice() override {
    // Each call makes a new device with its own sequencer; the caller owns it.
    return std::make_unique<FluidMusicDevice>();
  }
  std::unique_ptr<IEffectPlayer> CreateEffectPlayer(std::function<bool()> soundsOn,
                                                    const QString& soundFolder) override {
    return std::make_unique<EffectPlayer>(std::move(soundsOn), soundFolder);
  }
};

}  // namespace ostak

#include "MediaModule.moc"
