#pragma once
// The settings the rules read, and the globals of a game in play.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Controls.h"

namespace ostak {

// An on/off setting as the settings file holds it: only the exact "true"
// is on.
constexpr std::string_view FlagText(bool on) { return on ? "true" : "false"; }
constexpr bool FlagOn(std::string_view text) { return text == "true"; }
constexpr bool IsFlagText(std::string_view text) { return text == "true" || text == "false"; }

// The player's turning direction; a store that names none turns right but
// leaves both menu items unchecked.
enum class Turning { Unchosen, Right, Left };
// "", "right" and "left" as stored; any other text names no direction.
constexpr std::string_view TurningText(Turning turning) {
  return turning == Turning::Right ? "right" : turning == Turning::Left ? "left" : "";
}
constexpr std::optional<Turning> TurningFromText(std::string_view text) {
  for (Turning t : {Turning::Unchosen, Turning::Right, Turning::Left})
    if (TurningText(t) == text) return t;
  return std::nullopt;
}

// The stored settings that the rules read. The shell's settings store loads
// and saves them; the game applies them through its commands. The defaults
// are those of a first start (the shell's settings table; a test holds them
// equal).
struct GameSettings {
  int16_t GameType = 1;
  int16_t StartLevel = 0;
  int16_t GamePadMode = 0;  // 0 the keyboard, 1 the game pad
  bool Sounds = true;
  bool Hint = true;
  bool DisLines = true;    // the flashing of cleared rows
  bool FillLines = false;  // random blocks in the lower half at the start
  Turning Turn = Turning::Left;
  Controls Bindings = Controls::Defaults();  // the keys and pad buttons the player chose

  bool LeftTurning() const { return Turn == Turning::Left; }
};

struct GameGlobals {
  bool NeedNewPiece = false;
  bool GameOver = false;
  bool DropMode = false;
  int DropStartRow = 0;
  bool Paused = false;
  int16_t AbortGame = 0;
  double FallDelay = 0.5;
  bool HighScoreDone = false;
  int16_t ShownPreviewPiece = 0;
  int16_t DripCount = 0;
  int16_t MinimisePaused = 0;
  // Split state of the pieces that never turn.
  bool PieceSplit = false;
  bool PartLanded1 = false;
  bool PartLanded2 = false;
  bool PartLanded3 = false;
  bool PartLanded4 = false;
  int16_t SplitRoll = 0;
  int32_t PiecesDealt = 0;  // pieces put into the well this game

  // The flag of column part 1..4.
  bool& PartLanded(int part) {
    switch (part) {
      case 1: return PartLanded1;
      case 2: return PartLanded2;
      case 3: return PartLanded3;
      default: return PartLanded4;
    }
  }
  bool PartLanded(int part) const { return const_cast<GameGlobals*>(this)->PartLanded(part); }
  void ClearSplit() { PieceSplit = PartLanded1 = PartLanded2 = PartLanded3 = PartLanded4 = false; }
};

}  // namespace ostak
