#pragma once
// Every value of the game's settings group, written down once: its name in
// the file, its kind, its default and what it may hold. Loading, saving and
// the reset to defaults all walk this table.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>

#include "shell/settings/StoredSettings.h"

namespace ostak {

// The version of the game; a store written by another keeps its good values
// and is marked with this one.
inline constexpr const char* kGameVersion = "1.004";

enum class Setting {
  StartingLevel,
  FillLines,
  PlaySounds,
  PlayMusic,
  Language,
  Skin,
  RotateFigure,
  BackgroundColor,
  QuadrelType,
  ScreenMode,
  Hint,
  DisLines,
  GameControl,
  KeyLeft,
  KeyRight,
  KeyTurn,
  KeyDown,
  KeyDrop,
  KeyPause,
  PadDrop,
  PadTurn,
  WindowSize,
  RunRegistry,
  VersionOfGame,
};

enum class SettingKind {
  Number,  // decimal text with the leading blank: " 3"
  Flag,    // "true" or "false"; only the exact "true" is on
  Choice,  // one of a few texts ("left", "right"); empty means none chosen
  Mark,    // the one text it may hold is its default ("no")
  Text,    // any text
  Keys,    // one or two keys in portable text, ", " between; empty means the default
  Button,  // a pad button 1..32 as a number; empty means the default
};

struct SettingRule {
  Setting id;
  const char* name;  // the value's name in the settings file
  SettingKind kind;
  const char* defaultText;  // the default as the file holds it
  int64_t min = 0;          // Number: the values that the game can use
  int64_t max = 0;
};

const SettingRule& RuleOf(Setting id);

// Every value of the table, in its order; the orders in which the values are
// read, saved, and reset to defaults.
std::span<const Setting> AllSettings();
std::span<const Setting> LoadOrder();
std::span<const Setting> SaveOrder();
std::span<const Setting> ResetOrder();

// A stored text checked against its value's rules: the text to use, and
// whether the stored one was damaged (so the default, or off, stands instead).
// A missing value is empty and no damage; a value that is there but begins
// with a zero byte, or holds only blanks, is damaged; so is an empty number,
// flag or mark, which the game never writes.
struct CheckedSetting {
  QString text;
  bool damaged = false;
};
CheckedSetting CheckSetting(Setting id, const std::optional<QString>& stored);

// The value of the settings in the file's text form, and the text put back
// into the settings. A setting without a field (the first-start marks) gives
// its default and takes nothing.
QString SettingText(Setting id, const StoredSettings& s);
void AssignSetting(Setting id, const QString& text, StoredSettings& s);

// After a load: the controls that take a key or a pad button already taken by
// another go back to their defaults (Controls::ResetClashes). Returns the
// names of their values, which count as damaged.
QStringList ResetClashingControls(StoredSettings& s);

}  // namespace ostak
