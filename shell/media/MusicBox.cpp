/*
 * Implements MusicBox's ten-slot playlist. SlotChecked and SlotPath check the slot number and
 * answer unchecked and empty outside 0 to kMusicSlots - 1. LoadFromStore and List convert to and
 * from the store's MusicList. RestoreDefault and ChooseFile edit the slots in memory only.
 */
#include "shell/media/MusicBox.h"

#include <QFileInfo>

#include "shell/files/ProgramFolders.h"

namespace ostak {

namespace {

// Keeps lookups from indexing outside trackSlots, whatever number the music module passes.
bool ValidSlot(int slot) { return slot >= 0 && slot < kMusicSlots; }

}  // namespace

bool MusicBox::SlotChecked(int slot) const { return ValidSlot(slot) && trackSlots[slot].checked; }

QString MusicBox::SlotPath(int slot) const {
  return ValidSlot(slot) ? trackSlots[slot].path : QString();
}

void MusicBox::LoadFromStore(const SettingsStore& store) {
  const MusicList list = store.ReadMusicList();
  for (int n = 0; n < kMusicSlots; ++n) trackSlots[n] = {list.files[n], list.inPlaylist[n]};
  musicFolder = list.folder;
}

MusicList MusicBox::List() const {
  MusicList list;
  for (int n = 0; n < kMusicSlots; ++n) {
    list.files[n] = trackSlots[n].path;
    list.inPlaylist[n] = trackSlots[n].checked;
  }
  list.folder = musicFolder;
  return list;
}

void MusicBox::RestoreDefault(const QString& programFolder) {
  const MusicList defaults = SettingsStore::DefaultMusicList(programFolder);
  for (int n = 0; n < kMusicSlots; ++n) trackSlots[n] = {defaults.files[n], true};
}

void MusicBox::ChooseFile(int slot, const QString& path) {
  // An invalid slot or an empty path changes nothing.
  if (!ValidSlot(slot) || path.isEmpty()) return;
  trackSlots[slot] = {path, true};
  const QString folder = QFileInfo(path).path();
  // The separator is added only when missing: "/a.mid" gives "/" and "/music/a.mid" gives
  // "/music/".
  musicFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString MusicBox::ProgramFolder() { return ProgramDataFolder(); }

}  // namespace ostak
