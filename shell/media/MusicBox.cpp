#include "shell/media/MusicBox.h"

#include <QFileInfo>

#include "shell/files/ProgramFolders.h"
#include "shell/settings/SettingText.h"

namespace ostak {

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kMusicSlots; }

QString FileNameKey(int slot) { return QStringLiteral("MusicCustomFileName%1").arg(slot); }
QString MarkKey(int slot) { return QStringLiteral("Music%1").arg(slot); }

// A mark is a number in the store: 1 is in the playlist; anything else, text
// that is no number included, is not.
bool MarkChecked(const QString& text) {
  const auto value = ParseNumber(text, INT16_MIN, INT16_MAX);
  return value && *value == 1;
}

}  // namespace

bool MusicBox::SlotChecked(int slot) const { return ValidSlot(slot) && trackSlots[slot].checked; }

QString MusicBox::SlotPath(int slot) const {
  return ValidSlot(slot) ? trackSlots[slot].path : QString();
}

void MusicBox::LoadFromStore(const SettingsStore& store) {
  for (int n = 0; n < kMusicSlots; ++n)
    trackSlots[n].path = store.ReadSettingString(SettingKey::Music, FileNameKey(n));
  for (int n = 0; n < kMusicSlots; ++n)
    trackSlots[n].checked = MarkChecked(store.ReadSettingString(SettingKey::Music, MarkKey(n)));
  musicFolder = store.ReadSettingString(SettingKey::Music, QStringLiteral("InitialDirMusic"));
  // Checked like every value: a damaged one reads as off until the load repairs it.
  musicOn = store.ReadSetting(Setting::PlayMusic);
}

void MusicBox::SaveToStore(SettingsStore& store) const {
  for (int n = 0; n < kMusicSlots; ++n)
    store.WriteSettingString(SettingKey::Music, FileNameKey(n), trackSlots[n].path);
  for (int n = 0; n < kMusicSlots; ++n)
    store.WriteSettingString(SettingKey::Music, MarkKey(n),
                             trackSlots[n].checked ? QStringLiteral("1") : QStringLiteral("0"));
  store.WriteSettingString(SettingKey::Main, QStringLiteral("Play Music"), musicOn);
  store.WriteSettingString(SettingKey::Music, QStringLiteral("InitialDirMusic"), musicFolder);
}

void MusicBox::RestoreDefault(const QString& programFolder) {
  const QStringList files = SettingsStore::DefaultMusicFiles(programFolder);
  for (int n = 0; n < kMusicSlots; ++n) trackSlots[n] = {files.value(n), true};
  musicOn = TextOfFlag(true);
}

void MusicBox::ChooseFile(int slot, const QString& path) {
  if (!ValidSlot(slot) || path.isEmpty()) return;
  trackSlots[slot] = {path, true};
  const QString folder = QFileInfo(path).path();
  musicFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString MusicBox::ProgramFolder() { return ProgramDataFolder(); }

}  // namespace ostak
