#pragma once
// Qt keys to the virtual-key codes the game understands.
#include <optional>

class QKeyEvent;

namespace ostak {

// The code of a key press, or nothing for keys the game never looks at.
// Keys held with Alt belong to the menu bar.
std::optional<int> VirtualKeyOf(const QKeyEvent& event);
std::optional<int> VirtualKeyOf(int qtKey);

// The Alt key (or its like) by itself, the key that hands the keyboard to the menu bar.
bool AltAlone(const QKeyEvent& event);

}  // namespace ostak
