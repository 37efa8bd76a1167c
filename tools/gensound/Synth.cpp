/*
 * Builds effect sounds sample by sample in a Mix's buffer of doubles, then turns that buffer into
 * WAVE bytes and a file. Each voice method works out its own envelope and waveform from the time
 * since its start and sums it into the buffer through Add, so voices overlap simply by adding.
 * Tick, Thud and Knock draw from the one xorshift state, so the order of these calls changes the
 * noise each one gets. A finished mix is scaled by Normalise and shaped by Fade. WaveBytes then
 * clips it to ±1 and quantises it to 16 bits, and WriteFile stores the bytes through a temporary
 * file and a rename.
 */
#include "tools/gensound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace ostak::gensound {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Emits the low `bytes` bytes of value, least significant first, as RIFF needs; for example 16
// with 2 bytes gives 0x10 0x00.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

// Twelve equal steps per octave; note 72 gives 440·2^(3/12) ≈ 523.25 Hz.
double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// The length is truncated to whole samples: 0.06 s gives 2646 silent samples.
Mix::Mix(double seconds) : samples_(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}

// Voices may run past the end of the mix; those samples are dropped instead of growing the buffer.
void Mix::Add(std::size_t index, double value) {
  if (index < samples_.size()) samples_[index] += value;
}

double Mix::Noise() {
  // xorshift32: cheap, and reproducible from the fixed seed
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  // Maps the 32-bit state onto about −1 to 1: 0 gives −1, and 2^32−1 gives just under 1.
  return static_cast<double>(noise_) / 2147483648.0 - 1.0;
}

void Mix::Bell(double start, double freq, double amp, double decay) {
  struct Partial {
    double ratio, gain, decayScale;
  };
  static constexpr Partial partials[] = {
      {1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {3.01, 0.25, 0.45}, {4.17, 0.12, 0.3}, {5.43, 0.07, 0.2}};
  // The bell rings for six time constants of its fundamental, by which point it has fallen to e^-6
  // (about 0.25%).
  const double length = decay * 6.0;
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  const auto count = static_cast<std::size_t>(length * kSampleRate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // A 2 ms linear ramp keeps the onset from clicking.
    const double attack = std::min(1.0, t / 0.002);
    double v = 0.0;
    for (const auto& p : partials) {
      const double f = freq * p.ratio;
      // Partials above 45% of the sample rate (about 19.8 kHz) are skipped so they cannot alias;
      // C7 at 2093 Hz keeps all five, since 5.43 × 2093 ≈ 11.4 kHz.
      if (f > kSampleRate * 0.45) continue;
      v += p.gain * std::exp(-t / (decay * p.decayScale)) * std::sin(kTwoPi * f * t);
    }
    Add(first + i, amp * attack * v);
  }
}

void Mix::Mallet(double start, double freq, double amp, double length) {
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  // Rendered for four time constants of the body; the knock near four times the pitch has died
  // away within about 0.1 s.
  const auto count = static_cast<std::size_t>(length * 4.0 * kSampleRate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = std::min(1.0, t / 0.0015);
    const double body = std::exp(-t / length) * std::sin(kTwoPi * freq * t);
    const double knock = 0.35 * std::exp(-t / 0.02) * std::sin(kTwoPi * freq * 3.98 * t);
    Add(first + i, amp * attack * (body + knock));
  }
}

void Mix::Horn(double start, double length, double freq, double amp, double wah,
               double bendSemitones) {
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  const double release = 0.06;
  // The note sounds for a further 60 ms release after `length`, during which env falls linearly to
  // zero.
  const auto count = static_cast<std::size_t>((length + release) * kSampleRate);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double env = std::min(1.0, t / 0.025);
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / release);
    // The tone brightens as the lips settle, and a long note gets vibrato.
    double bright = 0.35 + 0.4 * std::min(1.0, t / 0.06);
    // wah darkens the tone linearly over the note's length; the 0.01 floor keeps a zero length
    // from dividing by zero.
    if (wah > 0.0) bright *= 1.0 - wah * std::min(1.0, t / std::max(0.01, length));
    const double vibrato =
        t > 0.18 ? 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, (t - 0.18) / 0.2) : 0.0;
    // The bend reaches its full interval at the end of `length` and then holds there; −0.6
    // semitones multiplies the pitch by 2^(−0.05) ≈ 0.966.
    const double bend =
        std::pow(2.0, bendSemitones * std::min(1.0, t / std::max(0.01, length)) / 12.0);
    const double f = freq * bend * (1.0 + vibrato);
    // The phase is accumulated, not computed as f·t, because f changes with bend and vibrato and
    // sin(2πft) would jump as f moves.
    phase += kTwoPi * f / kSampleRate;
    double v = 0.0;
    double gain = 1.0;
    // Harmonic n gets amplitude bright^(n−1)/n, up to twelve harmonics and below 45% of the sample
    // rate; with bright 0.75 the second harmonic is 0.75/2 = 0.375.
    for (int n = 1; n <= 12 && f * n < kSampleRate * 0.45; ++n) {
      v += gain / n * std::sin(phase * n);
      gain *= bright;
    }
    Add(first + i, amp * env * v);
  }
}

void Mix::Tick(double start, double amp) {
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  // The tick lasts 50 ms (2205 samples), about four times its longest decay of 12 ms.
  const auto count = static_cast<std::size_t>(0.05 * kSampleRate);
  double low = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = std::min(1.0, t / 0.0008);
    const double n = Noise();
    low += 0.25 * (n - low);  // the noise minus its low part: a soft "tk"
    const double v = 0.7 * std::exp(-t / 0.009) * std::sin(kTwoPi * 1400.0 * t) +
                     0.25 * std::exp(-t / 0.012) * std::sin(kTwoPi * 700.0 * t) +
                     0.2 * std::exp(-t / 0.003) * (n - low);
    Add(first + i, amp * attack * v);
  }
}

void Mix::Thud(double start, double amp) {
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  const auto count = static_cast<std::size_t>(0.25 * kSampleRate);
  double phase = 0.0;
  double lp1 = 0.0, lp2 = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = std::min(1.0, t / 0.002);
    const double f = 55.0 + 95.0 * std::exp(-t / 0.03);  // the knock drops in pitch
    phase += kTwoPi * f / kSampleRate;
    // Two one-pole low-passes in a row leave only a dull rumble of the noise, the puff under the
    // thump.
    lp1 += 0.08 * (Noise() - lp1);
    lp2 += 0.08 * (lp1 - lp2);
    const double v = std::exp(-t / 0.07) * std::sin(phase) + 1.6 * std::exp(-t / 0.025) * lp2 +
                     0.15 * std::exp(-t / 0.01) * std::sin(kTwoPi * 330.0 * t);
    Add(first + i, amp * attack * v);
  }
}

void Mix::Knock(double start, double freq, double amp) {
  // a free bar's first three modes
  struct Mode {
    double ratio, gain, decay;
  };
  static constexpr Mode modes[] = {{1.0, 1.0, 0.1}, {2.76, 0.55, 0.045}, {5.40, 0.25, 0.02}};
  const auto first = static_cast<std::size_t>(start * kSampleRate);
  const auto count = static_cast<std::size_t>(0.3 * kSampleRate);
  double low = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = std::min(1.0, t / 0.0007);
    double v = 0.0;
    for (const auto& m : modes) {
      if (freq * m.ratio > kSampleRate * 0.45) continue;
      v += m.gain * std::exp(-t / m.decay) * std::sin(kTwoPi * freq * m.ratio * t);
    }
    const double n = Noise();
    low += 0.3 * (n - low);  // the click: noise without its low part
    v += 0.3 * std::exp(-t / 0.004) * (n - low);
    Add(first + i, amp * attack * v);
  }
}

void Mix::Normalise(double peak) {
  double top = 0.0;
  for (double s : samples_) top = std::max(top, std::abs(s));
  // An all-silent mix is left as it is instead of dividing by zero.
  if (top <= 0.0) return;
  // A top of 2.0 with peak 0.7 scales every sample by 0.35.
  for (double& s : samples_) s *= peak / top;
}

void Mix::Fade(double inSeconds, double outSeconds) {
  const std::size_t n = samples_.size();
  // Both fade lengths are capped at the mix length; on a very short mix the two ramps overlap and
  // both factors apply.
  const auto in = std::min(n, static_cast<std::size_t>(inSeconds * kSampleRate));
  const auto out = std::min(n, static_cast<std::size_t>(outSeconds * kSampleRate));
  // A linear ramp that starts from 0 at the first sample; when `in` is 0 the loop does not run.
  for (std::size_t i = 0; i < in; ++i) samples_[i] *= static_cast<double>(i) / in;
  for (std::size_t i = 0; i < out; ++i) {
    // raised cosine to zero: no corner at the end
    const double x = static_cast<double>(i) / out;
    // The last sample gets x = 0 and so becomes exactly zero, and the factor rises towards 1 at
    // the start of the fade-out.
    samples_[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
  }
}

std::vector<uint8_t> WaveBytes(const Mix& mix) {
  const auto& s = mix.Samples();
  // Two bytes per sample; the RIFF size written below is 36 plus this, which is everything after
  // the first eight bytes.
  const auto dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  PutLE(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, kSampleRate, 4);
  // Byte rate and block align for one 16-bit channel: 88200 bytes per second and 2 bytes per
  // frame.
  PutLE(out, kSampleRate * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  tag("data");
  PutLE(out, dataBytes, 4);
  for (double v : s) {
    const double clipped = std::clamp(v, -1.0, 1.0);
    // Clipping comes before scaling, so 1.0 becomes 32767 and −1.0 becomes −32767; the cast to
    // uint16_t keeps the two's-complement bits.
    const auto q = static_cast<int16_t>(std::lround(clipped * 32767.0));
    PutLE(out, static_cast<uint16_t>(q), 2);
  }
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target and renamed over it, so a half-written file never remains.
  const std::string temp = path + ".part";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    // A failed open or write returns false before the rename, so the target file is not touched.
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace ostak::gensound
