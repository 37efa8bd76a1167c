#include "shell/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

#include "shell/files/PlayerFiles.h"
#include "shell/files/ReadLimited.h"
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

// A link whose file lies outside the link's own folder: never read, and
// never written through (a write puts a file of our own in its place).
bool LeadsOutOfFolder(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return false;
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  const QString target = info.canonicalFilePath();
  const QString targetFolder =
      target.isEmpty()
          ? QFileInfo(QFileInfo(info.symLinkTarget()).absolutePath()).canonicalFilePath()
          : QFileInfo(target).absolutePath();
  return targetFolder != folder;
}

bool IsGameValue(const QString& key) {
  if (key.startsWith(QLatin1String(kMusicGroup) + u'/')) return true;
  for (const Setting id : AllSettings())
    if (key == QLatin1String(RuleOf(id).name)) return true;
  return false;
}

// Nothing but blank lines, comments and group headers.
bool HoldsOnlyLayout(const QByteArray& text) {
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') ||
        (line.startsWith('[') && line.endsWith(']')))
      continue;
    return false;
  }
  return true;
}

// The settings file as far as it can be read, and what was wrong with it.
struct StoreFile {
  enum Kind { Fine, Missing, Unreadable, Damaged, LinkOut } kind = Missing;
  ValueMap values;
  QString reason;    // Unreadable: the system's words
  QString encoding;  // "utf-16le", "utf-16be" for a file not in UTF-8
};

StoreFile ReadStoreFile(const QString& file) {
  StoreFile result;
  if (LeadsOutOfFolder(file)) {
    result.kind = StoreFile::LinkOut;
    return result;
  }
  const FileRead read = ReadLimited(QFile::encodeName(file).toStdString(), FileKind::Settings);
  switch (read.status) {
    case FileRead::Status::Ok: break;
    case FileRead::Status::Missing: return result;
    case FileRead::Status::NotAFile:
    case FileRead::Status::Unreadable:
      result.kind = StoreFile::Unreadable;
      result.reason = QString::fromStdString(read.Why());
      return result;
    case FileRead::Status::TooLarge: result.kind = StoreFile::Damaged; return result;
  }
  QByteArray bytes(read.bytes.data(), qsizetype(read.bytes.size()));
  // A desktop editor's "Unicode" is read as such; it is written back as UTF-8.
  if (const auto utf16 = Utf16EncodingOf(bytes)) {
    result.encoding = utf16->name;
    bytes = DecodeUtf16(bytes, *utf16).toUtf8();
  } else if (bytes.startsWith("\xEF\xBB\xBF")) {
    bytes.remove(0, 3);
  }
  const std::optional<ValueMap> values = ParseIni(bytes);
  if (!values) {
    result.kind = StoreFile::Unreadable;
    result.reason = QStringLiteral("no temporary copy of it could be made");
    return result;
  }
  // Zero bytes from a power cut, random bytes: no value of ours in it at all.
  const bool any = std::any_of(values->keyBegin(), values->keyEnd(), IsGameValue);
  if (!any && !HoldsOnlyLayout(bytes)) {
    result.kind = StoreFile::Damaged;
    return result;
  }
  result.kind = StoreFile::Fine;
  result.values = *values;
  return result;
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

QString FileNameKey(int slot) { return QStringLiteral("MusicCustomFileName%1").arg(slot); }
QString MarkKey(int slot) { return QStringLiteral("Music%1").arg(slot); }
const char* const kMusicFolderKey = "InitialDirMusic";

bool MarkChecked(const QString& text) {
  const auto value = ParseNumber(text, INT16_MIN, INT16_MAX);
  return value && *value == 1;
}

QString ValuePath(SettingKey key, const QString& name) {
  return key == SettingKey::Music ? QString::fromLatin1(kMusicGroup) + u'/' + name : name;
}

}  // namespace

// Where the toolkit's own settings would be, found without opening the file:
// asking the toolkit reads it, and a named pipe there would hold the program.
SettingsStore::SettingsStore()
    : SettingsStore(
          QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
              .filePath(QStringLiteral("%1/%2.conf")
                            .arg(QLatin1String(kOrganisation), QLatin1String(kApplication)))) {}

SettingsStore::SettingsStore(const QString& iniFile) : file_(iniFile) {
  RemoveLeftoverWrites(file_);
  StoreFile read = ReadStoreFile(file_);
  switch (read.kind) {
    case StoreFile::Fine: values_ = std::move(read.values); break;
    case StoreFile::Missing: break;
    case StoreFile::Unreadable: problem_ = {FileProblem::Unreadable, read.reason, {}}; break;
    case StoreFile::Damaged: problem_ = {FileProblem::Damaged, {}, KeepDamagedCopy(file_)}; break;
    case StoreFile::LinkOut: problem_ = {FileProblem::LinkReplaced, {}, {}}; break;
  }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::FileName() const { return file_; }

std::optional<QString> SettingsStore::StoredText(SettingKey key, const QString& name) const {
  const QVariant v = values_.value(ValuePath(key, name));
  if (!v.isValid()) return std::nullopt;
  // Only text counts; a number or list stored by another program reads as empty.
  if (v.typeId() != QMetaType::QString) return QString();
  return v.toString();
}

QString SettingsStore::ReadSettingString(SettingKey key, const QString& name) const {
  QString text = StoredText(key, name).value_or(QString());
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
  // A file that could not be read is never written over: the values live on
  // in memory until the program ends.
  if (problem_.kind == FileProblem::Unreadable) return;
  // A command that changes nothing (the start-up's own above all) writes nothing.
  if (pending_.isEmpty() && QFileInfo::exists(file_)) return;
  // What the file holds now, with this run's changes over it: a file deleted
  // behind the store's back comes back with those changes only.
  const StoreFile now = ReadStoreFile(file_);
  if (now.kind == StoreFile::Unreadable) {
    writeOk_ = false;
    return;
  }
  if (now.kind == StoreFile::Damaged) KeepDamagedCopy(file_);
  if (!now.encoding.isEmpty()) KeepCopy(file_, now.encoding.toLower());
  ValueMap merged = now.values;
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

std::optional<QString> SettingsStore::StoredText(Setting id) const {
  const SettingRule& rule = RuleOf(id);
  // Keys written by hand without quotes ("Key Left=Left, A") read as a list.
  if (rule.kind == SettingKind::Keys) {
    const QVariant v = values_.value(ValuePath(SettingKey::Main, rule.name));
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
  }
  return StoredText(SettingKey::Main, rule.name);
}

QString SettingsStore::ReadSetting(Setting id) const {
  return CheckSetting(id, StoredText(id)).text;
}

SettingsStore::LoadResult SettingsStore::LoadSettings(StoredSettings& s) const {
  LoadResult result;
  // Every value the table holds is checked by the one rule, those that the
  // game reads here and those read elsewhere ("Play Music") alike.
  for (const Setting id : AllSettings()) {
    const char* name = RuleOf(id).name;
    const std::optional<QString> stored = StoredText(id);
    if (!CheckSetting(id, stored).damaged) continue;
    result.damaged << QString::fromLatin1(name);
    if (!stored) result.missing << QString::fromLatin1(name);
  }
  for (const Setting id : LoadOrder()) AssignSetting(id, ReadSetting(id), s);
  for (const QString& name : ResetClashingControls(s))
    if (!result.damaged.contains(name)) result.damaged << name;
  return result;
}

void SettingsStore::SaveSettings(const StoredSettings& s) {
  for (const Setting id : SaveOrder()) Put(SettingKey::Main, RuleOf(id).name, SettingText(id, s));
  Flush();
}

QString SettingsStore::WriteRepairs(const QStringList& names, const StoredSettings& s) {
  if (names.isEmpty() && pending_.isEmpty()) return {};
  const QString copy = names.isEmpty() ? QString() : KeepDamagedCopy(file_);
  for (const Setting id : AllSettings()) {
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

  PutMusicList(DefaultMusicList(programFolder));
  Flush();
}

void SettingsStore::PutMusicList(const MusicList& list, const StoredSettings* withPlayMusic) {
  for (int n = 0; n < kMusicSlots; ++n) Put(SettingKey::Music, FileNameKey(n), list.files[n]);
  // Check marks are plain digits, without the number format's blank.
  for (int n = 0; n < kMusicSlots; ++n)
    Put(SettingKey::Music, MarkKey(n), list.inPlaylist[n] ? "1" : "0");
  if (withPlayMusic)
    Put(SettingKey::Main, RuleOf(Setting::PlayMusic).name,
        SettingText(Setting::PlayMusic, *withPlayMusic));
  Put(SettingKey::Music, kMusicFolderKey, list.folder);
}

bool SettingsStore::PlayMusic() const { return FlagFromText(ReadSetting(Setting::PlayMusic)); }

MusicList SettingsStore::ReadMusicList() const {
  MusicList list;
  for (int n = 0; n < kMusicSlots; ++n)
    list.files[n] = ReadSettingString(SettingKey::Music, FileNameKey(n));
  for (int n = 0; n < kMusicSlots; ++n)
    list.inPlaylist[n] = MarkChecked(ReadSettingString(SettingKey::Music, MarkKey(n)));
  list.folder = ReadSettingString(SettingKey::Music, kMusicFolderKey);
  return list;
}

void SettingsStore::SaveMusicBox(const MusicList& list, const StoredSettings& s) {
  PutMusicList(list, &s);
  Flush();
}

bool SettingsStore::HoldsPlayersValues() const {
  for (auto it = values_.keyBegin(); it != values_.keyEnd(); ++it) {
    if (!IsGameValue(*it)) continue;
    if (*it != QLatin1String(RuleOf(Setting::RunRegistry).name) &&
        *it != QLatin1String(RuleOf(Setting::VersionOfGame).name))
      return true;
  }
  return false;
}

bool SettingsStore::NeedsDefaults() const {
  const SettingRule& mark = RuleOf(Setting::RunRegistry);
  return !HoldsPlayersValues() && StoredText(SettingKey::Main, mark.name) != mark.defaultText;
}

std::optional<QString> SettingsStore::FillGaps(const QString& programFolder) {
  const auto mark = [](Setting id) { return QString::fromLatin1(RuleOf(id).name); };
  if (!StoredText(SettingKey::Main, mark(Setting::RunRegistry)))
    Put(SettingKey::Main, mark(Setting::RunRegistry), RuleOf(Setting::RunRegistry).defaultText);
  const std::optional<QString> version = StoredText(SettingKey::Main, mark(Setting::VersionOfGame));
  const bool otherVersion = version && *version != QLatin1String(kGameVersion);
  if (version != QString::fromLatin1(kGameVersion))
    Put(SettingKey::Main, mark(Setting::VersionOfGame), kGameVersion);
  // Another version may not have had every value: those it never held take
  // their defaults; those it held are checked like any other.
  if (otherVersion)
    for (const Setting id : AllSettings())
      if (!StoredText(SettingKey::Main, RuleOf(id).name))
        Put(SettingKey::Main, RuleOf(id).name, RuleOf(id).defaultText);
  const bool anyMusic = std::any_of(values_.keyBegin(), values_.keyEnd(), [](const QString& key) {
    return key.startsWith(QLatin1String(kMusicGroup) + u'/');
  });
  if (!anyMusic) PutMusicList(DefaultMusicList(programFolder));
  return otherVersion ? version : std::nullopt;
}

QString SettingsStore::DefaultMusicFolder(const QString& programFolder) {
  return programFolder + QStringLiteral("/music/");
}

MusicList SettingsStore::DefaultMusicList(const QString& programFolder) {
  MusicList list;
  const QStringList files = DefaultMusicFiles(programFolder);
  for (int n = 0; n < kMusicSlots; ++n) list.files[n] = files[n];
  list.inPlaylist.fill(true);
  list.folder = DefaultMusicFolder(programFolder);
  return list;
}

QStringList SettingsStore::DefaultMusicFiles(const QString& programFolder) {
  QStringList files;
  for (const char* name : kMusicNames) files << DefaultMusicFolder(programFolder) + name;
  return files;
}

}  // namespace ostak
