/*
 * Works out a track's real end as ticks arrive from the player's tick callback.
 */
#include "shell/media/TrackEnd.h"

#include <algorithm>

namespace ostak {

bool TrackEnd::Reached(fluid_player_t* player, int tick) {
  if (!totalKnown_) {
    const int total = fluid_player_get_total_ticks(player);
    if (total > 0) {
      totalKnown_ = true;
      const auto t = static_cast<uint32_t>(total);
      // A lastTick of 0 leaves the player's total as the end; last tick 4000 with total 3800 ends
      // at 3800.
      endTick_ = endTick_ > 0 ? std::min(endTick_, t) : t;
    }
  }
  // With no positive end known yet, nothing is reached; negative ticks never reach the end.
  return endTick_ > 0 && tick >= 0 && static_cast<uint32_t>(tick) >= endTick_;
}

}  // namespace ostak
