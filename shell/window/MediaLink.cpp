/*
 * Connects the window to effect sounds and music. PlaySound and PlaySoundWait stay silent until
 * LoadMusicWindow has made the sound player. StartMusic reads the playlist again, copies its music
 * flag into the game's settings, and makes the sequencer and MidiAPI only the first time music
 * starts while switched on. StopMusic and the destructor both go through midi_.
 */
#include "MediaLink.h"

#include "FluidSequencer.h"
#include "MainWindow.h"
#include "MidiAPI.h"
#include "MusicBox.h"
#include "SoundPlayer.h"

namespace ostak {

MediaLink::MediaLink(MainWindow& window) : window_(window), box_(std::make_unique<MusicBox>()) {}

MediaLink::~MediaLink() {
  // StopMusic runs while midi_ still exists; it returns at once when music never started. midi_ is
  // then reset before device_, the reverse of the order they are made in.
  StopMusic();
  midi_.reset();
  device_.reset();
}

void MediaLink::LoadPlaylist() {
  box_->LoadFromStore(window_.store());
  // The game's MusicOn setting follows whatever the stored playlist says, each time the playlist
  // is read.
  window_.game().settings.MusicOn = box_->musicOn.toStdString();
}

void MediaLink::LoadMusicWindow() {
  LoadPlaylist();
  sounds_ = std::make_unique<SoundPlayer>(
      [this] { return QString::fromStdString(window_.game().settings.SoundsOn); },
      window_.programFolder() + "/sound");
}

void MediaLink::PlaySound(const QString& file) {
  if (sounds_) sounds_->PlaySound(file);
}

// Before LoadMusicWindow there is no player, so the game is held for 0 microseconds.
int64_t MediaLink::PlaySoundWait(const QString& file) {
  return sounds_ ? sounds_->PlaySoundWait(file) : 0;
}

void MediaLink::StartMusic() {
  LoadPlaylist();
  // Only the exact string "true" starts the music; any other stored value, empty included, leaves
  // it off.
  if (box_->musicOn != QLatin1String("true")) return;
  // The synthesiser is made on first use only: with the music off it costs nothing.
  if (!device_) {
    device_ = std::make_unique<FluidSequencer>();
    midi_ = std::make_unique<MidiAPI>(*device_, *box_);
  }
  midi_->HookMusicWindow();
  midi_->MusicSub(box_->musicOn);
}

void MediaLink::StopMusic() {
  if (!midi_) return;
  midi_->StopMusic();
  midi_->UnhookMusicWindow();
}

void MediaLink::ShowMusicBox() {}

bool MediaLink::MusicPlaying() const { return midi_ && midi_->MusicDeviceOpen() != 0; }

}  // namespace ostak
