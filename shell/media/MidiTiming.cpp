#include "shell/media/MidiTiming.h"

#include <algorithm>
#include <fstream>

namespace ostak {

namespace {

constexpr uint32_t kDefaultTempo = 500'000;  // 120 beats per minute
constexpr size_t kMaxFileBytes = 64u << 20;  // no tune is larger; a larger file is not read

uint32_t BE(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// Reads one track's events up to its end (or the end of its bytes); returns its last tick.
uint32_t ReadTrack(const uint8_t* p, const uint8_t* end,
                   std::vector<MidiTiming::TempoChange>& tempos) {
  uint32_t tick = 0;
  uint8_t running = 0;
  auto varlen = [&](uint32_t* out) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      if (p >= end) return false;
      const uint8_t b = *p++;
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) {
        *out = v;
        return true;
      }
    }
    return false;  // longer than four bytes: damaged
  };
  while (p < end) {
    uint32_t delta;
    if (!varlen(&delta)) break;
    if (p >= end) break;
    const uint32_t next = tick + delta;
    if (next < tick) break;  // past 2^32 ticks: damaged
    uint8_t status = *p;
    if (status & 0x80) {
      ++p;
    } else if (running) {
      status = running;  // running status: this byte is the first data byte
    } else {
      break;
    }
    if (status == 0xFF) {
      if (p >= end) break;
      const uint8_t type = *p++;
      uint32_t length;
      if (!varlen(&length) || length > static_cast<uint32_t>(end - p)) break;
      tick = next;
      if (type == 0x2F) return tick;  // end of track
      if (type == 0x51 && length >= 3) {
        const uint32_t tempo = BE(p, 3);
        if (tempo > 0) tempos.push_back({tick, tempo});
      }
      p += length;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t length;
      if (!varlen(&length) || length > static_cast<uint32_t>(end - p)) break;
      tick = next;
      p += length;
    } else if (status >= 0xF0) {
      break;  // system messages other than exclusive have no place in a file
    } else {
      running = status;
      const int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (end - p < data) break;
      p += data;
      tick = next;
    }
  }
  return tick;
}

MidiTiming Fail(MidiTiming t, const char* why) {
  t.ok = false;
  t.error = why;
  return t;
}

}  // namespace

int64_t MidiTiming::MicrosAt(uint32_t tick) const {
  if (division <= 0) return static_cast<int64_t>(tick * microsPerSmpteTick);
  uint64_t total = 0;  // in microseconds times division
  uint32_t from = 0;
  uint64_t tempo = kDefaultTempo;
  for (const auto& change : tempoMap) {
    if (change.tick >= tick) break;
    total += (change.tick - from) * tempo;
    from = change.tick;
    tempo = change.microsPerQuarter;
  }
  total += (tick - from) * tempo;
  return static_cast<int64_t>(total / static_cast<uint64_t>(division));
}

MidiTiming ReadMidiTiming(const std::vector<uint8_t>& bytes) {
  MidiTiming t;
  const uint8_t* p = bytes.data();
  const uint8_t* end = p + bytes.size();
  if (bytes.size() < 14 || std::string(p, p + 4) != "MThd")
    return Fail(t, "not a Standard MIDI File");
  const uint32_t headerLength = BE(p + 4, 4);
  if (headerLength < 6 || headerLength > bytes.size() - 8) return Fail(t, "short header");
  t.format = static_cast<int>(BE(p + 8, 2));
  const uint32_t declaredTracks = BE(p + 10, 2);
  const uint32_t division = BE(p + 12, 2);
  if (division == 0) return Fail(t, "no time division");
  if (division & 0x8000) {
    int fps = 256 - static_cast<int>(division >> 8);
    const int perFrame = static_cast<int>(division & 0xFF);
    if (perFrame == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30))
      return Fail(t, "bad SMPTE division");
    const double frames = fps == 29 ? 29.97 : fps;
    t.microsPerSmpteTick = 1e6 / (frames * perFrame);
  } else {
    t.division = static_cast<int>(division);
  }
  p += 8 + headerLength;
  while (end - p >= 8 && static_cast<uint32_t>(t.tracks) < declaredTracks) {
    const std::string id(p, p + 4);
    const uint32_t length = BE(p + 4, 4);
    const uint8_t* body = p + 8;
    const uint8_t* bodyEnd = length > static_cast<uint32_t>(end - body) ? end : body + length;
    if (id == "MTrk") {
      t.lastTick = std::max(t.lastTick, ReadTrack(body, bodyEnd, t.tempoMap));
      ++t.tracks;
    }
    p = bodyEnd;
  }
  if (t.tracks == 0) return Fail(t, "no track");
  std::stable_sort(t.tempoMap.begin(), t.tempoMap.end(),
                   [](const MidiTiming::TempoChange& a, const MidiTiming::TempoChange& b) {
                     return a.tick < b.tick;
                   });
  t.micros = t.MicrosAt(t.lastTick);
  t.ok = true;
  return t;
}

MidiTiming ReadMidiTimingFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return Fail(MidiTiming(), "cannot open the file");
  f.seekg(0, std::ios::end);
  const auto size = static_cast<std::streamoff>(f.tellg());
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes)
    return Fail(MidiTiming(), "file too large");
  f.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size))
    return Fail(MidiTiming(), "cannot read the file");
  return ReadMidiTiming(bytes);
}

}  // namespace ostak
