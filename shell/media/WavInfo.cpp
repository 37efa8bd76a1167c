#include "shell/media/WavInfo.h"

#include <algorithm>
#include <fstream>

namespace ostak {

namespace {

uint32_t LE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

WavInfo Fail(WavInfo info, const char* why) {
  info.ok = false;
  info.error = why;
  return info;
}

}  // namespace

int64_t WavInfo::DurationMicros() const {
  if (!ok) return 0;
  const uint64_t frameBytes = static_cast<uint64_t>(channels) * ((bitsPerSample + 7) / 8);
  if (frameBytes == 0 || sampleRate <= 0) return 0;
  const uint64_t frames = dataBytes / frameBytes;
  return static_cast<int64_t>(frames * 1'000'000 / static_cast<uint64_t>(sampleRate));
}

WavInfo ReadWavInfo(const std::string& path) {
  WavInfo info;
  std::ifstream f(path, std::ios::binary);
  if (!f) return Fail(info, "cannot open the file");
  f.seekg(0, std::ios::end);
  const auto fileSize = static_cast<uint64_t>(f.tellg());
  f.seekg(0);
  unsigned char head[12];
  if (!f.read(reinterpret_cast<char*>(head), 12) || std::string(head, head + 4) != "RIFF" ||
      std::string(head + 8, head + 12) != "WAVE")
    return Fail(info, "not a RIFF/WAVE file");

  bool haveFormat = false;
  uint64_t pos = 12;
  while (pos + 8 <= fileSize) {
    unsigned char chunk[8];
    f.seekg(static_cast<std::streamoff>(pos));
    if (!f.read(reinterpret_cast<char*>(chunk), 8)) break;
    const std::string id(chunk, chunk + 4);
    const uint64_t size = LE(chunk + 4, 4);
    const uint64_t body = pos + 8;
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !f.read(reinterpret_cast<char*>(fmt), 16))
        return Fail(info, "short format chunk");
      info.format = static_cast<int>(LE(fmt, 2));
      info.channels = static_cast<int>(LE(fmt + 2, 2));
      info.sampleRate = static_cast<int>(LE(fmt + 4, 4));
      info.bitsPerSample = static_cast<int>(LE(fmt + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(info, "samples before the format chunk");
      info.dataOffset = body;
      info.dataBytes = std::min(size, fileSize - body);
      if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample <= 0)
        return Fail(info, "impossible format values");
      constexpr int kPcm = 1, kExtensible = 0xFFFE;
      if (info.format != kPcm && info.format != kExtensible) return Fail(info, "not PCM samples");
      if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 &&
          info.bitsPerSample != 32)
        return Fail(info, "unplayable sample size");
      if (info.channels > kMaxPlayableChannels) return Fail(info, "too many channels");
      if (info.sampleRate < kMinPlayableRate || info.sampleRate > kMaxPlayableRate)
        return Fail(info, "sample rate outside what the audio layer plays");
      info.ok = true;
      return info;
    }
    pos = body + size + (size & 1);  // chunks are padded to even length
  }
  return Fail(info, haveFormat ? "no sample data" : "no format chunk");
}

}  // namespace ostak
