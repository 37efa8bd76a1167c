// The controls the player chooses: the key dispatch of every game type under
// rebound keys, and the rules of changing a binding.
#include <algorithm>
#include <sstream>

#include "core/GameTestAccess.h"
#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// What one key press did to the falling piece and the game.
struct Effect {
  int dx = 0, dy = 0, dturn = 0;
  bool landed = false, paused = false;  // landed: the piece lies on the floor
  bool operator==(const Effect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Effect& e) {
  return out << "{dx " << e.dx << ", dy " << e.dy << ", dturn " << e.dturn << ", landed "
             << e.landed << ", paused " << e.paused << "}";
}

Effect Press(SimGame& sim, const std::string& key) {
  const GameRecord before = sim.state();
  sim.Run("key " + key + "\n");
  const GameRecord& after = sim.state();
  const bool landed = sim.Well().back() != "..........";
  // A dropped piece has landed and the next one has come: only that counts.
  if (landed) return {0, 0, 0, true, sim.game().Globals().Paused};
  return {after.PieceX - before.PieceX, after.PieceY - before.PieceY, after.Turn - before.Turn,
          false, sim.game().Globals().Paused};
}

struct BindingCase {
  const char* what;
  int type;
  const char* bindings;  // simulator lines before the game starts
  const char* key;
  Effect effect;
};

TEST(Controls, ReboundKeysDriveEveryGameType) {
  const Effect left{-1}, right{1}, down{0, 1}, turn{0, 0, 1}, drop{0, 0, 0, true},
      pause{0, 0, 0, false, true}, nothing{};
  // Piece 1 (the bar) in the classic set; piece 2 in the others: each can move and turn
  // where it spawns.
  const BindingCase cases[] = {
      {"the defaults", 1, "", "left", left},
      {"the defaults' second turn key", 1, "", "clear", turn},
      {"a rebound key does the action", 1, "bind move-left a", "a", left},
      {"the old key then does nothing", 1, "bind move-left a", "left", nothing},
      {"two keys for one action: the first", 1, "bind move-right d right", "d", right},
      {"two keys for one action: the second", 1, "bind move-right d right", "right", right},
      {"an action's name presses its first key", 1, "bind move-down s", "move-down", down},
      {"a freed key can go to another action", 1, "bind turn w\nbind drop up", "up", drop},
      {"keypad 5 freed from turning does nothing", 1, "bind turn w", "clear", nothing},
      {"pause on another key", 1, "bind pause 9", "9", pause},
      {"Real Quintel", 3, "bind turn k", "k", turn},
      {"Quintel", 5, "bind move-left j", "j", left},
      {"Kids Quadrel", 7, "bind move-right l", "l", right},
      {"Magic Quadrel", 8, "bind drop x", "x", drop},
      // The Advanced types never turn, whatever key turning has.
      {"Advanced Quadrel: the turn key", 2, "bind turn k", "k", nothing},
      {"Advanced Quadrel: the old Up", 2, "bind turn k", "up", nothing},
      {"Advanced Quintel: moves on the new key", 6, "bind move-left j", "j", left},
      {"Advanced Real Quintel: down on the new key", 4, "bind move-down s", "s", down},
  };
  for (const BindingCase& c : cases) {
    SCOPED_TRACE(c.what);
    SimGame sim(c.type);
    // A second of falling gives every piece room to turn.
    sim.Run(std::string(c.bindings) + "\nnext " + (c.type == 1 ? "1 1" : "2 2") +
            "\nstart\nwait 1\n");
    EXPECT_EQ(Press(sim, c.key), c.effect);
  }
}

TEST(Controls, SplitPiecesIgnoreTheReboundSideKeys) {
  SimGame sim(2);
  sim.Run("bind move-left a\nnext 1\nstart\n");
  GameTestAccess::Globals(sim.game()).PieceSplit = true;
  EXPECT_EQ(Press(sim, "a"), Effect{});
}

TEST(Controls, DripBlockTakesTheReboundDropKey) {
  // Magic Quadrel's drip block (piece 9) drips on the drop key instead of dropping.
  SimGame sim(8);
  sim.Run("bind drop x\nnext 9\nstart\n");
  sim.Run("key x\n");
  EXPECT_FALSE(sim.game().Globals().DropMode);
  EXPECT_EQ(sim.game().Globals().DripCount, 1);
}

TEST(Controls, ARefusedKeyLeavesBothBindingsAsTheyWere) {
  Controls c = Controls::Defaults();
  EXPECT_EQ(c.SetKey(Action::MoveLeft, 0, vk::Right), Action::MoveRight);
  EXPECT_EQ(c.SetKey(Action::MoveLeft, 1, vk::Clear), Action::Turn);
  // Its own other key, given twice to one action.
  EXPECT_EQ(c.SetKey(Action::Turn, 0, vk::Clear), Action::Turn);
  EXPECT_EQ(c, Controls::Defaults());

  // Through the simulator too: the game keeps playing on the old keys.
  std::istringstream script("bind move-left right\n");
  std::ostringstream out, errors;
  ScriptRunner runner;
  EXPECT_EQ(runner.Run(script, out, errors), 2);
  EXPECT_NE(errors.str().find("taken by move-right"), std::string::npos) << errors.str();
  EXPECT_EQ(runner.game().Settings().Bindings, Controls::Defaults());
}

TEST(Controls, EveryActionKeepsAKey) {
  Controls c = Controls::Defaults();
  EXPECT_FALSE(c.RemoveKey(Action::MoveLeft, 0));
  EXPECT_FALSE(c.RemoveKey(Action::MoveLeft, 1));  // there is no second
  // Taking the first of two moves the second up.
  EXPECT_TRUE(c.RemoveKey(Action::Turn, 0));
  EXPECT_EQ(c.KeysOf(Action::Turn), (Controls::Keys{vk::Clear, kNoKey}));
  EXPECT_FALSE(c.ActionOfKey(vk::Up).has_value());
  // A second key given where there is no first becomes the first.
  Controls d = c;
  EXPECT_FALSE(d.SetKey(Action::MoveLeft, 1, 'A').has_value());
  EXPECT_EQ(d.KeysOf(Action::MoveLeft), (Controls::Keys{vk::Left, 'A'}));
}

TEST(Controls, PadButtonsAreNeverShared) {
  Controls c = Controls::Defaults();
  EXPECT_EQ(c.SetPadButton(PadAction::Drop, 2), PadAction::Turn);
  EXPECT_FALSE(c.SetPadButton(PadAction::Drop, 5).has_value());
  EXPECT_EQ(c.PadButton(PadAction::Drop), 5);
  EXPECT_EQ(c.SetPadButton(PadAction::Turn, 33), PadAction::Turn);  // no such button
  EXPECT_EQ(c.PadButton(PadAction::Turn), 2);
}

TEST(Controls, ClashesOfALoadGoBackToTheDefaults) {
  struct Case {
    const char* what;
    std::vector<std::pair<Action, Controls::Keys>> assigned;
    std::vector<Action> reset;
  };
  const Case cases[] = {
      {"a key of another's default", {{Action::MoveLeft, {vk::Space, kNoKey}}}, {Action::MoveLeft}},
      // The first of the two in the actions' order goes back; the other keeps its key.
      {"two chosen keys alike",
       {{Action::MoveLeft, {'A', kNoKey}}, {Action::Drop, {'A', kNoKey}}},
       {Action::MoveLeft}},
      // Once Move left is back on Left, Turn's chosen Left clashes in turn.
      {"a clash that a reset makes",
       {{Action::Drop, {'A', kNoKey}},
        {Action::MoveLeft, {'A', kNoKey}},
        {Action::Turn, {'W', vk::Left}}},
       {Action::MoveLeft, Action::Turn}},
      {"a swap is no clash",
       {{Action::MoveLeft, {vk::Right, kNoKey}}, {Action::MoveRight, {vk::Left, kNoKey}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Controls controls = Controls::Defaults();
    for (const auto& [action, keys] : c.assigned) ASSERT_TRUE(controls.AssignKeys(action, keys));
    const Controls::Reset reset = controls.ResetClashes();
    std::vector<Action> sorted = reset.actions, want = c.reset;
    std::ranges::sort(sorted);
    std::ranges::sort(want);
    EXPECT_EQ(sorted, want);
    for (Action a : kActions) {
      for (int key : controls.KeysOf(a)) {
        if (key != kNoKey) {
          EXPECT_EQ(controls.ActionOfKey(key), a);
        }
      }
    }
  }
  Controls pad = Controls::Defaults();
  ASSERT_TRUE(pad.AssignPadButton(PadAction::Drop, 2));
  EXPECT_EQ(pad.ResetClashes().pad, std::vector<PadAction>{PadAction::Drop});
  EXPECT_EQ(pad, Controls::Defaults());
}

}  // namespace
}  // namespace ostak::testing
