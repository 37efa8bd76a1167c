// The check a tune passes before the synthesiser sees it, on any bytes: a tune
// it passes keeps the limits, and its timing is whole (a tempo map in order,
// a length that is the time of its last tick).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/media/MidiTiming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const ostak::MidiTiming t = ostak::ReadMidiTiming(bytes);
  if (!t.ok) {
    if (t.error.empty()) std::abort();
    return 0;
  }
  if (size > ostak::kMaxTuneBytes || t.events > ostak::kMaxTuneEvents ||
      t.mostNotesAtOnce > ostak::kMaxNotesAtOnce || t.tracks < 1)
    std::abort();
  for (size_t i = 1; i < t.tempoMap.size(); ++i)
    if (t.tempoMap[i].tick < t.tempoMap[i - 1].tick) std::abort();
  if (t.micros < 0 || t.micros != t.MicrosAt(t.lastTick)) std::abort();
  return 0;
}
