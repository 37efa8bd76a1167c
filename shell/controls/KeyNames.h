#pragma once
// The toolkit's keys and the game's virtual-key codes, both ways, and the
// keys' names: portable text in the settings file ("Left", "A", "Num+5"),
// the desktop's own words in the dialog.
#include <QString>
#include <optional>

#include "core/Controls.h"

namespace ostak {

// The code of a toolkit key; `keypad` for a key of the number pad, which
// tells its digits and signs from the main keyboard's.
std::optional<int> VirtualKeyOf(int qtKey, bool keypad = false);

// Keys the menus need (Alt, the Windows key, Ctrl of the shortcuts, F1 for
// help, Esc to leave a menu or a dialog): the game never takes them.
bool IsMenuKey(int qtKey);

// A code's name as the player reads it.
QString KeyDisplayName(int virtualKey);

// One or two keys as the settings file holds them, ", " between: "Left, A".
QString KeysText(const Controls::Keys& keys);
// The keys of such a text, or nothing when it names no key, a key the game
// cannot take, more than two keys or one key twice.
std::optional<Controls::Keys> KeysFromText(const QString& text);

}  // namespace ostak
