/*
 * Parses a Standard MIDI File's bytes into a MidiTiming. ReadMidiTiming checks the header and time
 * division, then hands each MTrk chunk to ReadTrack. ReadTrack adds that track's tempo changes,
 * note-on ticks and instrument choices to one Gathered that all tracks share. The tempo map and
 * choices are then sorted by tick, and the playing time is computed. MicrosAt and MostNotesAtOnce
 * turn ticks into microseconds with the same arithmetic. A file past a limit comes back through
 * Fail as not ok, with what was read so far kept.
 */
#include "shell/media/MidiTiming.h"

#include "shell/files/ReadLimited.h"

#include <algorithm>

namespace ostak {

namespace {

// Microseconds per quarter note, in force until the first tempo change of the map.
constexpr uint32_t kDefaultTempo = 500'000;  // 120 beats per minute

// What the reading of every track gathers.
struct Gathered {
  std::vector<MidiTiming::TempoChange> tempos;
  std::vector<uint32_t> strikes;  // the tick of every note-on
  std::vector<MidiTiming::InstrumentChoice> instruments;
  uint32_t events = 0;
  // Counted over every track, so the bound holds for the whole tune and reading stops once it is
  // passed.
  bool TooMany() const { return events > kMaxTuneEvents; }
};

uint32_t BE(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  // Big-endian: the bytes 0x01 0xE0 give 480.
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// A bank select or a program change, kept unless it repeats what its channel
// had last in this track (a tune may repeat them at every bar).
// `last`: the value of each channel's choice of each kind, -1 before any.
void Choice(uint8_t status, const uint8_t* data, uint32_t tick, int (&last)[16][3], Gathered& g) {
  using Kind = MidiTiming::InstrumentChoice::Kind;
  Kind kind;
  uint8_t value;
  // High nibble C0 is a program change; B0 is a controller, and controllers 0 and 32 are the bank
  // select's two halves.
  if ((status & 0xF0) == 0xC0) {
    kind = Kind::Program;
    value = data[0] & 0x7F;
  } else if ((status & 0xF0) == 0xB0 && (data[0] == 0 || data[0] == 32)) {
    kind = data[0] == 0 ? Kind::BankMsb : Kind::BankLsb;
    value = data[1] & 0x7F;
  } else {
    return;
  }
  const uint8_t channel = status & 0x0F;
  // Kind's underlying value, 0 to 2, indexes the second dimension of `last`.
  int& before = last[channel][static_cast<int>(kind)];
  // Values are 0 to 127 and never equal the starting -1, so each channel's first choice of a kind
  // is kept.
  if (before == value) return;
  before = value;
  g.instruments.push_back({tick, channel, kind, value});
}

// Reads one track's events up to its end (or the end of its bytes, or past the
// most events a tune may have); returns its last tick.
uint32_t ReadTrack(const uint8_t* p, const uint8_t* end, Gathered& g) {
  uint32_t tick = 0;
  uint8_t running = 0;
  int choices[16][3];
  // Reset for each track, so a choice repeated by another track is kept.
  std::fill(&choices[0][0], &choices[0][0] + 16 * 3, -1);
  auto varlen = [&](uint32_t* out) {
    uint32_t v = 0;
    // At most four bytes of seven bits each: 0x81 0x00 gives 128.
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
  while (p < end && !g.TooMany()) {
    uint32_t delta;
    if (!varlen(&delta)) break;
    // A delta with no event after it ends the track.
    if (p >= end) break;
    const uint32_t next = tick + delta;
    if (next < tick) break;  // past 2^32 ticks: damaged
    uint8_t status = *p;
    if (status & 0x80) {
      ++p;
    } else if (running) {
      // `p` is not advanced, so this byte is read below as the first data byte.
      status = running;  // running status: this byte is the first data byte
    } else {
      // A data byte with no running status before it ends the track.
      break;
    }
    if (status == 0xFF) {
      if (p >= end) break;
      const uint8_t type = *p++;
      uint32_t length;
      // A length reaching past the chunk ends the track, with the tick left at the last whole
      // event.
      if (!varlen(&length) || length > static_cast<uint32_t>(end - p)) break;
      tick = next;
      // The end-of-track mark is not counted, and any bytes after it in the chunk are ignored.
      if (type == 0x2F) return tick;  // end of track
      ++g.events;
      if (type == 0x51 && length >= 3) {
        const uint32_t tempo = BE(p, 3);
        // Three bytes, big-endian; a tempo of zero is dropped.
        if (tempo > 0) g.tempos.push_back({tick, tempo});
      }
      p += length;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t length;
      if (!varlen(&length) || length > static_cast<uint32_t>(end - p)) break;
      tick = next;
      ++g.events;
      p += length;
    } else if (status >= 0xF0) {
      break;  // system messages other than exclusive have no place in a file
    } else {
      running = status;
      // Program change and channel pressure carry one data byte; the other channel messages carry
      // two.
      const int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (end - p < data) break;
      // A note-on with velocity 0 ends a note and is not counted as a strike.
      if ((status & 0xF0) == 0x90 && p[1] > 0) g.strikes.push_back(next);
      Choice(status, p, next, choices, g);
      ++g.events;
      p += data;
      tick = next;
    }
  }
  return tick;
}

// `t` is taken by value, so the result keeps what was filled before the failure.
MidiTiming Fail(MidiTiming t, std::string why) {
  t.ok = false;
  t.error = std::move(why);
  return t;
}

// The most notes struck within any kStrikeWindowMicros of playing time.
uint32_t MostNotesAtOnce(const MidiTiming& t, std::vector<uint32_t>& strikes) {
  // Strikes arrive track by track; sorting them lets the tempo map be walked once.
  std::sort(strikes.begin(), strikes.end());
  // The ticks in playing time, walking the tempo map once.
  std::vector<int64_t> at(strikes.size());
  if (t.division <= 0) {
    for (size_t i = 0; i < strikes.size(); ++i) at[i] = t.MicrosAt(strikes[i]);
  } else {
    // Kept in microseconds times division, so each time is divided only once.
    uint64_t total = 0;  // microseconds times division, up to `from`
    uint32_t from = 0;
    uint64_t tempo = kDefaultTempo;
    size_t change = 0;
    for (size_t i = 0; i < strikes.size(); ++i) {
      // A change at the strike's own tick is not applied yet, because the time up to that tick
      // runs at the earlier tempo; MicrosAt keeps the same rule.
      while (change < t.tempoMap.size() && t.tempoMap[change].tick < strikes[i]) {
        total += (t.tempoMap[change].tick - from) * tempo;
        from = t.tempoMap[change].tick;
        tempo = t.tempoMap[change].microsPerQuarter;
        ++change;
      }
      // Division 480 at the default tempo: a strike at tick 960 is 960 × 500000 / 480 = 1,000,000
      // µs.
      at[i] = static_cast<int64_t>((total + (strikes[i] - from) * tempo) /
                                   static_cast<uint64_t>(t.division));
    }
  }
  uint32_t most = 0;
  size_t first = 0;
  for (size_t i = 0; i < at.size(); ++i) {
    while (at[i] - at[first] >= kStrikeWindowMicros) ++first;
    // Strikes at 0, 4000, 9000 and 12000 µs: at the last, `first` moves to 4000 and the count is
    // 3.
    most = std::max(most, static_cast<uint32_t>(i - first + 1));
  }
  return most;
}

}  // namespace

int64_t MidiTiming::MicrosAt(uint32_t tick) const {
  // SMPTE time: every tick has the same length.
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
  // Division 96, with a change to 250000 at tick 96: tick 192 is (96 × 500000 + 96 × 250000) / 96
  // = 750,000 µs.
  total += (tick - from) * tempo;
  return static_cast<int64_t>(total / static_cast<uint64_t>(division));
}

MidiTiming ReadMidiTiming(const std::vector<uint8_t>& bytes) {
  MidiTiming t;
  const uint8_t* p = bytes.data();
  const uint8_t* end = p + bytes.size();
  // 14 bytes hold "MThd", the header's length and its six fields.
  if (bytes.size() < 14 || std::string(p, p + 4) != "MThd")
    return Fail(t, "not a Standard MIDI File");
  const uint32_t headerLength = BE(p + 4, 4);
  // The declared header must fit in the bytes after its first eight.
  if (headerLength < 6 || headerLength > bytes.size() - 8) return Fail(t, "short header");
  t.format = static_cast<int>(BE(p + 8, 2));
  const uint32_t declaredTracks = BE(p + 10, 2);
  const uint32_t division = BE(p + 12, 2);
  if (division == 0) return Fail(t, "no time division");
  // High bit set: the high byte is minus the frame rate; 0xE728 gives 256 - 231 = 25 fps and 40
  // ticks per frame, so 1000 µs per tick.
  if (division & 0x8000) {
    int fps = 256 - static_cast<int>(division >> 8);
    const int perFrame = static_cast<int>(division & 0xFF);
    if (perFrame == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30))
      return Fail(t, "bad SMPTE division");
    // A rate of 29 is played as 29.97 frames per second.
    const double frames = fps == 29 ? 29.97 : fps;
    t.microsPerSmpteTick = 1e6 / (frames * perFrame);
  } else {
    t.division = static_cast<int>(division);
  }
  if (bytes.size() > kMaxTuneBytes)
    return Fail(t, "larger than " + std::to_string(kMaxTuneBytes) + " bytes");
  // Skips the whole declared header, including any bytes past its six fields.
  p += 8 + headerLength;
  Gathered g;
  // Reading stops at the declared track count, when fewer than 8 bytes are left, or past the event
  // bound.
  while (end - p >= 8 && static_cast<uint32_t>(t.tracks) < declaredTracks && !g.TooMany()) {
    const std::string id(p, p + 4);
    const uint32_t length = BE(p + 4, 4);
    const uint8_t* body = p + 8;
    // A chunk that claims more bytes than the file has is read up to the file's end.
    const uint8_t* bodyEnd = length > static_cast<uint32_t>(end - body) ? end : body + length;
    // Other chunk types are skipped and not counted as tracks.
    if (id == "MTrk") {
      t.lastTick = std::max(t.lastTick, ReadTrack(body, bodyEnd, g));
      ++t.tracks;
    }
    p = bodyEnd;
  }
  t.events = g.events;
  if (g.TooMany()) return Fail(t, "more than " + std::to_string(kMaxTuneEvents) + " events");
  if (t.tracks == 0) return Fail(t, "no track");
  t.tempoMap = std::move(g.tempos);
  // Tempo changes from several tracks are merged; a stable sort keeps equal ticks in the order
  // they were read.
  std::stable_sort(t.tempoMap.begin(), t.tempoMap.end(),
                   [](const MidiTiming::TempoChange& a, const MidiTiming::TempoChange& b) {
                     return a.tick < b.tick;
                   });
  // Playing time of the longest track.
  t.micros = t.MicrosAt(t.lastTick);
  t.instruments = std::move(g.instruments);
  std::stable_sort(t.instruments.begin(), t.instruments.end(),
                   [](const MidiTiming::InstrumentChoice& a,
                      const MidiTiming::InstrumentChoice& b) { return a.tick < b.tick; });
  // Runs after the tempo map is sorted, since MostNotesAtOnce walks it in order.
  t.mostNotesAtOnce = MostNotesAtOnce(t, g.strikes);
  if (t.mostNotesAtOnce > kMaxNotesAtOnce)
    return Fail(t, std::to_string(t.mostNotesAtOnce) + " notes struck at once");
  t.ok = true;
  return t;
}

bool ReadTuneFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  const FileRead read = ReadLimited(path, kMaxTuneBytes);
  if (!read.Ok()) {
    // `error` may be null; a file over the bound gets the same wording as ReadMidiTiming's size
    // check.
    if (error)
      *error = read.status == FileRead::Status::TooLarge
                   ? "larger than " + std::to_string(kMaxTuneBytes) + " bytes"
                   : read.Why();
    return false;
  }
  bytes->assign(read.bytes.begin(), read.bytes.end());
  return true;
}

MidiTiming ReadMidiTimingFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A file that cannot be read fails with the reader's reason.
  if (!ReadTuneFile(path, &bytes, &error)) return Fail(MidiTiming(), error);
  return ReadMidiTiming(bytes);
}

}  // namespace ostak
