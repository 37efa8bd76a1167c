#pragma once
// The settings store: every value is text in the user's settings file, one
// group for the game and the group "Music" for the music list. The file is
// read once and written whole at each change, never cut off.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "shell/settings/SettingsTable.h"
#include "shell/settings/StoredSettings.h"

namespace ostak {

inline constexpr const char* kOrganisation = "Orvane Group";
inline constexpr const char* kApplication = "Orvane Stakkal Pro";
inline constexpr int kMusicSlots = 10;

enum class SettingKey { Main, Music };

// The group "Music": ten slots of a tune's file and its in-playlist mark, and
// the folder the Music Box's file dialog opens in, with a trailing separator.
struct MusicList {
  std::array<QString, kMusicSlots> files;
  std::array<bool, kMusicSlots> inPlaylist{};
  QString folder;
};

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
  // The value as the file holds it, zero bytes and all; nothing when missing
  // (a value that is not text is there, and empty).
  std::optional<QString> StoredText(SettingKey key, const QString& name) const;
  // Writes one value and flushes the file. Failures (read-only folder) are not reported.
  void WriteSettingString(SettingKey key, const QString& name, const QString& text);

  // What a load found: the names of the values that were damaged, and of
  // those among them that were missing from the file.
  struct LoadResult {
    QStringList damaged;
    QStringList missing;
    bool Ok() const { return damaged.isEmpty(); }
  };
  // Reads the game settings in their fixed order, and checks every value of
  // the table. A damaged value (a number that is no number or out of its
  // range, a flag that is neither "true" nor "false", an unknown choice, a
  // first-start mark other than its own text, a value of blanks or one that
  // begins with a zero byte) takes its own default, or off for a flag, and
  // the reading goes on: one bad value never costs the others.
  LoadResult LoadSettings(StoredSettings& s) const;
  void SaveSettings(const StoredSettings& s);
  // Writes the given values (the repairs of a load), after keeping a copy of
  // the file as it was beside it, with whatever FillGaps put in. Returns the
  // copy's path.
  QString WriteRepairs(const QStringList& names, const StoredSettings& s);
  // One value read and checked: the stored text, or what stands in for it.
  QString ReadSetting(Setting id) const;
  // Every setting back to its default, written whole, the music list included.
  void SaveInRegistry(StoredSettings& s, const QString& programFolder);
  // First start: no value of the player's in the file, and no "Run Registry"
  // mark. A file with the player's values keeps them whatever its marks say.
  bool NeedsDefaults() const;
  // A file that holds the player's values but lacks a first-start mark, or
  // was written by another version, or holds no music list: the missing
  // marks, the version, the default music list and, after another version,
  // the defaults of the values it never held, in memory until the next write.
  // Returns the version the file was written by when it was another.
  std::optional<QString> FillGaps(const QString& programFolder);

  // What was wrong with the file as a whole when the store was made.
  struct FileProblem {
    enum Kind {
      None,
      Unreadable,    // there, but not readable or no regular file: kept, never written
      Damaged,       // no settings in it, or far too large: copied, then the defaults
      LinkReplaced,  // a link out of its folder: not read; a file of its own replaces it
    } kind = None;
    QString reason;  // Unreadable: the system's words
    QString copy;    // Damaged: the copy of the file as it was
  };
  const FileProblem& Problem() const { return problem_; }

  // "Play Music" as the Music Box reads it: checked like every value, so a
  // damaged one is off until the load repairs it.
  bool PlayMusic() const;
  // The music list as stored: a mark is in the playlist when it is the
  // number 1 ("1", " 1"); anything else, text that is no number included, is not.
  MusicList ReadMusicList() const;
  // The Music Box's OK: the ten files, the ten marks ("1", "0"), "Play Music"
  // and the folder, in that order, in one write.
  void SaveMusicBox(const MusicList& list, const StoredSettings& s);

  // The ten default tunes below the program folder, all in the playlist, and
  // their folder.
  static MusicList DefaultMusicList(const QString& programFolder);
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
  std::optional<QString> StoredText(Setting id) const;
  void Put(SettingKey key, const QString& name, const QString& text);
  void Flush();
  bool HoldsPlayersValues() const;
  void PutMusicList(const MusicList& list, const StoredSettings* withPlayMusic = nullptr);

  QString file_;
  FileProblem problem_;
  QMap<QString, QVariant> values_;   // as the file holds them, with this run's changes
  QMap<QString, QVariant> pending_;  // changes not yet written
  WriteObserver observer_;
  bool writeOk_ = true;
};

}  // namespace ostak
