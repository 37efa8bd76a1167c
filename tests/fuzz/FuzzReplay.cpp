// The replay reader on any bytes: what it passes has every value in range,
// reads back the same after writing it, and plays through headless to an end
// without hanging; what it refuses says why.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ReplayFile.h"
#include "core/Replayer.h"
#include "engines/EngineFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ostak::ReplayRead read = ostak::DecodeReplay(bytes);
  if (!read.Ok()) {
    if (read.detail.empty()) std::abort();
    return 0;
  }
  const ostak::Recording& rec = read.recording;
  if (!rec.Finished || rec.Player.size() > ostak::kReplayMaxNameBytes) std::abort();
  for (size_t i = 1; i < rec.Steps.size(); ++i)
    if (rec.Steps[i].AtUs < rec.Steps[i - 1].AtUs) std::abort();
  const ostak::ReplayRead again = ostak::DecodeReplay(ostak::EncodeReplay(rec));
  if (!again.Ok() || !(again.recording == rec)) std::abort();
  ostak::Replayer replayer(rec, &ostak::MakeEngine);
  replayer.PlayToEnd();
  return 0;
}
