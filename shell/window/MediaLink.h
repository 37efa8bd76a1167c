#pragma once
// The window's side of sound effects and music: effect sounds by file name,
// the Music Box window and the playlist. Until the media module is part of
// the build this does nothing and a waited-for sound holds the game for no time.
#include <QString>
#include <cstdint>

namespace ostak {

class MainWindow;

class MediaLink {
 public:
  explicit MediaLink(MainWindow& window);
  ~MediaLink();

  // Start-up step: the Music Box window, loaded hidden.
  void LoadMusicWindow();
  void PlaySound(const QString& file);
  // How long the game must be held for the sound, in microseconds.
  int64_t PlaySoundWait(const QString& file);
  // Music on: the playlist is read again and the music starts.
  void StartMusic();
  // Music off, and at shutdown.
  void StopMusic();
  void ShowMusicBox();

 private:
  MainWindow& window_;
};

}  // namespace ostak
