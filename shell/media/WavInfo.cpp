/*
 * Reads a wave file's RIFF header without decoding the samples. ParseWavHeader walks the chunks
 * after the 12-byte RIFF/WAVE preamble and takes the format from a "fmt " chunk. It stops at the
 * first "data" chunk, where the format is checked against the playable limits. ReadWaveFile reads
 * the file through ReadLimited and parses it; ReadWavInfo keeps only the header. Each failure
 * returns the fields found so far, with ok false and a reason.
 */
#include "shell/media/WavInfo.h"

#include <algorithm>
#include <utility>

#include "shell/files/ReadLimited.h"

namespace ostak {

namespace {

uint32_t LE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  // Little-endian: the bytes 0x44, 0xAC read with bytes = 2 give 0xAC44, that is 44100.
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
  // Each sample is rounded up to whole bytes per channel: 2 channels of 16 bits give 4-byte
  // frames, and 24 bits give 3 bytes.
  const uint64_t frameBytes = static_cast<uint64_t>(channels) * ((bitsPerSample + 7) / 8);
  if (frameBytes == 0 || sampleRate <= 0) return 0;
  const uint64_t frames = dataBytes / frameBytes;
  // Only whole frames count. For example, 176400 bytes of 4-byte frames at 44100 Hz are 44100
  // frames, which gives 1,000,000 microseconds.
  return static_cast<int64_t>(frames * 1'000'000 / static_cast<uint64_t>(sampleRate));
}

WavInfo ParseWavHeader(std::string_view bytes) {
  WavInfo info;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint64_t fileSize = bytes.size();
  if (fileSize < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Fail(info, "not a RIFF/WAVE file");

  bool haveFormat = false;
  uint64_t pos = 12;
  // Each chunk needs its 4-byte id and 4-byte size; a trailing fragment shorter than 8 bytes ends
  // the walk.
  while (pos + 8 <= fileSize) {
    const std::string_view id = bytes.substr(pos, 4);
    const uint64_t size = LE(data + pos + 4, 4);
    const uint64_t body = pos + 8;
    if (id == "fmt ") {
      // The fields read below reach byte 15 of the body, so 16 bytes must be both declared and
      // present in the buffer.
      if (size < 16 || body + 16 > fileSize) return Fail(info, "short format chunk");
      const unsigned char* fmt = data + body;
      info.format = static_cast<int>(LE(fmt, 2));
      info.channels = static_cast<int>(LE(fmt + 2, 2));
      info.sampleRate = static_cast<int>(LE(fmt + 4, 4));
      info.bitsPerSample = static_cast<int>(LE(fmt + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      // A data chunk can only be judged with a format already read; a "fmt " chunk after it is
      // never reached.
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
    // For example, a 5-byte chunk at 12 has its body at 20 and the next chunk at 26; the 64-bit
    // sum of a 32-bit size cannot wrap.
    pos = body + size + (size & 1);  // chunks are padded to even length
  }
  return Fail(info, haveFormat ? "no sample data" : "no format chunk");
}

WaveFile ReadWaveFile(const std::string& path) {
  WaveFile wave;
  FileRead file = ReadLimited(path, FileKind::Sound);
  if (!file.Ok()) {
    // An oversized file gets a sound-specific reason; any other failed read keeps the reason
    // ReadLimited gives.
    wave.info = Fail(wave.info, file.status == FileRead::Status::TooLarge
                                    ? "the file is too large for a sound"
                                    : file.Why().c_str());
    return wave;
  }
  wave.info = ParseWavHeader(file.bytes);
  if (wave.info.ok) wave.bytes = std::move(file.bytes);
  return wave;
}

WavInfo ReadWavInfo(const std::string& path) { return ReadWaveFile(path).info; }

}  // namespace ostak
