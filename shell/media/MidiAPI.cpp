#include "shell/media/MidiAPI.h"

#include "shell/media/MediaLog.h"
#include "shell/settings/SettingText.h"

namespace ostak {

MidiAPI::MidiAPI(MidiDevice& device, const PlaylistSlots& playlist, QObject* parent)
    : QObject(parent), device_(device), playlist_(playlist) {
  connect(&device_, &MidiDevice::TrackEnded, this, &MidiAPI::MusicNotify);
}

void MidiAPI::StopMusic() {
  device_.Close();
  musicDeviceOpen_ = 0;
}

void MidiAPI::HookMusicWindow() { hooked_ = true; }

void MidiAPI::UnhookMusicWindow() { hooked_ = false; }

void MidiAPI::PlayNextTrack() {
  StopMusic();
  UnhookMusicWindow();
  int slot = -1;
  if (previewMode_ == 0) {
    // 10 is where the slot lands after the last one; anything beyond wraps too.
    trackSlot_ = ((trackSlot_ % kMusicSlots) + kMusicSlots) % kMusicSlots;
    for (int i = 0; i < kMusicSlots; ++i) {
      const int n = (trackSlot_ + i) % kMusicSlots;
      if (playlist_.SlotChecked(n)) {
        slot = n;
        trackSlot_ = n;
        trackPath_ = playlist_.SlotPath(n);
        break;
      }
    }
    // No slot checked: the previous track plays again, if there was one.
    if (slot < 0) slot = trackSlot_;
  } else {
    if (!playlist_.SlotChecked(previewSlot_)) return;
    slot = previewSlot_;
    trackPath_ = playlist_.SlotPath(previewSlot_);
  }
  if (trackPath_.isEmpty()) return;
  QString error;
  if (!device_.Open(trackPath_, &error)) {
    lastError_ = error;
    qCDebug(lcMedia).noquote() << "tune of slot" << slot << "cannot be opened:" << error;
    return;
  }
  if (!device_.Play(&error)) {
    lastError_ = error;
    qCDebug(lcMedia).noquote() << "tune of slot" << slot << "cannot be played:" << error;
    return;
  }
  musicDeviceOpen_ = -1;
  emit TrackStarted(slot, trackPath_);
}

void MidiAPI::MusicNotify() {
  if (!hooked_) return;
  if (continuePlaylist_ != 0) {
    if (previewMode_ == 0) ++trackSlot_;
    PlayNextTrack();
    HookMusicWindow();
  } else {
    StopMusic();
  }
}

void MidiAPI::MusicSub(const QString& musicOn) {
  if (!FlagFromText(musicOn)) return;
  StopMusic();
  UnhookMusicWindow();
  previewMode_ = 0;
  continuePlaylist_ = -1;
  PlayNextTrack();
  HookMusicWindow();
}

void MidiAPI::PreviewMusic(int slot, const QString& musicOn) {
  if (!FlagFromText(musicOn)) return;
  StopMusic();
  previewMode_ = 1;
  continuePlaylist_ = 0;
  UnhookMusicWindow();
  previewSlot_ = slot;
  PlayNextTrack();
  HookMusicWindow();
}

}  // namespace ostak
