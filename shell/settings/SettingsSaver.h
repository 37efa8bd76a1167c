#pragma once
// The one way a change the player makes reaches the settings file: the
// values are written, the write is checked, and one that did not reach the
// disk is told to the player, the same way for every option command and for
// the Music Box. The values stay in memory and go with the next write.
#include <QString>
#include <functional>
#include <type_traits>

#include "shell/settings/SettingsStore.h"
#include "shell/settings/StoredSettings.h"

namespace ostak {

class SettingsSaver {
 public:
  // The settings as they stand now.
  using Current = std::function<StoredSettings()>;
  // A write that failed: the file it was for.
  using Tell = std::function<void(const QString& file)>;

  SettingsSaver(SettingsStore& store, Current current, Tell tell);

  // Makes the change, then saves. Every option command goes through here; a
  // change that returns false (a dialog cancelled) changed nothing: no write.
  template <typename Change>
  void Apply(Change&& change) {
    if constexpr (std::is_void_v<std::invoke_result_t<Change>>) {
      change();
      Save();
    } else if (change()) {
      Save();
    }
  }
  // The game's group written whole; nothing while a load applies what the
  // file holds (its own commands change nothing stored).
  void Save();
  // The Music Box's OK: its list and "Play Music", in one write.
  void SaveMusicBox(const MusicList& list);
  void SetLoading(bool loading) { loading_ = loading; }

  const SettingsStore& store() const { return store_; }

 private:
  void Check();

  SettingsStore& store_;
  Current current_;
  Tell tell_;
  bool loading_ = false;
};

}  // namespace ostak
