#pragma once
// Standard MIDI File writing and a small reader that checks a file's structure
// and works out how long it plays (used by the music generator and its tests).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ostak::smf {

constexpr int kDrumChannel = 9;  // channel 10 as players count

class Track {
 public:
  void Name(uint32_t tick, const std::string& text);
  void Text(uint32_t tick, const std::string& text);
  void Tempo(uint32_t tick, double bpm);
  void TimeSignature(uint32_t tick, int numerator, int denominator);
  // sharps > 0, flats < 0
  void KeySignature(uint32_t tick, int sharps, bool minor);
  void Program(uint32_t tick, int channel, int program);
  void Control(uint32_t tick, int channel, int controller, int value);
  // Note-on at `tick`, note-off `length` ticks later.
  void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);

  bool Empty() const { return events_.empty(); }
  // Tick of the latest event, note-offs included.
  uint32_t LastTick() const;
  // The MTrk chunk: events in time order, delta times, closed by one
  // end-of-track meta event at `endTick` (or at the last event, if later).
  std::vector<uint8_t> Chunk(uint32_t endTick) const;

 private:
  struct Event {
    uint32_t tick;
    int rank;  // at equal ticks: meta, then set-up, then note-offs, then note-ons
    uint32_t seq;
    std::vector<uint8_t> bytes;
  };
  void Add(uint32_t tick, int rank, std::vector<uint8_t> bytes);
  std::vector<Event> events_;
};

// A whole file: header chunk plus the tracks (format 0 needs exactly one).
std::vector<uint8_t> FileBytes(int format, int division, const std::vector<Track>& tracks,
                               uint32_t endTick);

struct Summary {
  bool ok = false;
  std::string error;
  int format = -1;
  int trackCount = 0;
  int division = 0;
  uint32_t lastTick = 0;  // latest end-of-track
  double seconds = 0.0;   // playing time up to the latest end-of-track
  int noteCount = 0;
  bool everyTrackEnded = false;  // each MTrk closes with exactly one FF 2F 00 as its last event
  std::set<int> noteChannels;    // channels that sound notes, 0-based
  std::map<int, std::set<int>> programs;  // channel -> programs set on it
  std::set<double> tempos;                // beats per minute
};

Summary Inspect(const std::vector<uint8_t>& bytes);

}  // namespace ostak::smf
