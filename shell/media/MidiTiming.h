#pragma once
// How long a Standard MIDI File plays, from its own tempo map: what the music
// needs to keep the playlist's timing when nothing is synthesised, and the last
// tick that tells the synthesiser's player that a track has reached its end.
// Plain C++, lenient as players are: a track cut short counts what it has.
//
// It is also the check a tune passes before the synthesiser sees it: a file
// larger than any real tune, with more events than one, or with more notes
// struck at one moment than a player's hands and a full orchestra could strike,
// is refused. Such a file makes the synthesiser take all the memory and the
// processor it can, and its audio thread does not stop until the moment has
// been played, whatever the program asks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ostak {

// What a tune may hold; our own ten are far below (tens of kilobytes, a few
// thousand events, a dozen notes at once).
constexpr std::size_t kMaxTuneBytes = 2u << 20;
constexpr uint32_t kMaxTuneEvents = 200'000;
// Notes struck within kStrikeWindowMicros of playing time, all channels together.
constexpr uint32_t kMaxNotesAtOnce = 512;
constexpr int64_t kStrikeWindowMicros = 10'000;

struct MidiTiming {
  bool ok = false;
  std::string error;
  int format = -1;
  int tracks = 0;
  uint32_t lastTick = 0;         // the latest end of a track, in ticks
  int64_t micros = 0;            // playing time up to lastTick
  uint32_t events = 0;           // every event of every track, end-of-track marks aside
  uint32_t mostNotesAtOnce = 0;  // within kStrikeWindowMicros

  // What chooses a channel's instrument, in playing order: a bank select
  // (controller 0 or 32) or a program change. The synthesiser loads an
  // instrument's samples when it is chosen; the music has them loaded before
  // the tune plays.
  struct InstrumentChoice {
    enum class Kind : uint8_t { BankMsb, BankLsb, Program };
    uint32_t tick;
    uint8_t channel;
    Kind kind;
    uint8_t value;
  };
  std::vector<InstrumentChoice> instruments;  // sorted by tick, each track's in its order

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

// Not ok, with the reason in `error`, for a file that is no Standard MIDI File
// or that passes the limits above.
MidiTiming ReadMidiTiming(const std::vector<uint8_t>& bytes);
// A regular file of at most kMaxTuneBytes, read whole without waiting on a
// special file (a named pipe is no tune); false with the reason otherwise.
bool ReadTuneFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
MidiTiming ReadMidiTimingFile(const std::string& path);

}  // namespace ostak
