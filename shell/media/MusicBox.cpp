#include "MusicBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ostak {

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kMusicSlots; }

QString FileNameKey(int slot) { return QStringLiteral("MusicCustomFileName%1").arg(slot); }
QString MarkKey(int slot) { return QStringLiteral("Music%1").arg(slot); }

// Numbers in the store are decimal text, blanks around them ignored.
bool MarkChecked(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value == 1;
}

QString WithSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

bool MusicBox::SlotChecked(int slot) const { return ValidSlot(slot) && trackSlots[slot].checked; }

QString MusicBox::SlotPath(int slot) const { return ValidSlot(slot) ? trackSlots[slot].path : QString(); }

void MusicBox::LoadFromStore(const SettingsAccess& store) {
  for (int n = 0; n < kMusicSlots; ++n) trackSlots[n].path = store.ReadSettingString(SettingsAccess::kMusicKey, FileNameKey(n));
  for (int n = 0; n < kMusicSlots; ++n)
    trackSlots[n].checked = MarkChecked(store.ReadSettingString(SettingsAccess::kMusicKey, MarkKey(n)));
  musicFolder = store.ReadSettingString(SettingsAccess::kMusicKey, QStringLiteral("InitialDirMusic"));
  musicOn = store.ReadSettingString(SettingsAccess::kMainKey, QStringLiteral("Play Music"));
}

void MusicBox::SaveToStore(SettingsAccess& store) const {
  for (int n = 0; n < kMusicSlots; ++n) store.WriteSettingString(SettingsAccess::kMusicKey, FileNameKey(n), trackSlots[n].path);
  for (int n = 0; n < kMusicSlots; ++n)
    store.WriteSettingString(SettingsAccess::kMusicKey, MarkKey(n), trackSlots[n].checked ? QStringLiteral("1") : QStringLiteral("0"));
  store.WriteSettingString(SettingsAccess::kMainKey, QStringLiteral("Play Music"), musicOn);
  store.WriteSettingString(SettingsAccess::kMusicKey, QStringLiteral("InitialDirMusic"), musicFolder);
}

void MusicBox::RestoreDefault(const QString& programFolder) {
  for (int n = 0; n < kMusicSlots; ++n) trackSlots[n] = {DefaultTrackPath(n, programFolder), true};
  musicOn = QStringLiteral("true");
}

void MusicBox::ChooseFile(int slot, const QString& path) {
  if (!ValidSlot(slot) || path.isEmpty()) return;
  trackSlots[slot] = {path, true};
  musicFolder = WithSeparator(QFileInfo(path).path());
}

QString MusicBox::ProgramFolder() { return QCoreApplication::applicationDirPath(); }

const std::array<const char*, kMusicSlots>& MusicBox::DefaultTrackFiles() {
  static const std::array<const char*, kMusicSlots> files = {
      "aquarell.mid", "arioso.mid",   "butrfly.mid",  "corsair.mid", "dance.mid",
      "dialogue.mid", "january.mid", "jstvalse.mid", "moroka.mid",  "serenade.mid"};
  return files;
}

QString MusicBox::DefaultTrackPath(int slot, const QString& programFolder) {
  if (!ValidSlot(slot)) return QString();
  return QDir(programFolder).filePath(QStringLiteral("music/") + QLatin1String(DefaultTrackFiles()[slot]));
}

void MusicBox::WriteDefaults(SettingsAccess& store, const QString& programFolder) {
  for (int n = 0; n < kMusicSlots; ++n)
    store.WriteSettingString(SettingsAccess::kMusicKey, FileNameKey(n), DefaultTrackPath(n, programFolder));
  for (int n = 0; n < kMusicSlots; ++n) store.WriteSettingString(SettingsAccess::kMusicKey, MarkKey(n), QStringLiteral("1"));
  store.WriteSettingString(SettingsAccess::kMusicKey, QStringLiteral("InitialDirMusic"),
                           WithSeparator(QDir(programFolder).filePath(QStringLiteral("music"))));
}

}  // namespace ostak
