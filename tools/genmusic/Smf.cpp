/*
 * Writes Standard MIDI Files and reads them back to check their structure. A Track collects each
 * event with its tick, a rank and its insertion order. Chunk sorts the events by those three keys,
 * encodes the gaps between them as variable-length delta times and closes the track with one
 * end-of-track event. FileBytes puts the MThd header in front of the track chunks. Inspect walks
 * the chunks, decodes events with running status, gathers notes, programs and tempo changes, and
 * then turns the latest end-of-track tick into seconds through the tempo map.
 */
#include "tools/genmusic/Smf.h"

#include <algorithm>
#include <cmath>

namespace ostak::smf {

namespace {

// Emits seven bits per byte, most significant group first, with the continuation bit set on every
// byte but the last. For example, 200 is stored as 0x48, then 1 | 0x80, and is written reversed as
// 0x81 0x48. Five buffer bytes cover all 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = value & 0x7F;
  while ((value >>= 7) != 0) buf[n++] = static_cast<uint8_t>((value & 0x7F) | 0x80);
  while (n > 0) out.push_back(buf[--n]);
}

// Big-endian, keeping only the low `bytes` bytes of `value`; PutBE(out, 6, 4) writes 00 00 00 06.
void PutBE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters and no terminator, so `tag` must hold at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

uint8_t Clamp7(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }

// Builds a meta event without its delta time: FF, the type, the length as a variable-length
// quantity, then the data.
std::vector<uint8_t> MetaBytes(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b{0xFF, type};
  PutVarLen(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace

// seq is the event's position at insertion, so Chunk's sort keeps insertion order among events
// with the same tick and rank.
void Track::Add(uint32_t tick, int rank, std::vector<uint8_t> bytes) {
  events_.push_back({tick, rank, static_cast<uint32_t>(events_.size()), std::move(bytes)});
}

void Track::Name(uint32_t tick, const std::string& text) {
  Add(tick, 0, MetaBytes(0x03, {text.begin(), text.end()}));
}

void Track::Text(uint32_t tick, const std::string& text) {
  Add(tick, 0, MetaBytes(0x01, {text.begin(), text.end()}));
}

// Stored as microseconds per quarter note in three bytes, so 120 bpm becomes 500000.
void Track::Tempo(uint32_t tick, double bpm) {
  const auto usPerBeat = static_cast<uint32_t>(std::lround(60'000'000.0 / bpm));
  Add(tick, 0,
      MetaBytes(0x51, {static_cast<uint8_t>(usPerBeat >> 16), static_cast<uint8_t>(usPerBeat >> 8),
                       static_cast<uint8_t>(usPerBeat)}));
}

// The denominator is written as a power of two and rounded up, so 4 gives 2 and 6 gives 3 (an
// eighth). The 24 and 8 are clocks per click and thirty-seconds per quarter.
void Track::TimeSignature(uint32_t tick, int numerator, int denominator) {
  uint8_t power = 0;
  while ((1 << power) < denominator) ++power;
  Add(tick, 0, MetaBytes(0x58, {static_cast<uint8_t>(numerator), power, 24, 8}));
}

// Casting through int8_t writes flats as two's complement, so -2 becomes 0xFE.
void Track::KeySignature(uint32_t tick, int sharps, bool minor) {
  Add(tick, 0,
      MetaBytes(0x59, {static_cast<uint8_t>(static_cast<int8_t>(sharps)),
                       static_cast<uint8_t>(minor ? 1 : 0)}));
}

// Rank 1 puts program and controller set-up after meta events but before notes at the same tick.
void Track::Program(uint32_t tick, int channel, int program) {
  Add(tick, 1, {static_cast<uint8_t>(0xC0 | (channel & 0x0F)), Clamp7(program)});
}

void Track::Control(uint32_t tick, int channel, int controller, int value) {
  Add(tick, 1, {static_cast<uint8_t>(0xB0 | (channel & 0x0F)), Clamp7(controller), Clamp7(value)});
}

// A zero-length note is dropped whole. Velocity is kept at 1 or more because a note-on with
// velocity 0 counts as a note-off. The off gets rank 2, so a key struck again at the tick where it
// ends is released before the new note sounds.
void Track::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
  if (length == 0) return;
  const auto ch = static_cast<uint8_t>(channel & 0x0F);
  Add(tick, 3,
      {static_cast<uint8_t>(0x90 | ch), Clamp7(key),
       static_cast<uint8_t>(std::clamp(velocity, 1, 127))});
  Add(tick + length, 2, {static_cast<uint8_t>(0x80 | ch), Clamp7(key), 64});
}

uint32_t Track::LastTick() const {
  uint32_t last = 0;
  for (const auto& e : events_) last = std::max(last, e.tick);
  return last;
}

// Sorts a copy so that Chunk stays const. Because the events are sorted, every delta (e.tick -
// now) is non-negative.
std::vector<uint8_t> Track::Chunk(uint32_t endTick) const {
  std::vector<Event> sorted = events_;
  std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.seq < b.seq;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const auto& e : sorted) {
    PutVarLen(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // The end-of-track lands at endTick, or right after the last event (delta 0) if endTick is
  // earlier.
  PutVarLen(body, endTick > now ? endTick - now : 0);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});

  std::vector<uint8_t> out;
  PutTag(out, "MTrk");
  // The chunk length counts only the body, not the 8 bytes of tag and length.
  PutBE(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Every track gets the same endTick, so each one whose events end earlier closes at the same
// moment.
std::vector<uint8_t> FileBytes(int format, int division, const std::vector<Track>& tracks,
                               uint32_t endTick) {
  std::vector<uint8_t> out;
  PutTag(out, "MThd");
  PutBE(out, 6, 4);
  PutBE(out, static_cast<uint32_t>(format), 2);
  PutBE(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBE(out, static_cast<uint32_t>(division), 2);
  for (const auto& t : tracks) {
    const auto chunk = t.Chunk(endTick);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

// ---- reading ----

namespace {

// The cursor is bounded by end_, the end of one track chunk, so a read fails instead of running
// into the next chunk.
class Reader {
 public:
  Reader(const std::vector<uint8_t>& b, std::size_t pos, std::size_t end)
      : b_(b), pos_(pos), end_(end) {}
  bool AtEnd() const { return pos_ >= end_; }
  bool Byte(uint8_t& v) {
    if (pos_ >= end_) return false;
    v = b_[pos_++];
    return true;
  }
  bool VarLen(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t c;
      if (!Byte(c)) return false;
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return true;
    }
    return false;  // longer than four bytes: not a valid quantity
  }
  // Compares against the remaining space rather than computing pos_ + n, which cannot overflow.
  bool Skip(uint32_t n) {
    if (end_ - pos_ < n) return false;
    pos_ += n;
    return true;
  }
  std::size_t Pos() const { return pos_; }

 private:
  const std::vector<uint8_t>& b_;
  std::size_t pos_, end_;
};

// Does no bounds check: the caller must make sure pos + bytes fits.
uint32_t BE(const std::vector<uint8_t>& b, std::size_t pos, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[pos + i];
  return v;
}

// Keeps the fields filled so far, so a failing Summary still shows format, tracks and counts up to
// the error.
Summary Fail(Summary s, const std::string& why) {
  s.ok = false;
  s.error = why;
  return s;
}

}  // namespace

Summary Inspect(const std::vector<uint8_t>& bytes) {
  Summary s;
  // 14 bytes is the smallest header: the tag, the length and three 16-bit fields.
  if (bytes.size() < 14 || std::string(bytes.begin(), bytes.begin() + 4) != "MThd" ||
      BE(bytes, 4, 4) < 6)
    return Fail(s, "no MThd header");
  s.format = static_cast<int>(BE(bytes, 8, 2));
  const int declared = static_cast<int>(BE(bytes, 10, 2));
  s.division = static_cast<int>(BE(bytes, 12, 2));
  if (s.format > 2) return Fail(s, "unknown format");
  // A set top bit means SMPTE timing. A zero division would divide by zero in the seconds sum
  // below.
  if (s.division & 0x8000 || s.division == 0)
    return Fail(s, "only ticks per quarter note are supported");

  std::vector<std::pair<uint32_t, uint32_t>> tempoMap;  // tick -> microseconds per beat
  // Skips the header by its declared length, so a header longer than 6 bytes is accepted.
  std::size_t pos = 8 + BE(bytes, 4, 4);
  s.everyTrackEnded = true;
  while (pos + 8 <= bytes.size()) {
    const std::string tag(bytes.begin() + static_cast<long>(pos),
                          bytes.begin() + static_cast<long>(pos) + 4);
    const uint32_t length = BE(bytes, pos + 4, 4);
    // The loop guarantees pos + 8 <= size, so this subtraction cannot wrap.
    if (bytes.size() - pos - 8 < length) return Fail(s, "chunk runs past the end of the file");
    if (tag != "MTrk") {  // unknown chunks are allowed and skipped
      pos += 8 + length;
      continue;
    }
    ++s.trackCount;
    Reader r(bytes, pos + 8, pos + 8 + length);
    uint32_t tick = 0;
    uint8_t status = 0;
    bool ended = false;
    while (!r.AtEnd()) {
      // An event after end-of-track clears everyTrackEnded and stops reading this track.
      if (ended) {
        s.everyTrackEnded = false;  // events after the end-of-track
        break;
      }
      uint32_t delta;
      if (!r.VarLen(delta)) return Fail(s, "bad delta time");
      tick += delta;
      uint8_t c;
      if (!r.Byte(c)) return Fail(s, "truncated event");
      if (c == 0xFF) {
        uint8_t type;
        uint32_t len;
        if (!r.Byte(type) || !r.VarLen(len)) return Fail(s, "truncated meta event");
        const std::size_t data = r.Pos();
        if (!r.Skip(len)) return Fail(s, "meta event runs past its track");
        if (type == 0x2F) {
          ended = true;
          s.lastTick = std::max(s.lastTick, tick);
        } else if (type == 0x51 && len == 3) {
          tempoMap.emplace_back(tick, BE(bytes, data, 3));
        }
        // Meta and system-exclusive events cancel running status, so a following data byte fails
        // below.
        status = 0;
      } else if (c == 0xF0 || c == 0xF7) {
        uint32_t len;
        if (!r.VarLen(len) || !r.Skip(len)) return Fail(s, "bad system-exclusive event");
        status = 0;
      } else {
        uint8_t first;
        if (c & 0x80) {
          status = c;
          if (!r.Byte(first)) return Fail(s, "truncated channel event");
        } else {
          if (status == 0) return Fail(s, "data byte without a running status");
          first = c;
        }
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        uint8_t second = 0;
        // Program change (C0) and channel pressure (D0) carry one data byte; every other channel
        // message carries two.
        if (kind != 0xC0 && kind != 0xD0 && !r.Byte(second))
          return Fail(s, "truncated channel event");
        // A note-on with velocity 0 acts as a note-off and is not counted.
        if (kind == 0x90 && second > 0) {
          ++s.noteCount;
          s.noteChannels.insert(channel);
        } else if (kind == 0xC0) {
          s.programs[channel].insert(first);
        }
      }
    }
    if (!ended) s.everyTrackEnded = false;
    pos += 8 + length;
  }
  if (s.trackCount != declared) return Fail(s, "track count differs from the header");
  if (s.format == 0 && s.trackCount != 1) return Fail(s, "format 0 needs exactly one track");

  // Tempo events from all tracks are merged by tick; the stable sort keeps file order at equal
  // ticks.
  std::stable_sort(tempoMap.begin(), tempoMap.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double seconds = 0.0;
  uint32_t at = 0;
  // Without a tempo event, the default of 120 bpm applies.
  uint32_t usPerBeat = 500000;
  for (const auto& [t, us] : tempoMap) {
    // Changes at or after the latest end-of-track add no time and are not listed.
    if (t >= s.lastTick) break;
    // 960 ticks at 500000 microseconds per beat with division 480 add 960 * 500000 / 1e6 / 480 = 1
    // second.
    seconds += static_cast<double>(t - at) * usPerBeat / 1e6 / s.division;
    at = t;
    usPerBeat = us;
    // Rounded to a tenth of a bpm, so 600000 gives 100.0.
    s.tempos.insert(std::round(60'000'000.0 / us * 10.0) / 10.0);
  }
  if (tempoMap.empty()) s.tempos.insert(120.0);
  seconds += static_cast<double>(s.lastTick - at) * usPerBeat / 1e6 / s.division;
  s.seconds = seconds;
  s.ok = true;
  return s;
}

}  // namespace ostak::smf
