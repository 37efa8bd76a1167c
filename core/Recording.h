#pragma once
// What decides a game: its start settings, its seed and the player's steps on
// the game clock. A recording plays back on the same path as the live game
// (core/Replayer.h); its file form is core/ReplayFile.h.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Settings.h"

namespace ostak {

// Raised whenever a change of the rules would make an old replay play
// differently; a replay of another rules version is refused, never played.
inline constexpr int kRulesVersion = 1;

// The hold after the level-up sound, on the game clock: a fixed time, so that
// no sound device decides the course of a game.
inline constexpr int64_t kLevelSoundHoldUs = 1'500'000;

struct ReplayStart {
  int16_t GameType = 1;
  int16_t StartLevel = 0;
  bool FillLines = false;
  bool DisLines = true;
  bool Sounds = true;
  Turning Turn = Turning::Right;
  int16_t GamePadMode = 0;  // 0 the keys, 1 the pad
  uint64_t Seed = 0;
  bool operator==(const ReplayStart&) const = default;
};

// What a game reached: the check a replay must meet.
struct GameResult {
  int64_t Score = 0;
  int32_t Lines = 0;
  int32_t Level = 0;
  int32_t Pieces = 0;
  bool operator==(const GameResult&) const = default;
};

// The pad's actions of one tick, as bits.
enum PadBits : uint8_t {
  kPadLeft = 1,
  kPadRight = 2,
  kPadDown = 4,
  kPadTurn = 8,
  kPadDrop = 16,
};
inline constexpr uint8_t kAllPadBits = 31;

// The settings a player may change during a game that the rules read.
// The control mode decides which input a step of the pad or the keys needs.
enum class LiveSetting : uint8_t { Sounds, DisLines, Turn, GamePadMode };
inline constexpr int kLiveSettings = 4;

struct RecordedStep {
  enum class Kind : uint8_t {
    Key,      // what: an Action other than Pause
    Pad,      // what: PadBits
    Setting,  // what: a LiveSetting; value: 0/1, a Turning, or the control mode
    Pause,    // the game paused
    Resume,   // the game resumed; value: the time it stood still meanwhile, in us
  };
  int64_t AtUs = 0;  // on the game clock, from the game's start
  Kind StepKind = Kind::Key;
  uint8_t What = 0;
  int64_t Value = 0;
  bool operator==(const RecordedStep&) const = default;
};

struct Recording {
  ReplayStart Start;
  std::vector<RecordedStep> Steps;
  GameResult Result;     // when Finished
  int64_t LengthUs = 0;  // from the start to the game's end, on the game clock
  bool Finished = false;
  std::string Player;  // whose game it was (the best-ten name), UTF-8
  bool operator==(const Recording&) const = default;
};

}  // namespace ostak
