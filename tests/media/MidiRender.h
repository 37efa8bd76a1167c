#pragma once
// Plays a MIDI file through FluidSynth as fast as the machine allows, the way
// the game's music player plays it: from the start until the player's tick
// reaches the file's last tick, where the game closes the track.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/media/SynthChoices.h"

namespace ostak {

struct MidiRendering {
  bool ok = false;
  std::string error;
  double sampleRate = 0.0;
  std::size_t frames = 0;           // up to the last tick
  std::vector<double> left, right;  // the frames, when rendered into memory
  int peakVoices = 0;               // the most voices sounding at once
  double meanVoices = 0.0;          // over the whole rendering
  // How often the synthesiser opened the soundfont file to load samples:
  // before the tune began (its instruments made ready, as the game does), and
  // while it played (where the game's audio thread would wait for the disk).
  int soundFontOpensBefore = 0;
  int soundFontOpensWhilePlaying = 0;
  // Processor time of the synthesiser's calls alone: neither the soundfont's
  // loading nor the storing of what they rendered.
  double renderCpuSeconds = 0.0;

  double Seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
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

// Interleaved stereo 16-bit frames, as the game's stream into the sound server takes them.
using MidiPieceSink = std::function<void(const int16_t* samples, std::size_t frames)>;
// As RenderMidi, but as the game's stream renders a tune it keeps: 16-bit
// frames in pieces of `pieceFrames`, each handed to `piece` as it is made,
// the last being the piece in which the player's tick reached the last tick.
// `left` and `right` stay empty.
MidiRendering RenderMidiPieces(const std::vector<uint8_t>& file, const std::string& soundFont,
                               const SynthChoices& choices, const MidiPieceSink& piece,
                               int pieceFrames = 1024, double maxSeconds = 600.0);

}  // namespace ostak
