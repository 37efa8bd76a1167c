// The wave header reader on any bytes: a header it passes describes samples
// that lie inside the bytes, in a format the audio layer plays.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/media/WavInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ostak::WavInfo info = ostak::ParseWavHeader(bytes);
  if (info.ok) {
    if (info.dataOffset > size || info.dataBytes > size - info.dataOffset) std::abort();
    if (info.channels < 1 || info.channels > ostak::kMaxPlayableChannels) std::abort();
    if (info.sampleRate < ostak::kMinPlayableRate || info.sampleRate > ostak::kMaxPlayableRate)
      std::abort();
    if (ostak::BoundedHold(info.DurationMicros()) > ostak::kMaxSoundHoldMicros) std::abort();
  }
  return 0;
}
