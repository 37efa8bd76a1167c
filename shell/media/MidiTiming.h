#pragma once
// How long a Standard MIDI File plays, from its own tempo map: what the music
// needs to keep the playlist's timing when nothing is synthesised, and the last
// tick that tells the synthesiser's player that a track has reached its end.
// Plain C++, lenient as players are: a track cut short counts what it has.
#include <cstdint>
#include <string>
#include <vector>

namespace ostak {

struct MidiTiming {
  bool ok = false;
  std::string error;
  int format = -1;
  int tracks = 0;
  uint32_t lastTick = 0;  // the latest end of a track, in ticks
  int64_t micros = 0;     // playing time up to lastTick

  // The time at `tick`, in microseconds, from the file's tempo map.
  int64_t MicrosAt(uint32_t tick) const;

  // Microseconds per quarter note from `tick` on; a file without tempo events plays at 120 bpm.
  struct TempoChange {
    uint32_t tick;
    uint32_t microsPerQuarter;
  };
  std::vector<TempoChange> tempoMap;  // sorted by tick
  int division = 0;                   // ticks per quarter note; 0 for SMPTE time
  double microsPerSmpteTick = 0.0;    // SMPTE time: fixed length of a tick
};

MidiTiming ReadMidiTiming(const std::vector<uint8_t>& bytes);
MidiTiming ReadMidiTimingFile(const std::string& path);

}  // namespace ostak
