/*
 * Turns a Tune, written as text sections of chord bars and melody, into MIDI file bytes with one
 * track per part. Arrange checks the tune's outer limits and runs a Builder, whose Build parses
 * every section into bars of ChordSpans and Notes, then walks the form in order: melody notes go
 * to the lead parts, and each bar gets accompaniment and drums in the tune's style, with the
 * tune's very last bar held as a final chord. Chords, bass, pad and drums are Parts shared across
 * the whole form, and a bar counter running across sections keeps alternating patterns in step.
 * Any Failure thrown while parsing or building becomes the error text, with an empty result.
 */
#include "tools/genmusic/Arranger.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "tools/genmusic/Smf.h"

namespace ostak::genmusic {

namespace {

using smf::kDrumChannel;
// Q is kDivision ticks, the length the melody code gives a quarter note ('q'); E and S are a half
// and a quarter of it, the eighth and sixteenth used by the patterns below.
constexpr uint32_t Q = kDivision;
constexpr uint32_t E = Q / 2;
constexpr uint32_t S = Q / 4;

// Leads take channels 0 to 3 by their index, so the other parts start at 4.
constexpr int kChordChannel = 4;
constexpr int kBassChannel = 5;
constexpr int kPadChannel = 6;

// General MIDI percussion keys
enum Drum {
  Kick = 36,
  SideStick = 37,
  Snare = 38,
  LowTom = 45,
  ClosedHat = 42,
  PedalHat = 44,
  MidTom = 47,
  HiMidTom = 48,
  Crash = 49,
  HiTom = 50,
  Ride = 51,
  Tambourine = 54,
  MuteHiConga = 62,
  OpenHiConga = 63,
  LowConga = 64,
  Maracas = 70,
  Claves = 75,
};

// `intervals` are semitones above the root; `bass` differs from `root` only for a slash chord such
// as "C/E".
struct Chord {
  int root = 0;  // pitch class
  int bass = 0;  // pitch class of the bass note
  std::vector<int> intervals;
};

// In ticks: "C:2,F,G" in four beats gives C at 0 for 2 Q, then F at 2 Q and G at 3 Q, one Q each.
struct ChordSpan {
  uint32_t start;  // within the bar
  uint32_t length;
  Chord chord;
};

// `key` is a MIDI key, -1 for a rest; tied notes are merged into one, so `length` may run past its
// bar.
struct Note {
  uint32_t start;  // within the section
  uint32_t length;
  int key;    // -1 rest
  int voice;  // 1 or 2
};

// One span list per chord bar; a melody, when present, has exactly as many bars.
struct ParsedSection {
  std::vector<std::vector<ChordSpan>> bars;
  std::vector<Note> melody;
  bool hasMelody = false;
  bool secondVoice = false;  // uses "@2"
};

// Thrown by the parsers and Builder, caught in Build to prefix the section name and finally in
// Arrange, which turns the message into the error text.
class Failure {
 public:
  explicit Failure(std::string m) : message(std::move(m)) {}
  std::string message;
};

// Keeps empty fields, so "a||b" gives three parts and a trailing separator an empty last one,
// which the melody check then rejects as a bar of 0 ticks.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Splits on any run of whitespace and drops empty words.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Reads "C", "F#", "Bb" at `pos`; returns the pitch class.
int PitchClass(const std::string& s, std::size_t& pos) {
  static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                           {'G', 7}, {'A', 9}, {'B', 11}};
  // The letter must be upper case, so a 'b' after it is read as a flat: "Bb" is B flat.
  if (pos >= s.size() || !base.count(s[pos])) throw Failure("bad note name in \"" + s + "\"");
  int pc = base.at(s[pos++]);
  if (pos < s.size() && s[pos] == '#') {
    ++pc;
    ++pos;
  } else if (pos < s.size() && s[pos] == 'b') {
    --pc;
    ++pos;
  }
  // Adding 12 keeps "Cb" at 11 instead of −1.
  return (pc + 12) % 12;
}

Chord ParseChord(const std::string& text) {
  static const std::map<std::string, std::vector<int>> qualities = {
      {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},
      {"sus4", {0, 5, 7}},   {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},
  };
  std::size_t pos = 0;
  Chord c;
  c.root = PitchClass(text, pos);
  // The quality is the text between the root and '/', or to the end: "F#m7/E" gives root 6,
  // quality "m7", bass 4.
  const auto slash = text.find('/', pos);
  const std::string quality =
      text.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
  const auto q = qualities.find(quality);
  // Only the nine listed qualities are accepted; an empty quality is the major triad.
  if (q == qualities.end()) throw Failure("unknown chord \"" + text + "\"");
  c.intervals = q->second;
  c.bass = c.root;
  if (slash != std::string::npos) {
    std::size_t b = slash + 1;
    c.bass = PitchClass(text, b);
  }
  return c;
}

std::vector<ChordSpan> ParseChordBar(const std::string& bar, uint32_t barTicks) {
  std::vector<ChordSpan> spans;
  uint32_t given = 0;
  int unsized = 0;
  for (const auto& part : Split(bar, ',')) {
    const auto colon = part.find(':');
    // With no colon the whole part is the chord name; "G:2" is G lasting 2 × Q.
    ChordSpan span{0, 0, ParseChord(part.substr(0, colon))};
    if (colon != std::string::npos) {
      span.length = static_cast<uint32_t>(std::stoi(part.substr(colon + 1))) * Q;
      given += span.length;
    } else {
      ++unsized;
    }
    spans.push_back(span);
  }
  // Given lengths may not exceed the bar, must fill it exactly when all are given, and otherwise
  // leave a remainder that divides evenly among the unsized chords.
  if (given > barTicks || (unsized == 0 && given != barTicks) ||
      (unsized > 0 && (barTicks - given) % unsized != 0))
    throw Failure("chord bar \"" + bar + "\" does not fill the bar");
  uint32_t at = 0;
  for (auto& s : spans) {
    // Unsized chords share what the sized ones leave; starts follow in order with no gaps.
    if (s.length == 0) s.length = (barTicks - given) / unsized;
    s.start = at;
    at += s.length;
  }
  return spans;
}

// 'w', 'h', 'q', 'e', 's' pick the base; each '.' then multiplies by 3/2 and each 't' by 2/3, in
// order, so "q." is 1.5 Q and "et" two thirds of E.
uint32_t Length(const std::string& token, std::size_t pos) {
  static const std::map<char, uint32_t> lengths = {
      {'w', 4 * Q}, {'h', 2 * Q}, {'q', Q}, {'e', E}, {'s', S}};
  if (pos >= token.size() || !lengths.count(token[pos]))
    throw Failure("bad length in \"" + token + "\"");
  uint32_t len = lengths.at(token[pos++]);
  for (; pos < token.size(); ++pos) {
    if (token[pos] == '.')
      len = len * 3 / 2;
    else if (token[pos] == 't')
      len = len * 2 / 3;
    else
      throw Failure("bad length in \"" + token + "\"");
  }
  return len;
}

std::vector<Note> ParseMelody(const std::string& text, uint32_t barTicks, std::size_t& barCount) {
  std::vector<Note> notes;
  int voice = 1;
  uint32_t at = 0;
  const auto bars = Split(text, '|');
  barCount = bars.size();
  for (std::size_t b = 0; b < bars.size(); ++b) {
    uint32_t inBar = 0;
    for (const auto& token : Words(bars[b])) {
      // A voice switch takes no time and lasts until the next one, across bars too.
      if (token == "@1" || token == "@2") {
        voice = token[1] - '0';
        continue;
      }
      const bool tie = token[0] == '~';
      const std::string t = tie ? token.substr(1) : token;
      Note n{at + inBar, 0, -1, voice};
      std::size_t pos = 0;
      if (t.empty()) throw Failure("empty note");
      if (t[0] == 'r') {
        pos = 1;
      } else {
        const int pc = PitchClass(t, pos);
        if (pos >= t.size() || !std::isdigit(static_cast<unsigned char>(t[pos])))
          throw Failure("missing octave in \"" + t + "\"");
        // One digit only, so octaves run 0 to 9; "C4" is 12 × 5 + 0 = 60.
        const int octave = t[pos++] - '0';
        // B#/Cb cross the octave line: keep the written octave of the letter
        int key = 12 * (octave + 1) + pc;
        // "B#3" gives 48 + 0 + 12 = 60 and "Cb4" gives 60 + 11 − 12 = 59.
        if (t[0] == 'B' && pc == 0) key += 12;
        if (t[0] == 'C' && pc == 11) key -= 12;
        n.key = key;
      }
      n.length = Length(t, pos);
      inBar += n.length;
      // A '~' note lengthens the previous note instead of adding one and must share its key; it
      // still counts toward its own bar, which lets a note ring over a barline.
      if (tie) {
        if (notes.empty() || notes.back().key != n.key)
          throw Failure("tie to a different note: " + token);
        notes.back().length += n.length;
      } else {
        notes.push_back(n);
      }
    }
    // Every bar, ties included, must add up to exactly the bar's length.
    if (inBar != barTicks) {
      std::ostringstream m;
      m << "bar " << b + 1 << " holds " << inBar << " ticks, not " << barTicks << ": \"" << bars[b]
        << "\"";
      throw Failure(m.str());
    }
    at += barTicks;
  }
  return notes;
}

// Chord tones in one octave from `low` upwards.
std::vector<int> Voicing(const Chord& c, int low) {
  std::vector<int> keys;
  for (int iv : c.intervals) {
    const int pc = (c.root + iv) % 12;
    // Each tone is raised to the first key at or above `low` with its pitch class: C major from 54
    // gives 60, 64, 55, sorted to 55, 60, 64.
    keys.push_back(low + ((pc - low % 12) + 12) % 12);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

int BassKey(int pc) { return 36 + pc; }  // C2 .. B2
// Bass keys run 36 to 47; a fifth up would pass 47 from F on, so those take a fourth down: C 36 →
// 43, E 40 → 47, F 41 → 36.
int FifthBelowOrAbove(int bassKey) { return bassKey + 7 > 47 ? bassKey - 5 : bassKey + 7; }

class Builder {
 public:
  // barTicks_ is beats × Q.
  explicit Builder(const Tune& t) : tune_(t), barTicks_(static_cast<uint32_t>(t.beats) * Q) {}

  std::vector<uint8_t> Build() {
    std::map<std::string, ParsedSection> sections;
    for (const auto& s : tune_.sections) {
      try {
        // Every section is parsed up front, so a bad section fails even if the form never plays
        // it.
        sections[s.name] = Parse(s);
      } catch (const Failure& f) {
        throw Failure("section " + s.name + ": " + f.message);
      }
    }
    for (std::size_t i = 0; i < tune_.leads.size(); ++i) {
      // Lead i plays on channel i; the second lead is panned to 52, the third to 76, the others
      // centred at 64.
      SetUp(lead_[i], static_cast<int>(i), tune_.leads[i], 100,
            i == 1   ? 52
            : i == 2 ? 76
                     : 64,
            60, 20, "Lead " + std::to_string(i + 1));
    }
    SetUp(chords_, kChordChannel, tune_.chords, 78, 44, 45, 30, "Chords");
    SetUp(bass_, kBassChannel, tune_.bass, 100, 64, 25, 0, "Bass");
    SetUp(pad_, kPadChannel, tune_.pad, 62, 84, 70, 40, "Strings");
    drums_.Name(0, "Drums");
    // Controller 7 is channel volume and 91 reverb depth; drums get no program but take the tune's
    // level through Volume like the others.
    drums_.Control(0, kDrumChannel, 7, Volume(92));
    drums_.Control(0, kDrumChannel, 91, 35);

    uint32_t at = 0;
    uint32_t totalBars = 0;
    // A first pass checks that every named section exists and counts all bars, so the second pass
    // can recognise the tune's last bar.
    for (const auto& play : tune_.form) {
      if (!sections.count(play.section)) throw Failure("unknown section " + play.section);
      totalBars += static_cast<uint32_t>(sections[play.section].bars.size());
    }
    uint32_t bar = 0;
    for (std::size_t p = 0; p < tune_.form.size(); ++p) {
      const Play& play = tune_.form[p];
      const ParsedSection& sec = sections[play.section];
      // lead2 is compared with the lead count only when the section has a second voice, since only
      // voice 2 notes use it as a channel.
      if (play.lead < 0 || play.lead >= static_cast<int>(tune_.leads.size()) || play.lead2 < 0 ||
          (sec.secondVoice && play.lead2 >= static_cast<int>(tune_.leads.size())))
        throw Failure("play of " + play.section + " names a missing lead");
      for (const auto& n : sec.melody) {
        if (n.key < 0) continue;
        const int channel = n.voice == 1 ? play.lead : play.lead2;
        const uint32_t start = at + n.start;
        // Velocity 84 gains 10 on a bar's first tick, 4 on other beats, nothing off the beat, plus
        // the play's dynamics.
        const int accent = start % barTicks_ == 0 ? 10 : start % Q == 0 ? 4 : 0;
        // Notes longer than E lose a twelfth and shorter ones a tenth, so repeated notes are heard
        // apart: a Q note plays Q − Q/12.
        const uint32_t length = n.length > E ? n.length - n.length / 12 : n.length * 9 / 10;
        lead_[channel].Note(start, length, channel, n.key + 12 * play.octave,
                            84 + accent + play.dynamics);
      }
      for (std::size_t b = 0; b < sec.bars.size(); ++b, ++bar) {
        const uint32_t barStart = at + static_cast<uint32_t>(b) * barTicks_;
        const bool last = b + 1 == sec.bars.size();
        // `bar` counts across the whole form, so only the tune's very last bar goes to FinalBar,
        // which replaces both accompaniment and drum pattern there.
        if (bar + 1 == totalBars) {
          FinalBar(barStart, sec.bars[b], play);
        } else {
          // The fill is asked for only on a section's last bar and only when the play wants one.
          Accompany(barStart, bar, sec.bars[b], play);
          Drums(barStart, bar, play, b == 0, last && play.fill);
        }
      }
      at += static_cast<uint32_t>(sec.bars.size()) * barTicks_;
    }

    smf::Track conductor;
    conductor.Name(0, tune_.title);
    conductor.Text(0, "Orvane Stakkal Pro");
    conductor.TimeSignature(0, tune_.beats, 4);
    conductor.KeySignature(0, tune_.sharps, tune_.minor);
    conductor.Tempo(0, tune_.bpm);
    double finalBpm = tune_.bpm;
    // a gentle slowing over the last two bars
    if (totalBars >= 2) {
      // Tempo falls to 94 % at the second-last bar and 86 % at the last; a one-bar tune keeps its
      // tempo.
      conductor.Tempo((totalBars - 2) * barTicks_, tune_.bpm * 0.94);
      finalBpm = tune_.bpm * 0.86;
      conductor.Tempo((totalBars - 1) * barTicks_, finalBpm);
    }
    std::vector<smf::Track> tracks{conductor};
    // The conductor comes first, parts that got no notes are left out, and drums are always kept.
    for (const auto& t : lead_)
      if (t.HasNotes()) tracks.push_back(t.track);
    for (const auto* t : {&chords_, &bass_, &pad_})
      if (t->HasNotes()) tracks.push_back(t->track);
    tracks.push_back(drums_);
    // The file ends at the later of the form's end and the latest tick of any track, plus a
    // ring-out of kRingOutSeconds at the final tempo: 2 s at 120 bpm would be 4 Q.
    uint32_t lastSound = at;
    for (const auto& t : tracks) lastSound = std::max(lastSound, t.LastTick());
    const auto ringOut = static_cast<uint32_t>(std::lround(kRingOutSeconds * finalBpm / 60.0 * Q));
    return smf::FileBytes(1, kDivision, tracks, lastSound + ringOut);
  }

 private:
  // A track plus a count of its notes, so Build can drop tracks that never got any.
  struct Part {
    smf::Track track;
    int notes = 0;
    bool HasNotes() const { return notes > 0; }
    void Note(uint32_t tick, uint32_t len, int ch, int key, int vel) {
      track.Note(tick, len, ch, key, vel);
      ++notes;
    }
  };

  void SetUp(Part& part, int channel, int program, int volume, int pan, int reverb, int chorus,
             const std::string& name) {
    part.track.Name(0, name);
    // Program, then controllers 7 volume, 10 pan, 91 reverb and 93 chorus, all at tick 0 before
    // any note.
    part.track.Program(0, channel, program);
    part.track.Control(0, channel, 7, Volume(volume));
    part.track.Control(0, channel, 10, pan);
    part.track.Control(0, channel, 91, reverb);
    part.track.Control(0, channel, 93, chorus);
  }

  // A part's volume with the tune's level added; General MIDI volume is 40 log10(v / 127) dB.
  int Volume(int designed) const {
    // Multiplying by 10^(levelDb/40) shifts the level by levelDb decibels under that law: −6 dB
    // turns 100 into 71; the clamp keeps 1 to 127.
    const double v = designed * std::pow(10.0, tune_.levelDb / 40.0);
    return std::clamp(static_cast<int>(std::lround(v)), 1, 127);
  }

  ParsedSection Parse(const Section& s) const {
    ParsedSection p;
    for (const auto& bar : Words(s.chords)) p.bars.push_back(ParseChordBar(bar, barTicks_));
    if (p.bars.empty()) throw Failure("no chords");
    // A melody of only whitespace counts as none, and the section plays chords alone.
    if (!Words(s.melody).empty()) {
      std::size_t melodyBars = 0;
      p.melody = ParseMelody(s.melody, barTicks_, melodyBars);
      p.hasMelody = true;
      p.secondVoice =
          std::any_of(p.melody.begin(), p.melody.end(), [](const Note& n) { return n.voice == 2; });
      // Melody and chords must have the same number of bars; an empty chord line has already
      // failed above.
      if (melodyBars != p.bars.size()) {
        std::ostringstream m;
        m << melodyBars << " melody bars against " << p.bars.size() << " chord bars";
        throw Failure(m.str());
      }
    }
    return p;
  }

  const ChordSpan& ChordAt(const std::vector<ChordSpan>& spans, uint32_t offset) const {
    for (const auto& s : spans)
      if (offset < s.start + s.length) return s;
    return spans.back();
  }

  void Accompany(uint32_t barStart, uint32_t bar, const std::vector<ChordSpan>& spans,
                 const Play& play) {
    for (const auto& span : spans) {
      const uint32_t t0 = barStart + span.start;
      // Chord tones sit from key 54 up, the pad's from 62, and the bass uses the slash bass note
      // in 36 to 47.
      const auto voicing = Voicing(span.chord, 54);
      const int root = BassKey(span.chord.bass);
      if (play.pad) {
        for (int k : Voicing(span.chord, 62)) pad_.Note(t0, span.length, kPadChannel, k, 46);
      }
      switch (tune_.style) {
        case Style::Arpeggio: {
          std::vector<int> tones = voicing;
          // A triad gets its lowest tone an octave up as a fourth, so the 0-1-2-3-2-1 pattern
          // always has four tones.
          if (tones.size() < 4) tones.push_back(tones.front() + 12);
          static constexpr int pattern[] = {0, 1, 2, 3, 2, 1};
          for (uint32_t t = 0, i = 0; t < span.length; t += E, ++i) {
            const int vel = (span.start + t) % Q == 0 ? 58 : 50;
            // Each arpeggio note rings up to Q, overlapping the next eighths, but never past the
            // span's end.
            chords_.Note(t0 + t, std::min<uint32_t>(Q, span.length - t), kChordChannel,
                         tones[pattern[i % 6]], vel);
          }
          HalfBass(t0, span.length, root);
          break;
        }
        case Style::Ballad:
          for (uint32_t t = 0; t < span.length; t += 2 * Q) {
            // The chord is struck again each half note, 20 ticks short so repeats are heard; a
            // shorter last piece is cut to the span.
            const uint32_t len = std::min<uint32_t>(2 * Q, span.length - t) - 20;
            for (int k : voicing) chords_.Note(t0 + t, len, kChordChannel, k, 54);
          }
          HalfBass(t0, span.length, root);
          break;
        case Style::Pop: {
          static constexpr uint32_t stabs[] = {0, 3 * E, 4 * E, 6 * E};
          for (uint32_t s : stabs) {
            // Stabs are eighths 0, 3, 4 and 6 of the bar, so each span plays only those that fall
            // inside it.
            if (s < span.start || s >= span.start + span.length) continue;
            for (int k : voicing)
              chords_.Note(barStart + s, E * 3 / 4, kChordChannel, k, s % Q ? 56 : 64);
          }
          for (uint32_t t = 0, i = 0; t < span.length; t += E, ++i) {
            const uint32_t pos = (span.start + t) / E;
            // Eighths are counted from the bar start: the third of each group of eight is the
            // octave, the seventh the fifth, the rest the root; odd eighths are softer.
            const int key = pos % 8 == 2   ? root + 12
                            : pos % 8 == 6 ? FifthBelowOrAbove(root)
                                           : root;
            bass_.Note(t0 + t, E - 30, kBassChannel, key, pos % 2 ? 78 : 90);
          }
          break;
        }
        case Style::OomPah:
          for (uint32_t t = 0; t < span.length; t += Q) {
            // Beats count from the bar start: bass on even beats, root on beats 0 and 4, fifth on
            // 2 and 6; chords on odd beats.
            const uint32_t beat = (span.start + t) / Q;
            if (beat % 2 == 0) {
              bass_.Note(t0 + t, Q * 9 / 10, kBassChannel,
                         beat % 4 == 0 ? root : FifthBelowOrAbove(root), 90);
            } else {
              for (int k : voicing) chords_.Note(t0 + t, Q / 2, kChordChannel, k, 60);
            }
          }
          break;
        case Style::Waltz:
          for (uint32_t t = 0; t < span.length; t += Q) {
            const uint32_t beat = (span.start + t) / Q;
            // The bass plays only on the bar's first beat, the root on even bars and the fifth on
            // odd ones; chords take the other beats, the second a little louder.
            if (beat == 0) {
              bass_.Note(t0 + t, Q * 9 / 10, kBassChannel, bar % 2 ? FifthBelowOrAbove(root) : root,
                         88);
            } else {
              for (int k : voicing)
                chords_.Note(t0 + t, Q * 3 / 5, kChordChannel, k, beat == 1 ? 56 : 50);
            }
          }
          break;
        case Style::Latin: {
          static constexpr uint32_t strums[] = {0, 2 * E, 3 * E, 5 * E, 6 * E};
          for (uint32_t s : strums) {
            if (s < span.start || s >= span.start + span.length) continue;
            int i = 0;
            for (int k : voicing)
              chords_.Note(barStart + s + 8 * i++, E * 9 / 10, kChordChannel, k, s == 0 ? 62 : 54);
          }
          static constexpr std::pair<uint32_t, uint32_t> tresillo[] = {
              {0, 3 * E}, {3 * E, 3 * E}, {6 * E, 2 * E}};
          for (const auto& [s, len] : tresillo) {
            if (s < span.start || s >= span.start + span.length) continue;
            const int key = s == 3 * E ? FifthBelowOrAbove(root) : root;
            bass_.Note(barStart + s, std::min(len, span.start + span.length - s) - 30, kBassChannel,
                       key, 86);
          }
          break;
        }
      }
    }
  }

  // Root for the first half of a long chord, fifth for the second.
  void HalfBass(uint32_t t0, uint32_t length, int root) {
    // A span of four beats or more gets root then fifth, each 20 ticks short of its half.
    if (length >= 4 * Q) {
      bass_.Note(t0, length / 2 - 20, kBassChannel, root, 84);
      bass_.Note(t0 + length / 2, length / 2 - 20, kBassChannel, FifthBelowOrAbove(root), 78);
    } else {
      bass_.Note(t0, length - 20, kBassChannel, root, 84);
    }
  }

  // Every drum hit lasts one sixteenth.
  void Hit(uint32_t tick, int key, int vel) { drums_.Note(tick, S, kDrumChannel, key, vel); }

  void Drums(uint32_t barStart, uint32_t bar, const Play& play, bool sectionStart, bool fill) {
    // drums 0 is silent, 1 a light pattern, 2 and up the full one with crashes and fills.
    if (play.drums == 0) return;
    const bool full = play.drums >= 2;
    if (full && sectionStart) Hit(barStart, Crash, 80);
    const uint32_t beats = static_cast<uint32_t>(tune_.beats);
    // A fill takes the bar's last beat, never in Waltz; fillFrom equal to the bar length means no
    // fill.
    const uint32_t fillFrom =
        fill && full && tune_.style != Style::Waltz ? (beats - 1) * Q : beats * Q;
    for (uint32_t e = 0; e < beats * 2; ++e) {
      const uint32_t t = e * E;
      // The regular pattern stops where a fill begins.
      if (t >= fillFrom) break;
      const uint32_t tick = barStart + t;
      const bool onBeat = e % 2 == 0;
      const uint32_t beat = e / 2;
      switch (tune_.style) {
        case Style::Arpeggio:
        case Style::Ballad:
          if (!full) {
            if (onBeat) Hit(tick, Ride, beat == 0 ? 46 : 38);
            if (onBeat && beat % 2 == 1) Hit(tick, SideStick, 44);
            if (e == 0) Hit(tick, Kick, 52);
          } else {
            Hit(tick, ClosedHat, onBeat ? 50 : 38);
            if (onBeat && beat % 2 == 0) Hit(tick, Kick, 70);
            if (onBeat && beat % 2 == 1) Hit(tick, Snare, 62);
          }
          break;
        case Style::Pop:
          Hit(tick, ClosedHat, onBeat ? 62 : 46);
          if (onBeat && beat % 2 == 0) Hit(tick, Kick, full ? 96 : 76);
          if (full && e == 3) Hit(tick, Kick, 80);
          if (onBeat && beat % 2 == 1) Hit(tick, full ? Snare : SideStick, full ? 92 : 58);
          break;
        case Style::OomPah:
          if (onBeat && beat % 2 == 0) Hit(tick, Kick, 72);
          if (onBeat && beat % 2 == 1) Hit(tick, Tambourine, 58);
          if (full && onBeat && beat % 2 == 1) Hit(tick, Snare, 66);
          if (full && !onBeat) Hit(tick, Tambourine, 44);
          break;
        case Style::Waltz:
          if (!onBeat) break;
          if (beat == 0)
            Hit(tick, Kick, 62);
          else
            Hit(tick, PedalHat, 44);
          if (full) Hit(tick, Ride, beat == 0 ? 52 : 42);
          break;
        case Style::Latin:
          Hit(tick, Maracas, onBeat ? 40 : 52);
          if (e == 2) Hit(tick, MuteHiConga, 64);
          if (e == 6 || e == 7) Hit(tick, OpenHiConga, 70);
          if (e == 4) Hit(tick, LowConga, 58);
          if (e == 0) Hit(tick, Kick, 68);
          if (full) {
            // two-bar clave: three strokes, then two
            const bool three = bar % 2 == 0;
            // The clave alternates by bar across the form: eighths 0, 3 and 6 on even bars, 2 and
            // 4 on odd ones.
            if ((three && (e == 0 || e == 3 || e == 6)) || (!three && (e == 2 || e == 4)))
              Hit(tick, Claves, 70);
            if (e == 3) Hit(tick, Kick, 60);
          }
          break;
      }
    }
    if (fillFrom < beats * Q) {
      // Four sixteenths rising in velocity 64, 73, 82, 91: toms in Pop, congas in Latin, a snare 8
      // softer elsewhere.
      static constexpr int toms[] = {HiTom, HiMidTom, MidTom, LowTom};
      for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t tick = barStart + fillFrom + i * S;
        const int vel = 64 + static_cast<int>(i) * 9;
        switch (tune_.style) {
          case Style::Pop: Hit(tick, toms[i], vel); break;
          case Style::Latin: Hit(tick, i < 2 ? OpenHiConga : LowConga, vel); break;
          default: Hit(tick, Snare, vel - 8); break;
        }
      }
    }
  }

  void FinalBar(uint32_t barStart, const std::vector<ChordSpan>& spans, const Play& play) {
    const auto& last = spans.back();
    // earlier chords of the bar are played as usual; the last one is held to the end
    if (spans.size() > 1) {
      // Earlier chords go through Accompany with bar 0, so a Waltz bass there plays the root.
      std::vector<ChordSpan> lead(spans.begin(), spans.end() - 1);
      Accompany(barStart, 0, lead, play);
    }
    const uint32_t t0 = barStart + last.start;
    // Last chord, bass and pad are held Q/2 past the bar's end, into the ring-out.
    for (int k : Voicing(last.chord, 54))
      chords_.Note(t0, last.length + Q / 2, kChordChannel, k, 60);
    bass_.Note(t0, last.length + Q / 2, kBassChannel, BassKey(last.chord.bass), 86);
    for (int k : Voicing(last.chord, 62)) pad_.Note(t0, last.length + Q / 2, kPadChannel, k, 44);
    // The final bar has no regular pattern, only a crash and kick on its last chord.
    if (play.drums > 0) {
      Hit(t0, Crash, 84);
      Hit(t0, Kick, 80);
    }
  }

  // A reference, so the Tune must outlive the Builder, as it does inside Arrange.
  const Tune& tune_;
  const uint32_t barTicks_;
  // One part per possible lead, indexed by its channel.
  Part lead_[4];
  Part chords_, bass_, pad_;
  smf::Track drums_;
};

}  // namespace

std::vector<uint8_t> Arrange(const Tune& tune, std::string* error) {
  try {
    // One to four leads, bars of 2 to 6 beats and a non-empty form are required before building.
    if (tune.leads.empty() || tune.leads.size() > 4)
      throw Failure("a tune needs one to four leads");
    if (tune.beats < 2 || tune.beats > 6) throw Failure("unsupported bar length");
    if (tune.form.empty()) throw Failure("empty form");
    return Builder(tune).Build();
  } catch (const Failure& f) {
    if (error) *error = tune.file + ": " + f.message;
  } catch (const std::exception& e) {
    if (error) *error = tune.file + ": " + e.what();
  }
  // Every failure returns an empty byte vector; `error` may be null.
  return {};
}

}  // namespace ostak::genmusic
