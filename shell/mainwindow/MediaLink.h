#pragma once
// The window's side of sound effects and music: effect sounds by file name,
// the playlist of the Music Box and the sequencer that plays it. The devices
// themselves come from the media module, which is loaded after the window is
// up; until it is in, a track asked for waits and an effect asked for is kept.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "shell/media/EffectSounds.h"
#include "shell/media/MidiDevice.h"

namespace ostak {

class IEffectPlayer;
class IMediaModule;
class IMusicDevice;
class MidiAPI;
class MusicWindow;
class MusicBox;
class frmMusic;

// The music module's device: the module's synthesiser once it is in; until
// then the open file and a Play wait for it.
class LateMusicDevice : public MidiDevice {
 public:
  using Maker = std::function<std::unique_ptr<IMusicDevice>()>;
  explicit LateMusicDevice(QObject* parent = nullptr);
  ~LateMusicDevice() override;

  // The module is in: `maker` makes the synthesiser, on first use only (null
  // when there is none). A track waiting starts now.
  void Arrived(Maker maker);
  bool Made() const { return real_ != nullptr; }

  bool Open(const QString& path, QString* error) override;
  bool Play(QString* error) override;
  void Close() override;

 private:
  bool Make();

  Maker maker_;
  bool arrived_ = false;
  std::unique_ptr<IMusicDevice> real_;
  QString waitingPath_;
  bool waitingPlay_ = false;
};

class MediaLink {
 public:
  explicit MediaLink(MusicWindow& window);
  ~MediaLink();

  // Start-up step: the playlist and "Play Music" are read. The Music Box
  // window itself is made when first shown.
  void LoadMusicWindow();
  frmMusic& MusicBoxWindow();
  // The Music Box is made anew when next shown (the window size changed).
  void DropMusicBox();
  // The media module is loaded (null: it could not be).
  void DevicesArrived(IMediaModule* module);
  bool DevicesIn() const { return devicesIn_; }

  void PlaySound(EffectSound sound);
  // Music on: the playlist is read again and the music starts.
  void StartMusic();
  // Music off, and at shutdown: the track closes and its end is no longer heard.
  void StopMusic();
  // The Music Box, modal; its OK and Cancel set the Music mark.
  void ShowMusicBox();
  void ApplyLanguageTexts();
  frmMusic* musicBox() const;

  bool MusicPlaying() const;
  const MidiAPI* midi() const { return midi_.get(); }
  const LateMusicDevice* device() const { return device_.get(); }

 private:
  void LoadPlaylist();

  MusicWindow& window_;
  std::unique_ptr<MusicBox> box_;
  std::unique_ptr<LateMusicDevice> device_;
  std::unique_ptr<MidiAPI> midi_;
  std::unique_ptr<IEffectPlayer> sounds_;
  QPointer<frmMusic> frm_;  // a child of the window, deleted first
  bool devicesIn_ = false;
  std::optional<EffectSound> waitingSound_;  // asked for before the effect player was in
};

}  // namespace ostak
