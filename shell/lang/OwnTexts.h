#pragma once
// The program's own messages, which the 70-line language files have no line
// for (and players' own files keep that format): one table in all nine
// interface languages.
#include <QString>
#include <optional>

#include "shell/lang/Languages.h"

namespace ostak {

enum class OwnText {
  SettingsRepaired,        // %1 the values, %2 the copy of the old file
  SettingMissing,          // %1 a value's name: it was not in the file
  SettingsVersionMark,     // the name of the file's first-start and version marks
  SettingsNotSaved,        // %1 the settings file
  SettingsUnreadable,      // %1 the settings file, %2 why
  SettingsFileDamaged,     // %1 the settings file, %2 the copy of the old file
  SettingsLinkReplaced,    // %1 the settings file
  ScoresRepaired,          // %1 the score file, %2 the copy of the old file
  ScoresLinkReplaced,      // %1 the score file
  ScoresNotSaved,          // %1 the score file, %2 why
  ScoresUnreadable,        // %1 the score file, %2 why
  LanguageFileUnreadable,  // %1 the language file, %2 why
  LanguageFileTooShort,    // %1 the language file, %2 its lines, %3 the lines wanted
  LanguageFileTooLarge,    // %1 the language file, %2 the limit in KiB
  LanguageFileBadCharset,  // %1 the language file, %2 the character set's line
  // The Controls dialog and its menu item.
  ControlsMenu,   // the Options menu's item
  ControlsTitle,  // the dialog's title
  ControlsHint,   // what to do
  ControlsMoveLeft,
  ControlsMoveRight,
  ControlsTurn,
  ControlsMoveDown,
  ControlsDrop,
  ControlsPause,
  ControlsGamePad,      // the heading of the pad's buttons
  ControlsPadButton,    // %1 the button's number
  ControlsPressKey,     // %1 the action
  ControlsPressButton,  // %1 the action
  ControlsKeyTaken,     // %1 the key, %2 the action that has it
  ControlsButtonTaken,  // %1 the button's number, %2 the action that has it
  ControlsMenuKey,      // %1 the key
  ControlsKeyUnusable,  // %1 the key
  ControlsLastKey,      // %1 the action
  ControlsNoPad,
  ControlsRestore,
  ControlsRemoveKey,
};

// The text in the language; English when there is none.
QString OwnTextOf(OwnText text, std::optional<Language> language);

}  // namespace ostak
