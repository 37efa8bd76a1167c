#pragma once
// The music module: plays the playlist one track after another, endlessly,
// or a single slot once as a preview. Tracks come from the Music Box's slots;
// the sequencer device reports each track's end, which starts the next.
// A tune that cannot be played (missing, damaged, refused by the check or by
// the synthesiser) is skipped and the playlist goes on; when every tune of the
// playlist has failed in a row, the music stops (the reasons are in the
// media's diagnostics, shown with --verbose).
#include <QObject>
#include <QString>

#include "shell/media/MidiDevice.h"
#include "shell/media/MusicBox.h"

namespace ostak {

class MidiAPI : public QObject {
  Q_OBJECT
 public:
  MidiAPI(MidiDevice& device, const PlaylistSlots& playlist, QObject* parent = nullptr);

  // Closes the current track; harmless when none is open.
  void StopMusic();
  // While hooked, the end of a track moves the music on; unhooked, it is ignored.
  void HookMusicWindow();
  void UnhookMusicWindow();
  // Chooses the next track (playlist or preview) and starts it.
  void PlayNextTrack();

  // (Re)starts the playlist from the current slot when the music is on.
  void MusicSub(bool musicOn);
  // Plays slot `slot` once, when the music is on; the playlist waits.
  void PreviewMusic(int slot, bool musicOn);

  int TrackSlot() const { return trackSlot_; }
  int ContinuePlaylist() const { return continuePlaylist_; }
  QString TrackPath() const { return trackPath_; }
  int MusicDeviceOpen() const { return musicDeviceOpen_; }
  bool Hooked() const { return hooked_; }
  // The device's reason for the last failed open or play; never shown to the player.
  QString LastError() const { return lastError_; }
  // Tunes that failed one after another since the last that played to its end.
  int FailedInARow() const { return failedInARow_; }

 signals:
  void TrackStarted(int slot, const QString& path);

 private:
  void MusicNotify();
  void MusicRefused(const QString& why);
  // The tune of `slot` could not be played: the playlist goes on with the
  // next, unless every checked tune has failed in a row.
  void TrackFailed(int slot, const QString& why);
  int CheckedSlots() const;

  MidiDevice& device_;
  const PlaylistSlots& playlist_;
  int trackSlot_ = 0;  // kept for the whole run, across Music Box edits
  int previewMode_ = 0;
  int previewSlot_ = 0;
  int continuePlaylist_ = -1;
  QString trackPath_;
  int musicDeviceOpen_ = 0;
  bool hooked_ = false;
  QString lastError_;
  int failedInARow_ = 0;
};

}  // namespace ostak
