/*
 * Sends every save through the store and hands a failed write's file name to tell_; Save is
 * skipped while loading, but SaveMusicBox always writes.
 */
#include "shell/settings/SettingsSaver.h"

namespace ostak {

SettingsSaver::SettingsSaver(SettingsStore& store, Current current, Tell tell)
    : store_(store), current_(std::move(current)), tell_(std::move(tell)) {}

void SettingsSaver::Save() {
  if (loading_) return;
  store_.SaveSettings(current_());
  Check();
}

void SettingsSaver::SaveMusicBox(const MusicList& list) {
  store_.SaveMusicBox(list, current_());
  Check();
}

void SettingsSaver::Check() {
  // Without a tell_ callback a failure goes unreported.
  if (!store_.LastWriteOk() && tell_) tell_(store_.FileName());
}

}  // namespace ostak
