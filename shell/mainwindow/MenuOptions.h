#pragma once
// The on/off and choice items of the Options menu: one row an item, naming the
// command it runs, the stored setting it shows, the menu that holds it, its
// object name, the value it chooses and the text id of its caption.
// MainMenus builds the items from the rows (English captions from the
// language targets or the own texts), MainCommands ties each to its command
// through the one settings saver, and the check marks are set from the rows
// at load, after every change and after a language change.
//
// A new on/off option is a settings row, an option row (OptionCommand::Flag
// for a value of the window's settings), a text row and the code that uses it.
#include <QString>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "shell/lang/OwnTexts.h"
#include "shell/settings/SettingsTable.h"

namespace ostak {

// What choosing the item does. Flag turns an on/off value of the window's
// settings over and redraws the window; the others have their own command.
enum class OptionCommand {
  Control,
  StartLevel,
  Skin,
  Rotate,
  Music,
  Sound,
  Hint,
  DisLines,
  FullScreen,
  WindowSize,
  FillLines,
  Flag,
};

struct OptionItem {
  OptionCommand command;
  Setting setting;   // the stored value the item shows
  const char* menu;  // the menu that holds it: "mnuOptions" or a submenu of it
  const char* item;  // the item's object name
  int value;         // the value it chooses (the check mark shows it); on/off items 1
  // The caption's text id: a language line (the Start Level items share line 7
  // and add " &0"...), an own text, or neither (a window size: the per cent,
  // each by a digit of its own: "&100 %", "1&50 %", "&200 %").
  int line = 0;
  std::optional<OwnText> ownText = std::nullopt;
};

// In menu order; the items of one menu stand together.
std::span<const OptionItem> OptionItems();
// The index of the row of an item's object name, if it is one.
std::optional<std::size_t> OptionItemIndex(std::string_view item);

// The designed (English) caption of a row: from the language targets or the own texts.
QString DesignedOptionCaption(const OptionItem& row);

// The value the stored settings hold for the row's setting, as the rows'
// values count it (on 1, off 0; a number; a direction by its Turning).
int OptionValue(const OptionItem& row, const StoredSettings& settings);

}  // namespace ostak
