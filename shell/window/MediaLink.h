#pragma once
// The window's side of sound effects and music: effect sounds by file name,
// the playlist of the Music Box and the sequencer that plays it.
#include <QString>
#include <cstdint>
#include <memory>

namespace ostak {

class MainWindow;
class MidiAPI;
class MusicBox;
class FluidSequencer;
class SoundPlayer;

class MediaLink {
 public:
  explicit MediaLink(MainWindow& window);
  ~MediaLink();

  // Start-up step: the Music Box's load reads the playlist and "Play Music".
  void LoadMusicWindow();
  void PlaySound(const QString& file);
  // How long the game must be held for the sound, in microseconds.
  int64_t PlaySoundWait(const QString& file);
  // Music on: the playlist is read again and the music starts.
  void StartMusic();
  // Music off, and at shutdown: the track closes and its end is no longer heard.
  void StopMusic();
  // The Music Box window is not part of the program yet.
  void ShowMusicBox();

  bool MusicPlaying() const;

 private:
  void LoadPlaylist();

  MainWindow& window_;
  std::unique_ptr<MusicBox> box_;
  std::unique_ptr<SoundPlayer> sounds_;
  std::unique_ptr<FluidSequencer> device_;
  std::unique_ptr<MidiAPI> midi_;
};

}  // namespace ostak
