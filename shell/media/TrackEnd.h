#pragma once
// Where a track ends as the game plays it: at the file's last tick, or at the
// player's own total when that comes first (the total is known only once the
// player has begun, and is asked for once, not at every tick). The player's
// own "done" comes about two seconds after the last event; this is the real end.
#include <fluidsynth.h>

#include <cstdint>

namespace ostak {

class TrackEnd {
 public:
  explicit TrackEnd(uint32_t lastTick = 0) : endTick_(lastTick) {}
  // At each tick of `player` (its tick callback): whether the end is reached.
  bool Reached(fluid_player_t* player, int tick);

 private:
  uint32_t endTick_;
  bool totalKnown_ = false;
};

}  // namespace ostak
