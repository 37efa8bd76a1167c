#pragma once
// Plays a MIDI file through FluidSynth into memory, as fast as the machine
// allows, the way the game's music player plays it: from the start until the
// player's tick reaches the file's last tick, where the game closes the track.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/media/SynthChoices.h"

namespace ostak {

struct MidiRendering {
  bool ok = false;
  std::string error;
  double sampleRate = 0.0;
  std::vector<double> left, right;  // up to the last tick
  int peakVoices = 0;               // the most voices sounding at once
  double meanVoices = 0.0;          // over the whole rendering
  // How often the synthesiser opened the soundfont file to load samples:
  // before the tune began (its instruments made ready, as the game does), and
  // while it played (where the game's audio thread would wait for the disk).
  int soundFontOpensBefore = 0;
  int soundFontOpensWhilePlaying = 0;

  double Seconds() const { return sampleRate > 0 ? left.size() / sampleRate : 0.0; }
  // Both channels one after the other: the energy of the stereo signal.
  std::vector<double> BothChannels() const;
  // (left + right) / 2, for filters that need one signal.
  std::vector<double> Mid() const;
};

// As the game synthesises (`choices`), with the tune's instruments loaded
// before it plays as the game loads them; `maxSeconds` caps the rendering for
// files whose end is never reached.
MidiRendering RenderMidi(const std::vector<uint8_t>& file, const std::string& soundFont,
                         const SynthChoices& choices = {}, double maxSeconds = 600.0);

}  // namespace ostak
