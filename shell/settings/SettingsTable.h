#pragma once
// Every value of the game's settings group, written down once: its name in
// the file, its kind, its default, what it may hold, where it lives among the
// settings and its place in the load, the save and the reset to defaults.
// Loading, saving and the reset all walk this table.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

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
  Count,  // not a setting: how many there are
};
inline constexpr std::size_t kSettingCount = static_cast<std::size_t>(Setting::Count);

enum class SettingKind {
  Number,  // decimal text with the leading blank: " 3"
  Flag,    // "true" or "false"; only the exact "true" is on
  Choice,  // one of a few texts ("left", "right"); empty means none chosen
  Mark,    // the one text it may hold is its default ("no")
  Text,    // any text
  Keys,    // one or two keys in portable text, ", " between; empty means the default
  Button,  // a pad button 1..32 as a number; empty means the default
};

// Where a value lives among the settings: the member itself, or a control by
// its action; nothing for the first-start marks, which live in the file only.
struct KeysField {
  Controls* controls;
  Action action;
};
struct ButtonField {
  Controls* controls;
  PadAction action;
};
using SettingField = std::variant<std::monostate, std::string*, bool*, Turning*, int16_t*, int*,
                                  uint32_t*, KeysField, ButtonField>;

// Which of the two walks over the table read or write a value. Every value
// is reset to its default.
enum SettingWalks : unsigned { kInReset = 0, kInSave = 1, kInLoadAndSave = 3 };

struct SettingRule {
  Setting id;
  const char* name;  // the value's name in the settings file
  SettingKind kind;
  const char* defaultText;  // the default as the file holds it
  SettingField (*field)(StoredSettings&);
  SettingWalks walks;
  int resetPlace;   // 1..: its place in the reset to defaults
  int64_t min = 0;  // Number, Button: the values that the game can use
  int64_t max = 0;
};

// The row of a setting (never Setting::Count).
const SettingRule& RuleOf(Setting id);

// Every value of the table, in its order; the orders in which the values are
// read and saved (the table's), and reset to defaults (by resetPlace).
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
// its default and takes nothing. The settings as made (StoredSettings{}) give
// every default of the table.
QString SettingText(Setting id, const StoredSettings& s);
void AssignSetting(Setting id, const QString& text, StoredSettings& s);

// After a load: the controls that take a key or a pad button already taken by
// another go back to their defaults (Controls::ResetClashes). Returns the
// names of their values, which count as damaged.
QStringList ResetClashingControls(StoredSettings& s);

}  // namespace ostak
