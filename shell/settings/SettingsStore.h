#pragma once
// The settings store: every value is text in the user's settings file, one
// group for the game and the group "Music" for the music list. The file is
// read once and written whole at each change, never cut off.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "shell/settings/SettingsTable.h"
#include "shell/settings/StoredSettings.h"

namespace ostak {

inline constexpr const char* kOrganisation = "Orvane Group";
inline constexpr const char* kApplication = "Orvane Stakkal Pro";
inline constexpr int kMusicSlots = 10;
inline constexpr uint32_t kDefaultBackColor = 16744576;  // red 128, green 128, blue 255

enum class SettingKey { Main, Music };

// Whole settings read by LoadSettings and written by SaveSettings.
class SettingsStore {
 public:
  // The user's own store.
  SettingsStore();
  // A store in the given file (tests and tools).
  explicit SettingsStore(const QString& iniFile);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Missing values, and values that are not text, read as "".
  QString ReadSettingString(SettingKey key, const QString& name) const;
  // Writes one value and flushes the file. Failures (read-only folder) are not reported.
  void WriteSettingString(SettingKey key, const QString& name, const QString& text);

  // What a load found: the names of the values that were damaged.
  struct LoadResult {
    QStringList damaged;
    bool Ok() const { return damaged.isEmpty(); }
  };
  // Reads the game settings in their fixed order. A damaged value (a number
  // that is no number or out of its range, a flag that is neither "true" nor
  // "false", an unknown choice) takes its own default, or off for a flag, and
  // the reading goes on: one bad value never costs the others.
  LoadResult LoadSettings(StoredSettings& s) const;
  void SaveSettings(const StoredSettings& s);
  // Writes the given values only (the repairs of a load), after keeping a
  // copy of the file as it was beside it. Returns that copy's path.
  QString WriteRepairs(const QStringList& names, const StoredSettings& s);
  // One value read and checked: the stored text, or what stands in for it.
  QString ReadSetting(Setting id) const;
  // Every setting back to its default, written whole, the music list included.
  void SaveInRegistry(StoredSettings& s, const QString& programFolder);
  // First start, or a store written by another version.
  bool NeedsDefaults() const;

  // Default music files of slots 0..9, below the program folder.
  static QStringList DefaultMusicFiles(const QString& programFolder);
  static QString DefaultMusicFolder(const QString& programFolder);

  // Sees every value as it is written (tests check the order).
  using WriteObserver = std::function<void(SettingKey, const QString&, const QString&)>;
  void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

  QString FileName() const;
  // False when the last write did not reach the disk.
  bool LastWriteOk() const { return writeOk_; }

 private:
  // A game value's text as stored, before it is checked.
  QString StoredText(Setting id) const;
  void Put(SettingKey key, const QString& name, const QString& text);
  void Flush();

  QString file_;
  QMap<QString, QVariant> values_;   // as the file holds them, with this run's changes
  QMap<QString, QVariant> pending_;  // changes not yet written
  WriteObserver observer_;
  bool writeOk_ = true;
};

}  // namespace ostak
