#include "shell/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>
#include <unistd.h>

#include "shell/files/PlayerFiles.h"
#include "shell/settings/SettingText.h"

namespace ostak {
namespace {

const char* const kMusicGroup = "Music";
const char* const kMusicNames[kMusicSlots] = {
    "aquarell.mid", "arioso.mid",  "butrfly.mid",  "corsair.mid", "dance.mid",
    "dialogue.mid", "january.mid", "jstvalse.mid", "moroka.mid",  "serenade.mid"};

using ValueMap = QMap<QString, QVariant>;

// The settings reader keeps what it last read or wrote of a file in memory,
// and trusts it while the file's size and time look the same: a file
// replaced within the same millisecond would read stale. So the text is
// always parsed from a copy under a name never used before.
std::optional<ValueMap> ParseIni(const QByteArray& bytes) {
  QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("ostakpro-settings-XXXXXX.ini")));
  if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) return std::nullopt;
  copy.close();
  ValueMap values;
  QSettings in(copy.fileName(), QSettings::IniFormat);
  for (const QString& key : in.allKeys()) values.insert(key, in.value(key));
  return values;
}

ValueMap ReadIni(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  return ParseIni(in.readAll()).value_or(ValueMap());
}

// The whole file written beside the old one, read back, and renamed over
// it: a full disk cuts the settings writer's file without saying so, and a
// cut file must never take the old one's place.
bool WriteIniWhole(const QString& file, const ValueMap& values) {
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
  QTemporaryFile scratch(file + QStringLiteral(".XXXXXX"));
  if (!scratch.open()) return false;
  const QString scratchName = scratch.fileName();
  scratch.close();
  {
    QSettings out(scratchName, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) out.setValue(it.key(), it.value());
    out.sync();
    if (out.status() != QSettings::NoError) return false;
  }
  // Read back: a cut file must not pass.
  QFile written(scratchName);
  if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0) return false;
  const QByteArray bytes = written.readAll();
  written.close();
  if (ParseIni(bytes) != values) return false;
  if (::rename(QFile::encodeName(scratchName).constData(), QFile::encodeName(file).constData()) !=
      0)
    return false;
  scratch.setAutoRemove(false);
  return true;
}

QString ValuePath(SettingKey key, const QString& name) {
  return key == SettingKey::Music ? QString::fromLatin1(kMusicGroup) + u'/' + name : name;
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(QSettings(kOrganisation, kApplication).fileName()) {}

SettingsStore::SettingsStore(const QString& iniFile) : file_(iniFile) {
  RemoveLeftoverWrites(file_);
  values_ = ReadIni(file_);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::FileName() const { return file_; }

QString SettingsStore::ReadSettingString(SettingKey key, const QString& name) const {
  const QVariant v = values_.value(ValuePath(key, name));
  // Only text counts; a number or list stored by another program reads as empty.
  if (!v.isValid() || v.typeId() != QMetaType::QString) return {};
  QString text = v.toString();
  const qsizetype nul = text.indexOf(QChar(0));
  if (nul >= 0) text.truncate(nul);
  return text;
}

void SettingsStore::Put(SettingKey key, const QString& name, const QString& text) {
  const QString path = ValuePath(key, name);
  const QVariant old = values_.value(path);
  // A file deleted behind the store's back is written again.
  if (!old.isValid() || old.typeId() != QMetaType::QString || old.toString() != text ||
      !QFileInfo::exists(file_)) {
    values_.insert(path, text);
    pending_.insert(path, text);
  }
  if (observer_) observer_(key, name, text);
}

void SettingsStore::Flush() {
  // A command that changes nothing (the start-up's own above all) writes nothing.
  if (pending_.isEmpty() && QFileInfo::exists(file_)) return;
  // What the file holds now, with this run's changes over it: a file deleted
  // behind the store's back comes back with those changes only.
  ValueMap merged = ReadIni(file_);
  for (auto it = pending_.begin(); it != pending_.end(); ++it) merged.insert(it.key(), it.value());
  writeOk_ = WriteIniWhole(file_, merged);
  // After a failure the values stay in memory and pending for the next write.
  if (writeOk_) {
    values_ = merged;
    pending_.clear();
  }
}

void SettingsStore::WriteSettingString(SettingKey key, const QString& name, const QString& text) {
  Put(key, name, text);
  Flush();
}

QString SettingsStore::StoredText(Setting id) const {
  const SettingRule& rule = RuleOf(id);
  // Keys written by hand without quotes ("Key Left=Left, A") read as a list.
  if (rule.kind == SettingKind::Keys) {
    const QVariant v = values_.value(ValuePath(SettingKey::Main, rule.name));
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
  }
  return ReadSettingString(SettingKey::Main, rule.name);
}

QString SettingsStore::ReadSetting(Setting id) const {
  return CheckSetting(id, StoredText(id)).text;
}

SettingsStore::LoadResult SettingsStore::LoadSettings(StoredSettings& s) const {
  LoadResult result;
  for (const Setting id : LoadOrder()) {
    const CheckedSetting value = CheckSetting(id, StoredText(id));
    AssignSetting(id, value.text, s);
    if (value.damaged) result.damaged << QString::fromLatin1(RuleOf(id).name);
  }
  for (const QString& name : ResetClashingControls(s))
    if (!result.damaged.contains(name)) result.damaged << name;
  return result;
}

void SettingsStore::SaveSettings(const StoredSettings& s) {
  for (const Setting id : SaveOrder()) Put(SettingKey::Main, RuleOf(id).name, SettingText(id, s));
  Flush();
}

QString SettingsStore::WriteRepairs(const QStringList& names, const StoredSettings& s) {
  if (names.isEmpty()) return {};
  const QString copy = KeepDamagedCopy(file_);
  for (const Setting id : LoadOrder()) {
    const char* name = RuleOf(id).name;
    if (names.contains(QLatin1String(name))) Put(SettingKey::Main, name, SettingText(id, s));
  }
  Flush();
  return copy;
}

void SettingsStore::SaveInRegistry(StoredSettings& s, const QString& programFolder) {
  for (const Setting id : ResetOrder()) {
    const QString text = QString::fromLatin1(RuleOf(id).defaultText);
    AssignSetting(id, text, s);
    Put(SettingKey::Main, RuleOf(id).name, text);
  }

  const QStringList files = DefaultMusicFiles(programFolder);
  for (int i = 0; i < kMusicSlots; ++i)
    Put(SettingKey::Music, QStringLiteral("MusicCustomFileName%1").arg(i), files[i]);
  // Check marks are plain digits, without the number format's blank.
  for (int i = 0; i < kMusicSlots; ++i)
    Put(SettingKey::Music, QStringLiteral("Music%1").arg(i), "1");
  Put(SettingKey::Music, "InitialDirMusic", DefaultMusicFolder(programFolder));
  Flush();
}

bool SettingsStore::NeedsDefaults() const {
  return ReadSetting(Setting::RunRegistry) !=
             QLatin1String(RuleOf(Setting::RunRegistry).defaultText) ||
         ReadSetting(Setting::VersionOfGame) != QLatin1String(kGameVersion);
}

QString SettingsStore::DefaultMusicFolder(const QString& programFolder) {
  return programFolder + QStringLiteral("/music/");
}

QStringList SettingsStore::DefaultMusicFiles(const QString& programFolder) {
  QStringList files;
  for (const char* name : kMusicNames) files << DefaultMusicFolder(programFolder) + name;
  return files;
}

}  // namespace ostak
