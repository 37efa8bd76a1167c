#pragma once
// Loudness figures of a mono signal, for keeping the generated sounds and
// tunes at levels a player hears as even.
#include <vector>

namespace ostak::loudness {

// Root-mean-square level in dB relative to full scale (a full-scale sine reads -3).
double RmsDbfs(const std::vector<double>& samples);

// The same after the standard A-weighting curve (0 dB at 1 kHz), which follows
// how loud the ear finds each frequency: low rumble counts for little.
double AWeightedDbfs(const std::vector<double>& samples, double sampleRate);

// Share (0..1) of the signal's energy below `hz`, split by fourth-order
// Butterworth low- and high-pass filters, whose powers add up to the whole.
double EnergyShareBelow(const std::vector<double>& samples, double sampleRate, double hz);

// Level of `samples[from, to)` in dB full scale.
double RmsDbfs(const std::vector<double>& samples, std::size_t from, std::size_t to);

}  // namespace ostak::loudness
