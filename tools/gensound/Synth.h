#pragma once
// A tiny additive synthesiser for the game's effect sounds: everything is
// mixed into one mono buffer of doubles, then written as 16-bit PCM.
#include <cstdint>
#include <string>
#include <vector>

namespace ostak::gensound {

constexpr int kSampleRate = 44100;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midiNote);

class Mix {
 public:
  explicit Mix(double seconds);

  double Seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
  const std::vector<double>& Samples() const { return samples_; }

  // Struck metal: slightly inharmonic partials, the high ones dying first.
  void Bell(double start, double freq, double amp, double decay = 0.35);
  // Mallet on wood: strong fundamental, a quick fourth-partial knock.
  void Mallet(double start, double freq, double amp, double length = 0.35);
  // Brass-like tone: harmonics that open up with the attack, vibrato on long notes.
  // `wah` > 0 closes the tone again towards the end (a muted-horn droop).
  void Horn(double start, double length, double freq, double amp, double wah = 0.0,
            double bendSemitones = 0.0);
  // Short high tick for a piece moving one row.
  void Tick(double start, double amp);
  // Low falling thump with a puff of filtered noise: the weight of a landing piece.
  void Thud(double start, double amp);
  // Hard wood struck on wood: the few modes of a small bar, dying fast, over a
  // short click. Its energy lies in the middle range that small speakers play.
  void Knock(double start, double freq, double amp);

  // Scales the whole mix so that its peak is `peak` (0..1).
  void Normalise(double peak);
  // Short fade-in and fade-out so the file starts and ends at rest (no clicks).
  void Fade(double inSeconds, double outSeconds);

 private:
  void Add(std::size_t index, double value);
  std::vector<double> samples_;
  uint32_t noise_ = 0x2545F491u;  // fixed seed: the files come out the same every build
  double Noise();
};

// 16-bit PCM mono RIFF/WAVE bytes of the mix.
std::vector<uint8_t> WaveBytes(const Mix& mix);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace ostak::gensound
