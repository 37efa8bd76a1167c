/*
 * Keeps the player's bindings: up to two virtual keys per action and one pad button for each of
 * the two pad actions. SetKey and SetPadButton look for a current holder through ActionOfKey and
 * ActionOfButton before writing, so a change made one at a time never lets two entries share a key
 * or button. AssignKeys and AssignPadButton check only the entry itself, as a load needs.
 * ResetClashes is then called to return clashing entries to the table Defaults builds.
 */
#include "core/Controls.h"

#include <algorithm>

namespace ostak {

namespace {
// Zero is kNoKey, so the range also keeps an empty slot from ever being set as a key.
bool ValidKey(int key) { return key >= 1 && key <= 255; }
bool ValidButton(int button) { return button >= 1 && button <= kPadButtonCount; }
}  // namespace

std::string_view ActionName(Action action) {
  switch (action) {
    case Action::MoveLeft: return "move-left";
    case Action::MoveRight: return "move-right";
    case Action::Turn: return "turn";
    case Action::MoveDown: return "move-down";
    case Action::Drop: return "drop";
    case Action::Pause: return "pause";
  }
  // Reached only for a value outside the enum's listed cases.
  return {};
}

// Searches in kActions order by comparing names exactly; an unknown name gives nullopt.
std::optional<Action> ActionNamed(std::string_view name) {
  for (Action a : kActions)
    if (ActionName(a) == name) return a;
  return std::nullopt;
}

Controls Controls::Defaults() {
  Controls c;
  c.keys_[Index(Action::MoveLeft)] = {vk::Left, kNoKey};
  c.keys_[Index(Action::MoveRight)] = {vk::Right, kNoKey};
  c.keys_[Index(Action::Turn)] = {vk::Up, vk::Clear};
  c.keys_[Index(Action::MoveDown)] = {vk::Down, kNoKey};
  c.keys_[Index(Action::Drop)] = {vk::Space, kNoKey};
  c.keys_[Index(Action::Pause)] = {vk::P, kNoKey};
  c.pad_ = {1, 2};
  return c;
}

std::optional<Action> Controls::ActionOfKey(int key) const {
  // Checked first because every unused second slot holds kNoKey, and without this check the first
  // action with one free slot would be reported as its holder.
  if (key == kNoKey) return std::nullopt;
  // The first action in kActions order that holds the key is the one returned.
  for (Action a : kActions)
    if (std::ranges::find(KeysOf(a), key) != KeysOf(a).end()) return a;
  return std::nullopt;
}

std::optional<PadAction> Controls::ActionOfButton(int button) const {
  // Drop is checked before Turn; a button held by neither gives nullopt.
  for (PadAction a : {PadAction::Drop, PadAction::Turn})
    if (PadButton(a) == button) return a;
  return std::nullopt;
}

std::optional<Action> Controls::SetKey(Action action, int slot, int key) {
  // A bad slot or key is refused by returning the action itself, so the caller sees a non-empty
  // result just as it would for a clash.
  if (slot < 0 || slot >= kKeysPerAction || !ValidKey(key)) return action;
  Keys& keys = keys_[Index(action)];
  // Setting a slot to the key it already holds is a quiet success; the holder check below would
  // otherwise report this same action as holding it.
  if (keys[static_cast<size_t>(slot)] == key) return std::nullopt;
  // The holder may be this action through its other slot: Turn holding {Up, Clear} and asked to
  // put Clear in slot 0 gets Turn back, and nothing changes.
  if (const auto holder = ActionOfKey(key)) return holder;
  // A second key set before there is a first becomes the first.
  if (slot == 1 && keys[0] == kNoKey) slot = 0;
  keys[static_cast<size_t>(slot)] = key;
  return std::nullopt;
}

std::optional<PadAction> Controls::SetPadButton(PadAction action, int button) {
  // An invalid button returns the action itself, in the same way as SetKey.
  if (!ValidButton(button)) return action;
  const auto holder = ActionOfButton(button);
  // The same action holding the button already is not a clash, so setting Drop to its own button
  // succeeds.
  if (holder && *holder != action) return holder;
  pad_[Index(action)] = button;
  return std::nullopt;
}

bool Controls::RemoveKey(Action action, int slot) {
  Keys& keys = keys_[Index(action)];
  // An empty slot or a bad slot number has nothing to remove.
  if (slot < 0 || slot >= kKeysPerAction || keys[static_cast<size_t>(slot)] == kNoKey) return false;
  // Example: {Up, kNoKey} asked to drop slot 0 returns false. {Up, Clear} with slot 0 becomes
  // {Clear, kNoKey}, and with slot 1 becomes {Up, kNoKey}.
  if (slot == 0 && keys[1] == kNoKey) return false;
  if (slot == 0) keys[0] = keys[1];
  keys[1] = kNoKey;
  return true;
}

bool Controls::AssignKeys(Action action, const Keys& keys) {
  // Only the entry itself is checked. A key held by another action is accepted here and is left
  // for ResetClashes to settle.
  const bool ok =
      ValidKey(keys[0]) && (keys[1] == kNoKey || (ValidKey(keys[1]) && keys[1] != keys[0]));
  if (ok) keys_[Index(action)] = keys;
  return ok;
}

bool Controls::AssignPadButton(PadAction action, int button) {
  if (!ValidButton(button)) return false;
  pad_[Index(action)] = button;
  return true;
}

Controls::Reset Controls::ResetClashes() {
  const Controls defaults = Defaults();
  Reset reset;
  // Each pass takes one clashing entry back to its default; the defaults
  // hold no key twice, so this ends.
  for (bool clash = true; clash;) {
    clash = false;
    for (Action a : kActions) {
      for (Action b : kActions) {
        // Only a non-default entry ever reverts. Once it is back at its default it is skipped, so
        // each action is listed at most once.
        if (a == b || KeysOf(a) == defaults.KeysOf(a)) continue;
        const bool shared = std::ranges::any_of(KeysOf(a), [&](int key) {
          return key != kNoKey && std::ranges::find(KeysOf(b), key) != KeysOf(b).end();
        });
        if (!shared) continue;
        keys_[Index(a)] = defaults.KeysOf(a);
        reset.actions.push_back(a);
        clash = true;
      }
    }
  }
  // With only two buttons, a clash means both hold the same one. Drop 3 and Turn 3 both revert, to
  // 1 and 2. Drop 2 and Turn 2 revert only Drop, to 1.
  if (pad_[0] == pad_[1]) {
    for (PadAction a : {PadAction::Drop, PadAction::Turn}) {
      if (PadButton(a) == defaults.PadButton(a)) continue;
      pad_[Index(a)] = defaults.PadButton(a);
      reset.pad.push_back(a);
    }
  }
  return reset;
}

}  // namespace ostak
