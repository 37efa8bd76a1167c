#pragma once
// The Music Box's working copy of the playlist: ten slots of a file path and an
// in-playlist mark, and the folder the file dialog opens in. The dialog shows
// it and the music module plays from it; the settings store holds it between
// runs. "Play Music" is not the list's: the window's settings own it.
#include <QString>
#include <array>

#include "shell/settings/SettingsStore.h"

namespace ostak {

// Where the music module reads the playlist from.
class PlaylistSlots {
 public:
  virtual ~PlaylistSlots() = default;
  virtual bool SlotChecked(int slot) const = 0;
  virtual QString SlotPath(int slot) const = 0;
};

struct MusicSlot {
  QString path;
  bool checked = false;
};

class MusicBox : public PlaylistSlots {
 public:
  std::array<MusicSlot, kMusicSlots> trackSlots;
  QString musicFolder;  // "InitialDirMusic", with a trailing separator

  bool SlotChecked(int slot) const override;
  QString SlotPath(int slot) const override;

  // Fills the slots and musicFolder from the store (the dialog's load).
  void LoadFromStore(const SettingsStore& store);
  // The slots and the folder as the store keeps them.
  MusicList List() const;
  // "Restore Default": the ten default tunes, all in the playlist. The folder
  // is left as it is; nothing is saved.
  void RestoreDefault(const QString& programFolder = ProgramFolder());
  // A file chosen for a slot: the slot takes it and joins the playlist, and the
  // dialog opens in its folder next time.
  void ChooseFile(int slot, const QString& path);

  static QString ProgramFolder();
};

}  // namespace ostak
