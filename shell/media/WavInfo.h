#pragma once
// What the game needs to know about a wave file without decoding it: its
// format and how long it plays. Plain C++ so that tools and tests can use it.
#include <cstdint>
#include <string>
#include <string_view>

namespace ostak {

// What the audio layer really plays: integer PCM (plain or extensible) of 8,
// 16, 24 or 32 bits, 1 to 8 channels, 8,000 to 192,000 frames a second. A
// header outside these (a damaged one claiming 1 Hz would "play" for hours)
// makes the file unusable: it plays nothing and holds nothing.
constexpr int kMinPlayableRate = 8000;
constexpr int kMaxPlayableRate = 192000;
constexpr int kMaxPlayableChannels = 8;
// The longest the game is ever held for one sound, whatever the file says.
constexpr int64_t kMaxSoundHoldMicros = 5'000'000;

// How long the game is held for a sound of `micros`: never below 0, never above
// kMaxSoundHoldMicros.
constexpr int64_t BoundedHold(int64_t micros) {
  return micros < 0 ? 0 : micros > kMaxSoundHoldMicros ? kMaxSoundHoldMicros : micros;
}

struct WavInfo {
  bool ok = false;  // a wave file the audio layer can play
  std::string error;
  int format = 0;  // 1 = PCM
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint64_t dataOffset = 0;  // where the samples start in the file
  uint64_t dataBytes = 0;   // sample bytes actually present (a cut-off file counts what is there)

  // Playing time of the samples present, in microseconds; 0 when the file is unusable.
  int64_t DurationMicros() const;
};

// The header of a wave file in memory, checked against what the audio layer plays.
WavInfo ParseWavHeader(std::string_view bytes);

// A wave file read whole (to the bound of a sound, without waiting on a
// special file), with its header; bytes is empty unless the header is good.
struct WaveFile {
  WavInfo info;
  std::string bytes;
};
WaveFile ReadWaveFile(const std::string& path);
WavInfo ReadWavInfo(const std::string& path);

}  // namespace ostak
