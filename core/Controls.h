#pragma once
// The controls the player chooses: up to two keys for each action and the
// pad buttons that drop and turn. Keys are virtual-key codes (1..255); the
// window turns its toolkit's keys into them, the simulator names them.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostak {

// Virtual-key codes of the keys in the table of defaults.
namespace vk {
inline constexpr int Clear = 12;  // keypad 5 without Num Lock
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int P = 80;
}  // namespace vk

enum class Action { MoveLeft, MoveRight, Turn, MoveDown, Drop, Pause };
inline constexpr std::array<Action, 6> kActions = {Action::MoveLeft, Action::MoveRight,
                                                   Action::Turn,     Action::MoveDown,
                                                   Action::Drop,     Action::Pause};
// The action's name in scripts: "move-left", "move-right", "turn", "move-down", "drop", "pause".
std::string_view ActionName(Action action);
std::optional<Action> ActionNamed(std::string_view name);

// The two actions the pad's buttons do; the pad steers with its stick.
enum class PadAction { Drop, Turn };

inline constexpr int kKeysPerAction = 2;
inline constexpr int kNoKey = 0;
inline constexpr int kPadButtonCount = 32;  // buttons 1..32

class Controls {
 public:
  using Keys = std::array<int, kKeysPerAction>;  // the first always set, the second or kNoKey

  // Left, Right, Up or keypad 5, Down, Space, P; pad button 1 drops, 2 turns.
  static Controls Defaults();

  const Keys& KeysOf(Action action) const { return keys_[Index(action)]; }
  int PadButton(PadAction action) const { return pad_[Index(action)]; }
  // The action a key does, if any.
  std::optional<Action> ActionOfKey(int key) const;
  std::optional<PadAction> ActionOfButton(int button) const;

  // The change is made unless another entry holds the key (or button): then
  // nothing changes and the holder is returned. A key given twice to one
  // action is refused the same way.
  std::optional<Action> SetKey(Action action, int slot, int key);
  std::optional<PadAction> SetPadButton(PadAction action, int button);
  // Takes a key off an action; the second moves up. An action keeps at
  // least one key: false, and nothing changes, when it would lose its last.
  bool RemoveKey(Action action, int slot);

  // A whole entry as stored: one or two different keys (1..255), or a
  // button 1..32. False, and nothing changes, when it cannot be.
  bool AssignKeys(Action action, const Keys& keys);
  bool AssignPadButton(PadAction action, int button);

  // After entries were assigned one by one (a load): wherever a key or a
  // button is held twice, an entry that is not at its default (the first in
  // the actions' order) takes its default again, until none is held twice.
  // Returns those entries.
  struct Reset {
    std::vector<Action> actions;
    std::vector<PadAction> pad;
  };
  Reset ResetClashes();

  bool operator==(const Controls&) const = default;

 private:
  static size_t Index(Action a) { return static_cast<size_t>(a); }
  static size_t Index(PadAction a) { return static_cast<size_t>(a); }

  std::array<Keys, kActions.size()> keys_{};
  std::array<int, 2> pad_{};
};

}  // namespace ostak
