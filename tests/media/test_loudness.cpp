// How loud the generated sounds and tunes come out, as a player hears them:
// the effects A-weighted, the tunes played through the Debian soundfont the way
// the game plays them; and that the game's economies of synthesis leave them
// sounding as they were written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "tests/media/Loudness.h"
#include "tests/media/MidiRender.h"
#include "tools/genmusic/Arranger.h"
#include "tools/gensound/Effects.h"

using namespace ostak;

namespace {

TEST(Loudness, MeasuresKnownSignals) {
  struct Case {
    double hz, amplitude;
    double rmsDb, aDb, shareBelow150;
  };
  // A-weighting: 0 dB at 1 kHz, -19.1 dB at 100 Hz, -3.2 dB at 500 Hz (IEC 61672 table)
  const Case cases[] = {
      {1000, 1.0, -3.01, -3.01, 0.0},
      {100, 1.0, -3.01, -22.1, 1.0},
      {500, 0.1, -23.01, -26.2, 0.0},
  };
  const double rate = 44100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hz);
    std::vector<double> s(44100);
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = c.amplitude * std::sin(2 * std::numbers::pi * c.hz * i / rate);
    EXPECT_NEAR(loudness::RmsDbfs(s), c.rmsDb, 0.05);
    EXPECT_NEAR(loudness::AWeightedDbfs(s, rate), c.aDb, 0.3);
    EXPECT_NEAR(loudness::EnergyShareBelow(s, rate, 150), c.shareBelow150, 0.05);
  }
}

TEST(EffectLoudness, EachEffectSitsAtItsLevelBesideTheLineChimes) {
  std::map<std::string, std::vector<double>> samples;
  for (const auto& e : gensound::DefaultEffects()) samples[e.file] = e.mix.Samples();
  const double rate = gensound::kSampleRate;
  auto aLevel = [&](const char* file) { return loudness::AWeightedDbfs(samples.at(file), rate); };
  const char* chimes[] = {"One.wav", "Two.wav", "Three.wav", "Four.wav"};
  double reference = 0.0;
  for (const char* f : chimes) reference += aLevel(f) / std::size(chimes);

  struct Case {
    const char* file;
    double lowest, highest;  // dB against the chimes' mean
  };
  const Case cases[] = {
      {"One.wav", -2, 2},    {"Two.wav", -2, 2},  {"Three.wav", -2, 2},
      {"Four.wav", -2, 2},   {"Stop.wav", -3, 3},  // every landing: as clear as a line
      {"Down.wav", -10, -3},                       // every fall step: quieter, still heard
      {"Level.wav", -3, 6},  {"Win.wav", -3, 4},  {"Lost.wav", -3, 4},
  };
  ASSERT_EQ(samples.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const double level = aLevel(c.file) - reference;
    EXPECT_GE(level, c.lowest);
    EXPECT_LE(level, c.highest);
    // Small speakers play next to nothing below 150 Hz.
    EXPECT_LT(loudness::EnergyShareBelow(samples.at(c.file), rate, 150), 0.35);
  }
}

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct TuneFigures {
  std::string file;
  double seconds, rmsDb, aDb, lastTenthDb;
  int peakVoices;
  double meanVoices;
  int opensWhilePlaying;
};

class TuneLoudness : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(kSoundFont)) return;
    for (const auto& tune : genmusic::DefaultTunes()) {
      std::string error;
      const auto r = RenderMidi(genmusic::Arrange(tune, &error), kSoundFont);
      if (!r.ok) {
        error_ = tune.file + ": " + error + r.error;
        return;
      }
      const std::size_t n = r.left.size();
      const auto tenth = static_cast<std::size_t>(0.1 * r.sampleRate);
      figures_.push_back({tune.file, r.Seconds(), loudness::RmsDbfs(r.BothChannels()),
                          loudness::AWeightedDbfs(r.Mid(), r.sampleRate),
                          loudness::RmsDbfs(r.Mid(), n - std::min(n, tenth), n), r.peakVoices,
                          r.meanVoices, r.soundFontOpensWhilePlaying});
    }
  }

  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kSoundFont)) << "setup installs timgm6mb-soundfont";
    ASSERT_EQ(error_, "");
    ASSERT_EQ(figures_.size(), 10u);
  }

  static std::string Table() {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed;
    for (const auto& f : figures_)
      out << f.file << "  " << f.seconds << " s  RMS " << f.rmsDb << " dBFS  A " << f.aDb
          << " dBFS  last 0.1 s " << f.lastTenthDb << " dBFS  voices: at most " << f.peakVoices
          << ", " << f.meanVoices << " on average\n";
    return out.str();
  }

  static inline std::vector<TuneFigures> figures_;
  static inline std::string error_;
};

TEST_F(TuneLoudness, TunesPlayWithinTwoDecibelsOfEachOther) {
  const auto [quietest, loudest] =
      std::minmax_element(figures_.begin(), figures_.end(),
                          [](const auto& a, const auto& b) { return a.rmsDb < b.rmsDb; });
  SCOPED_TRACE(Table());
  EXPECT_LE(loudest->rmsDb - quietest->rmsDb, 2.0);
}

TEST_F(TuneLoudness, TunesEndOnlyWhenTheirLastNotesHaveDiedAway) {
  // The game closes a track at its last tick, cutting whatever still sounds.
  SCOPED_TRACE(Table());
  for (const auto& f : figures_) {
    SCOPED_TRACE(f.file);
    EXPECT_LE(f.lastTenthDb, f.rmsDb - 50.0);
  }
}

TEST_F(TuneLoudness, TunesNeverComeNearThePolyphonyLimit) {
  // A tune that reached the limit would lose notes to the ones after them.
  SCOPED_TRACE(Table());
  const int limit = SynthChoices().polyphony;
  for (const auto& f : figures_) {
    SCOPED_TRACE(f.file);
    EXPECT_LE(f.peakVoices, limit * 7 / 8);
  }
}

TEST_F(TuneLoudness, TunesHaveTheirInstrumentsLoadedBeforeTheyPlay) {
  // The synthesiser loads an instrument when a channel chooses it: while a
  // tune plays, that would be the audio thread waiting for the disk.
  for (const auto& f : figures_) {
    SCOPED_TRACE(f.file);
    EXPECT_EQ(f.opensWhilePlaying, 0);
  }
}

// A tune played as the game plays it and with the synthesiser's own defaults
// for what the game economises on (every voice it could want, the whole
// soundfont in memory, 4th-order interpolation, 44.1 kHz): the same level, the same length, and no
// more difference than the interpolation leaves.
TEST(TuneSynthesis, TheGamesEconomiesLeaveATuneAsWritten) {
  ASSERT_TRUE(std::filesystem::exists(kSoundFont)) << "setup installs timgm6mb-soundfont";
  std::string error;
  const auto tunes = genmusic::DefaultTunes();
  const auto file = genmusic::Arrange(tunes.at(0), &error);
  ASSERT_EQ(error, "");
  SynthChoices full;
  full.polyphony = 256;
  full.loadOnDemand = false;
  SynthChoices wholeFont;
  wholeFont.loadOnDemand = false;
  const SynthChoices game;
  const auto a = RenderMidi(file, kSoundFont, full);
  const auto w = RenderMidi(file, kSoundFont, wholeFont);
  const auto b = RenderMidi(file, kSoundFont, game);
  ASSERT_TRUE(a.ok && b.ok && w.ok) << a.error << b.error << w.error;
  ASSERT_EQ(a.left.size(), b.left.size());
  ASSERT_EQ(a.left.size(), w.left.size());
  // Only the polyphony differs: sample for sample the same.
  double most = 0.0;
  for (std::size_t i = 0; i < a.left.size(); ++i)
    most = std::max({most, std::abs(a.left[i] - w.left[i]), std::abs(a.right[i] - w.right[i])});
  EXPECT_EQ(most, 0.0) << tunes.at(0).file;
  // Loaded on demand, each sample is held on its own rather than beside its
  // neighbours in one block, and the interpolation at its very ends reads no
  // neighbour: a few frames in a thousand differ, some 60 dB below the tune.
  // An instrument missing or loaded wrong would differ everywhere it plays.
  std::vector<double> difference;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < w.left.size(); ++i) {
    difference.push_back(w.left[i] - b.left[i]);
    difference.push_back(w.right[i] - b.right[i]);
    if (w.left[i] != b.left[i] || w.right[i] != b.right[i]) ++differing;
  }
  EXPECT_LT(differing, w.left.size() / 100) << tunes.at(0).file;
  EXPECT_LT(loudness::RmsDbfs(difference), loudness::RmsDbfs(w.BothChannels()) - 55.0)
      << tunes.at(0).file;
  // And against the synthesiser's 4th-order interpolation at 44.1 kHz: the level within a
  // tenth of a decibel, the length to the block.
  full.linearInterpolation = false;
  full.sampleRate = 44100;
  const auto c = RenderMidi(file, kSoundFont, full);
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_NEAR(loudness::RmsDbfs(c.BothChannels()), loudness::RmsDbfs(b.BothChannels()), 0.1);
  EXPECT_NEAR(c.Seconds(), b.Seconds(), 0.01);
}

}  // namespace
