/*
 * Drives playback of the Music Box's playlist through a MidiDevice. PlayNextTrack picks the first
 * checked slot from trackSlot_ onward, or the preview slot, then opens and plays it and emits
 * TrackStarted. The device's end and refusal signals come back through MusicNotify and
 * MusicRefused, which act only while hooked_ is set. MusicSub and PreviewMusic set the mode
 * fields, unhook while the track is chosen, and hook again afterwards. TrackFailed counts failures
 * in a row and moves on until as many have failed as slots are checked.
 */
#include "shell/media/MidiAPI.h"

#include <algorithm>

#include "shell/media/MediaLog.h"
#include "shell/settings/SettingText.h"

namespace ostak {

MidiAPI::MidiAPI(MidiDevice& device, const PlaylistSlots& playlist, QObject* parent)
    : QObject(parent), device_(device), playlist_(playlist) {
  // Both handlers return at once unless hooked_ is set, so these signals are ignored between
  // Unhook and Hook.
  connect(&device_, &MidiDevice::TrackEnded, this, &MidiAPI::MusicNotify);
  connect(&device_, &MidiDevice::TrackRefused, this, &MidiAPI::MusicRefused);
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
      // The search wraps: from slot 8 it tries 8, 9, 0 and so on up to 7.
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
    // An unchecked preview slot plays nothing; the device has already been closed above.
    if (!playlist_.SlotChecked(previewSlot_)) return;
    slot = previewSlot_;
    trackPath_ = playlist_.SlotPath(previewSlot_);
  }
  // An empty path plays nothing and is not counted as a failure.
  if (trackPath_.isEmpty()) return;
  QString error;
  // Play is tried only after Open succeeds; `error` carries whichever reason the device gave.
  if (!device_.Open(trackPath_, &error) || !device_.Play(&error)) {
    TrackFailed(slot, error);
    return;
  }
  musicDeviceOpen_ = -1;
  emit TrackStarted(slot, trackPath_);
}

int MidiAPI::CheckedSlots() const {
  int checked = 0;
  for (int n = 0; n < kMusicSlots; ++n) checked += playlist_.SlotChecked(n) ? 1 : 0;
  return checked;
}

void MidiAPI::TrackFailed(int slot, const QString& why) {
  StopMusic();
  lastError_ = why;
  qCDebug(lcMedia).noquote() << "tune of slot" << slot << "cannot be played:" << why;
  // A preview, or a playlist told not to go on, just stops on a failure.
  if (previewMode_ != 0 || continuePlaylist_ == 0) return;
  // Each checked tune is tried once in a row: a playlist of tunes that all
  // fail stops rather than going round and round.
  if (++failedInARow_ >= std::max(1, CheckedSlots())) {
    qCDebug(lcMedia) << "no tune of the playlist can be played: the music stops";
    return;
  }
  // Stepping past the failed slot makes the search start with the one after it.
  ++trackSlot_;
  PlayNextTrack();
}

void MidiAPI::MusicRefused(const QString& why) {
  if (!hooked_) return;
  TrackFailed(previewMode_ == 0 ? trackSlot_ : previewSlot_, why);
  // PlayNextTrack unhooked, so the handler hooks again for the new track.
  HookMusicWindow();
}

void MidiAPI::MusicNotify() {
  if (!hooked_) return;
  // A tune that played to its end clears the failure count.
  failedInARow_ = 0;
  if (continuePlaylist_ != 0) {
    if (previewMode_ == 0) ++trackSlot_;
    PlayNextTrack();
    HookMusicWindow();
  } else {
    StopMusic();
  }
}

void MidiAPI::MusicSub(bool musicOn) {
  if (!musicOn) return;
  StopMusic();
  UnhookMusicWindow();
  previewMode_ = 0;
  // Any nonzero value makes MusicNotify go on to the next track.
  continuePlaylist_ = -1;
  failedInARow_ = 0;
  PlayNextTrack();
  HookMusicWindow();
}

void MidiAPI::PreviewMusic(int slot, bool musicOn) {
  if (!musicOn) return;
  StopMusic();
  previewMode_ = 1;
  // Zero makes MusicNotify stop after this one track.
  continuePlaylist_ = 0;
  UnhookMusicWindow();
  previewSlot_ = slot;
  PlayNextTrack();
  HookMusicWindow();
}

}  // namespace ostak
