#pragma once
// What the game needs to know about a wave file without decoding it: its
// format and how long it plays. Plain C++ so that tools and tests can use it.
#include <cstdint>
#include <string>

namespace ostak {

struct WavInfo {
  bool ok = false;
  std::string error;
  int format = 0;  // 1 = PCM
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint64_t dataOffset = 0;  // where the samples start in the file
  uint64_t dataBytes = 0;   // sample bytes actually present (a cut-off file counts what is there)

  // Playing time in microseconds; 0 when the file is unusable.
  int64_t DurationMicros() const;
};

WavInfo ReadWavInfo(const std::string& path);

}  // namespace ostak
