/*
 * LateMusicDevice takes Open and Play before the media module is in, keeps the path and whether
 * Play was asked for, and replays them in Arrived through a synthesiser made on first use.
 * MediaLink owns the playlist, that device and the MidiAPI sequencer built over both, and its
 * destructor tears them down in dependency order. DevicesArrived is taken once: it makes the
 * effect player, hands the device its maker and plays an effect kept while waiting. The Music Box
 * window is made only when asked for and works on the same sequencer and playlist.
 */
#include "shell/mainwindow/MediaLink.h"

#include <utility>

#include "shell/devices/DeviceModules.h"
#include "shell/mainwindow/Dialogs.h"
#include "shell/mainwindow/MusicWindow.h"
#include "shell/media/MediaLog.h"
#include "shell/media/MidiAPI.h"
#include "shell/media/MusicBox.h"
#include "shell/media/WavInfo.h"
#include "shell/musicbox/frmMusic.h"
#include "shell/settings/SettingsStore.h"
#include "shell/settings/StoredSettings.h"

namespace ostak {

LateMusicDevice::LateMusicDevice(QObject* parent) : MidiDevice(parent) {}

LateMusicDevice::~LateMusicDevice() = default;

void LateMusicDevice::Arrived(Maker maker) {
  // Only the first arrival counts; a later call keeps the first maker.
  if (arrived_) return;
  arrived_ = true;
  maker_ = std::move(maker);
  if (waitingPath_.isEmpty()) return;
  // The waiting request is copied out and cleared first, so it is replayed at most once.
  const QString path = waitingPath_;
  const bool play = waitingPlay_;
  waitingPath_.clear();
  waitingPlay_ = false;
  // A file that turns out not to play is refused: the music module goes on
  // with the next tune.
  QString error = QStringLiteral("No MIDI synthesizer is available");
  // The default error stays when Make fails; Play is tried only when one was waiting, and any
  // failing step is reported with the text that step left.
  if (!Make() || !real_->Open(path, &error) || (play && !real_->Play(&error)))
    emit TrackRefused(error);
}

bool LateMusicDevice::Make() {
  // The synthesiser is made once and then reused; before Arrived, maker_ is empty and this gives
  // false.
  if (real_) return true;
  if (!maker_) return false;
  real_ = maker_();
  if (real_) {
    // The real device's end and refusal come out as this device's own signals, so listeners
    // connected here need not know when the synthesiser appeared.
    real_->OnTrackEnded([this] { emit TrackEnded(); });
    real_->OnTrackRefused([this](const QString& why) { emit TrackRefused(why); });
  }
  return real_ != nullptr;
}

bool LateMusicDevice::Open(const QString& path, QString* error) {
  // Any earlier track, waiting or real, is closed first.
  Close();
  // Before the module is in, only the path is kept and the open reports success; real opening and
  // its errors happen in Arrived.
  if (!arrived_) {
    waitingPath_ = path;
    return true;
  }
  if (Make()) return real_->Open(path, error);
  if (error) *error = QStringLiteral("No MIDI synthesizer is available");
  return false;
}

bool LateMusicDevice::Play(QString* error) {
  if (real_) return real_->Play(error);
  // Play can wait only for a waiting path; with nothing opened it fails at once.
  if (!arrived_ && !waitingPath_.isEmpty()) {
    waitingPlay_ = true;
    return true;
  }
  // After arrival with no real device, the maker gave none; before arrival, nothing was opened.
  if (error)
    *error = arrived_ ? QStringLiteral("No MIDI synthesizer is available")
                      : QStringLiteral("No MIDI file is open");
  return false;
}

void LateMusicDevice::Close() {
  waitingPath_.clear();
  waitingPlay_ = false;
  if (real_) real_->Close();
}

// MidiAPI takes the device and the playlist by reference, so the member order makes them first.
MediaLink::MediaLink(MusicWindow& window)
    : window_(window),
      box_(std::make_unique<MusicBox>()),
      device_(std::make_unique<LateMusicDevice>()),
      midi_(std::make_unique<MidiAPI>(*device_, *box_)) {}

MediaLink::~MediaLink() {
  StopMusic();
  // The Music Box goes first because it uses the sequencer and playlist, then the sequencer before
  // the device it refers to.
  delete frm_.data();
  midi_.reset();
  device_.reset();
}

void MediaLink::LoadPlaylist() {
  box_->LoadFromStore(window_.store());
  // The Music mark follows the stored Play Music choice each time the playlist is read.
  window_.shellSettings().MusicOn = window_.store().PlayMusic();
}

void MediaLink::LoadMusicWindow() { LoadPlaylist(); }

void MediaLink::DropMusicBox() {
  // A visible Music Box is kept; deleting a hidden one nulls the QPointer, so the next
  // MusicBoxWindow builds a new one.
  if (frm_ && !frm_->isVisible()) delete frm_.data();
}

frmMusic& MediaLink::MusicBoxWindow() {
  if (!frm_) {
    // Its load stops the music; it is made only to be shown, which does too.
    frm_ = new frmMusic(
        *midi_, *box_, window_.shellSettings().MusicOn, window_.settingsSaver(),
        [this](int line) { return window_.Text(line); }, window_.Dpi(), window_.MusicOwner(),
        window_.programFolder());
    // The window is the connection's context, so the link ends with the window.
    QObject::connect(frm_, &frmMusic::MusicMenuChecked, window_.MusicOwner(),
                     [this](bool checked) { window_.SetMusicMark(checked); });
    frm_->ApplyLanguageTexts();
  }
  return *frm_;
}

void MediaLink::DevicesArrived(IMediaModule* module) {
  if (devicesIn_) return;
  devicesIn_ = true;
  // With a null module no effect player is made, and because devicesIn_ is already set, later
  // effects are dropped rather than kept.
  if (module) {
    sounds_ = module->CreateEffectPlayer([this] { return window_.SoundsOn(); },
                                         window_.programFolder() + "/sound");
  }
  // The synthesiser is made on first use only: with the music off it costs nothing.
  device_->Arrived([module]() -> std::unique_ptr<IMusicDevice> {
    return module ? module->CreateMusicDevice() : nullptr;
  });
  // std::exchange empties the slot before the effect plays.
  if (waitingSound_) PlaySound(*std::exchange(waitingSound_, std::nullopt));
}

void MediaLink::PlaySound(EffectSound sound) {
  // Three cases: a player exists and plays; the module is not in yet and the effect is kept,
  // replacing an earlier one; the module is in without a player and the effect is dropped.
  if (sounds_)
    sounds_->PlaySound(sound);
  else if (!devicesIn_)
    waitingSound_ = sound;
}

void MediaLink::StartMusic() {
  // With the Music Box made, its own load and music routines restart the playlist; otherwise it is
  // reread here and the sequencer started with the stored choice.
  if (frm_) {
    frm_->frmMusicLoadSub();
    frm_->MusicSub();
    return;
  }
  LoadPlaylist();
  midi_->MusicSub(window_.shellSettings().MusicOn);
}

void MediaLink::StopMusic() {
  midi_->StopMusic();
  midi_->UnhookMusicWindow();
}

void MediaLink::ShowMusicBox() { window_.dialogs().ShowModal(MusicBoxWindow()); }

frmMusic* MediaLink::musicBox() const { return frm_; }

void MediaLink::ApplyLanguageTexts() {
  if (frm_) frm_->ApplyLanguageTexts();
}

bool MediaLink::MusicPlaying() const { return midi_->MusicDeviceOpen() != 0; }

}  // namespace ostak
