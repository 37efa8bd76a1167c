// What synthesising each default tune costs, as the game synthesises it and
// with each of its economies undone in turn: processor time per second of
// music (this thread's, so a busy machine stretches it less than the wall
// clock), the level each comes out at, and the voices that sound. Prints
// figures; asserts nothing.
//   ostak_music_bench [SOUNDFONT [TUNE]]         (scripts/bench-music.sh)
#include <cstdio>
#include <string>
#include <vector>

#include "tests/media/Loudness.h"
#include "tests/media/MidiRender.h"
#include "tools/genmusic/Arranger.h"

using namespace ostak;

namespace {

struct Variant {
  const char* name;
  SynthChoices choices;
};

std::vector<Variant> Variants() {
  const SynthChoices game;
  std::vector<Variant> v = {{"as the game plays", game}};
  SynthChoices c = game;
  c.polyphony = 256;
  v.push_back({"polyphony 256", c});
  c = game;
  c.linearInterpolation = false;
  v.push_back({"4th-order interpolation", c});
  c = game;
  c.sampleRate = 44100;
  v.push_back({"44.1 kHz", c});
  c = game;
  c.effects = true;
  v.push_back({"reverb and chorus", c});
  c = game;
  c.loadOnDemand = false;
  v.push_back({"whole soundfont loaded", c});
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string font = argc > 1 ? argv[1] : "/usr/share/sounds/sf2/TimGM6mb.sf2";
  const std::string only = argc > 2 ? argv[2] : "";
  const auto tunes = genmusic::DefaultTunes();
  std::printf("%-14s %7s %7s %7s", "tune", "seconds", "voices", "mean");
  for (const auto& v : Variants()) std::printf("  %24s", v.name);
  std::printf("\n%-31s", "");
  for (size_t i = 0; i < Variants().size(); ++i) std::printf("  %24s", "ms of CPU a second, dBFS");
  std::printf("\n");
  for (const auto& tune : tunes) {
    if (!only.empty() && tune.file.find(only) == std::string::npos) continue;
    std::string error;
    const auto file = genmusic::Arrange(tune, &error);
    bool first = true;
    for (const auto& v : Variants()) {
      const auto r = RenderMidi(file, font, v.choices);
      const double cpu = r.renderCpuSeconds;
      if (!r.ok) {
        std::printf("%s: %s\n", tune.file.c_str(), r.error.c_str());
        return 1;
      }
      if (first)
        std::printf("%-14s %7.1f %7d %7.1f", tune.file.c_str(), r.Seconds(), r.peakVoices,
                    r.meanVoices);
      first = false;
      std::printf("  %16.2f %7.1f", 1000.0 * cpu / r.Seconds(),
                  loudness::RmsDbfs(r.BothChannels()));
    }
    std::printf("\n");
  }
  std::printf(
      "(10 ms a second is 1 %% of a core; the synthesiser's calls only, in blocks of 64 frames:\n"
      " neither the soundfont's loading nor the storing of the frames)\n");
  return 0;
}
