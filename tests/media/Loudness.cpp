/*
 * Measures a mono sample buffer's level in dB full scale, either plain or after A-weighting, and
 * finds what share of its energy lies below a frequency. Filtering runs chains of second-order IIR
 * sections (Biquad) over the samples one at a time through Filter. The A-weighting chain comes
 * from bilinear-transformed poles and is scaled to unit gain at 1 kHz. The split uses two-section
 * Butterworth low- and high-pass chains. Every level goes through ToDb, which returns -200 for
 * silence or no samples.
 */
#include "tests/media/Loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace ostak::loudness {

namespace {

constexpr double kPi = std::numbers::pi;

// Direct-form-I section whose x and y fields keep the last two inputs and outputs, so a section
// carries state from one sample to the next.
struct Biquad {
  double b0, b1, b2, a1, a2;  // a0 = 1
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  // Evaluates the transfer function at z^-1 = e^(-i·omega), with omega in radians per sample.
  std::complex<double> Response(double omega) const {
    const std::complex<double> z1 = std::polar(1.0, -omega), z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
  }
};

double Energy(const std::vector<double>& s) {
  double e = 0.0;
  for (double v : s) e += v * v;
  return e;
}

// Mean power in dB: for example, energy 50 over 100 samples gives 10·log10(0.5) ≈ -3.01, the
// full-scale sine figure.
double ToDb(double energy, std::size_t count) {
  if (count == 0 || energy <= 0.0) return -200.0;
  return 10.0 * std::log10(energy / static_cast<double>(count));
}

// The chain is passed by value, so stepping changes only this copy's states; each sample goes
// through every section in order.
std::vector<double> Filter(std::vector<Biquad> chain, const std::vector<double>& in) {
  std::vector<double> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    double v = in[i];
    for (auto& f : chain) v = f.Step(v);
    out[i] = v;
  }
  return out;
}

// Analog pole at -w (rad/s) through the bilinear transform.
double DigitalPole(double hz, double sampleRate) {
  // k is ω·T/2, with ω = 2π·hz and T = 1/sampleRate; the analog pole maps to z = (1-k)/(1+k). At
  // 48 kHz, 1000 Hz gives k ≈ 0.0654 and a pole near 0.877.
  const double k = 2.0 * kPi * hz / (2.0 * sampleRate);
  return (1.0 - k) / (1.0 + k);
}

std::vector<Biquad> AWeighting(double sampleRate) {
  // The curve's poles (IEC 61672): 20.6 Hz and 12194 Hz twice, 107.7 Hz and 737.9 Hz once;
  // four zeros at 0 Hz, and two more at Nyquist from the transform.
  const double p1 = DigitalPole(20.598997, sampleRate);
  const double p2 = DigitalPole(107.65265, sampleRate);
  const double p3 = DigitalPole(737.86223, sampleRate);
  const double p4 = DigitalPole(12194.217, sampleRate);
  // The numerator (1,-2,1) is (1 - z^-1)², which puts two zeros at DC; (1,2,1) puts two at
  // Nyquist. Each denominator places that section's pair of poles.
  std::vector<Biquad> chain = {
      {1, -2, 1, -2 * p1, p1 * p1},
      {1, -2, 1, -(p2 + p3), p2 * p3},
      {1, 2, 1, -2 * p4, p4 * p4},
  };
  // Multiplies the response of every section at 1 kHz, then folds the inverse magnitude into the
  // first section's numerator only, so the whole chain reads 0 dB there.
  std::complex<double> at1k = 1.0;
  for (const auto& f : chain) at1k *= f.Response(2.0 * kPi * 1000.0 / sampleRate);
  const double g = 1.0 / std::abs(at1k);
  chain[0].b0 *= g;
  chain[0].b1 *= g;
  chain[0].b2 *= g;
  return chain;
}

// RBJ cookbook sections; two of them with these Q make a fourth-order Butterworth.
constexpr double kButterworthQ[] = {0.54119610, 1.3065630};

// Cookbook coefficients, each divided by a0 to fit the Biquad layout, in which a0 is 1.
Biquad LowPass(double hz, double q, double sampleRate) {
  const double w = 2.0 * kPi * hz / sampleRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha, c = std::cos(w);
  return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Biquad HighPass(double hz, double q, double sampleRate) {
  const double w = 2.0 * kPi * hz / sampleRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha, c = std::cos(w);
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

double RmsDbfs(const std::vector<double>& samples) { return ToDb(Energy(samples), samples.size()); }

// to is clamped to the buffer length but from is not; when from ≥ to, the count is 0 and the
// result is -200.
double RmsDbfs(const std::vector<double>& samples, std::size_t from, std::size_t to) {
  to = std::min(to, samples.size());
  double e = 0.0;
  for (std::size_t i = from; i < to; ++i) e += samples[i] * samples[i];
  return ToDb(e, to > from ? to - from : 0);
}

double AWeightedDbfs(const std::vector<double>& samples, double sampleRate) {
  return RmsDbfs(Filter(AWeighting(sampleRate), samples));
}

// The same samples are filtered once by each chain, each starting from zeroed state; a silent
// signal gives 0.
double EnergyShareBelow(const std::vector<double>& samples, double sampleRate, double hz) {
  std::vector<Biquad> low, high;
  for (double q : kButterworthQ) {
    low.push_back(LowPass(hz, q, sampleRate));
    high.push_back(HighPass(hz, q, sampleRate));
  }
  const double lowEnergy = Energy(Filter(low, samples));
  const double highEnergy = Energy(Filter(high, samples));
  return lowEnergy + highEnergy > 0.0 ? lowEnergy / (lowEnergy + highEnergy) : 0.0;
}

}  // namespace ostak::loudness
