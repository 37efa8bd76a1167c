#pragma once
// Key presses of the window to the virtual-key codes the game understands.
#include <optional>

class QKeyEvent;

namespace ostak {

class Controls;

// The code of a key press, or nothing for keys the game can never take.
// Keys held with Alt belong to the menu bar.
std::optional<int> VirtualKeyOf(const QKeyEvent& event);

// A key press that does one of the game's actions as the player chose them.
bool IsGameKey(const QKeyEvent& event, const Controls& bindings);

// The Alt key (or its like) by itself, the key that hands the keyboard to the menu bar.
bool AltAlone(const QKeyEvent& event);

}  // namespace ostak
