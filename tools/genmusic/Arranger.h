#pragma once
// Tunes are written as a lead line and a chord per bar; the arranger adds bass,
// chords, an optional string pad and drums in the tune's style and writes the
// Standard MIDI File.
//
// Lead notation: bars separated by '|', notes separated by blanks. A note is a
// pitch (C4 = middle C, sharps '#', flats 'b') or 'r' for a rest, then a length:
// w h q e s (whole ... sixteenth), '.' dotted, 't' triplet. '~' before a note ties
// it to the previous one; "@1" / "@2" hands the line to the play's first or
// second lead instrument (for question-and-answer phrases).
// Chord notation: one chord per bar, blank-separated; "C,G7" splits a bar evenly,
// "C:2,G:1" gives beats. Qualities: "" m 7 m7 maj7 dim sus4 6 m6, "/E" for the bass.
#include <cstdint>
#include <string>
#include <vector>

namespace ostak::genmusic {

enum class Style {
  Arpeggio,  // broken chords in eighths, soft drums
  Ballad,    // held chords re-struck every half bar
  Pop,       // chord stabs, driving eighth bass, backbeat
  OomPah,    // bass on 1 and 3, chords on 2 and 4
  Waltz,     // bass on 1, chords on 2 and 3
  Latin,     // tresillo bass, strummed guitar, hand drums
};

struct Section {
  std::string name;
  std::string chords;
  std::string melody;  // empty: accompaniment only
};

struct Play {
  std::string section;
  int lead = 0;       // channel (index into Tune::leads) for "@1" phrases
  int lead2 = 1;      // channel for "@2" phrases
  int octave = 0;     // lead line shifted by whole octaves
  int drums = 1;      // 0 none, 1 light, 2 full
  bool pad = false;   // sustained strings under the tune
  bool fill = false;  // drum fill in the section's last beat
  int dynamics = 0;   // added to the lead's velocity
};

struct Tune {
  std::string file;
  std::string title;
  double bpm = 100;
  int beats = 4;  // per bar, quarter-note beats
  int sharps = 0;
  bool minor = false;
  std::vector<int> leads;  // General MIDI programs (0-based) for channels 0..3
  int chords = 0;
  int bass = 32;
  int pad = 48;
  Style style = Style::Pop;
  std::vector<Section> sections;
  std::vector<Play> form;  // played in order; the last bar of the last play ends the tune
  // Added to every part's channel volume, in decibels: the instruments of the
  // General MIDI soundfont differ in loudness, so each tune is trimmed to play
  // as loud as the others through Debian's soundfont (the media loudness test
  // renders them and shows each tune's level when they drift apart).
  double levelDb = 0.0;
};

constexpr int kDivision = 480;  // ticks per quarter note
// The track ends this long after its last note stops, so that the releases and
// the reverberation have died away when a player closes it at its end.
constexpr double kRingOutSeconds = 2.5;

// The file's bytes, or an empty vector with `error` set when the notation is wrong.
std::vector<uint8_t> Arrange(const Tune& tune, std::string* error);

// The ten default tunes, in playlist order.
std::vector<Tune> DefaultTunes();

}  // namespace ostak::genmusic
