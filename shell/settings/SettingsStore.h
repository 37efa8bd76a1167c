#pragma once
// The settings store: every value is text in the user's settings file, one
// group for the game and the group "Music" for the music list.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "Settings.h"

class QSettings;

namespace ostak {

inline constexpr const char* kOrganisation = "Orvane Group";
inline constexpr const char* kApplication = "Orvane Stakkal Pro";
inline constexpr const char* kGameVersion = "1.004";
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

  // Reads the game settings in their fixed order. A number value holding text
  // that is no number stops the reading there: the values before it are set,
  // the later ones keep their old contents, and the result is false.
  bool LoadSettings(SettingGlobals& s, GameGlobals& g) const;
  void SaveSettings(const SettingGlobals& s, const GameGlobals& g);
  // Every setting back to its default, written whole, the music list included.
  void SaveInRegistry(SettingGlobals& s, GameGlobals& g, const QString& programFolder);
  // First start, or a store written by another version.
  bool NeedsDefaults() const;

  // Default music files of slots 0..9, below the program folder.
  static QStringList DefaultMusicFiles(const QString& programFolder);
  static QString DefaultMusicFolder(const QString& programFolder);

  // Sees every value as it is written (tests check the order).
  using WriteObserver = std::function<void(SettingKey, const QString&, const QString&)>;
  void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

  QString FileName() const;

 private:
  void Put(SettingKey key, const QString& name, const QString& text);
  void Flush();

  std::unique_ptr<QSettings> qs_;
  WriteObserver observer_;
  bool changed_ = false;  // a value differs from the file's since the last flush
};

}  // namespace ostak
