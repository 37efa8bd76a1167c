// The replay benchmark's figures (scripts/bench-replay.sh): what recording
// costs a game, the time to seek to the end of a long game, the processor
// share of watching at 8x, and the size of a 10-minute game's file.
#include <time.h>

#include <cstdio>
#include <vector>

#include "core/ReplayFile.h"
#include "core/Replayer.h"
#include "engines/EngineFactory.h"
#include "tests/support/LivePlayer.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
  using namespace ostak;
  // A long game: the player keeps playing for many pieces at the first level.
  testing::Tally tally;
  testing::LivePlayer live(1, 2026, tally, 6000);
  GameTestAccess::Settings(live.game()).StartLevel = 0;
  GameTestAccess::Settings(live.game()).FillLines = false;
  const double playStart = CpuSeconds();
  live.Play();
  const double playCpu = CpuSeconds() - playStart;
  const Recording& rec = live.game().CurrentRecording();
  const double minutes = static_cast<double>(rec.LengthUs) / 60e6;
  std::printf("game: %.1f minutes on the game clock, %zu steps, %d pieces, score %lld\n", minutes,
              rec.Steps.size(), rec.Result.Pieces, static_cast<long long>(rec.Result.Score));

  // Recording: the same steps appended as the game appends them, alone.
  const double appendStart = CpuSeconds();
  for (int round = 0; round < 100; ++round) {
    std::vector<RecordedStep> steps;
    for (const RecordedStep& s : rec.Steps) {
      auto place = steps.end();
      while (place != steps.begin() && std::prev(place)->AtUs > s.AtUs) --place;
      steps.insert(place, s);
    }
    if (steps.size() != rec.Steps.size()) return 1;
  }
  const double appendCpu = (CpuSeconds() - appendStart) / 100;
  std::printf("recording: %.3f ms of the live game's %.1f ms of processor time (%.4f %%)\n",
              appendCpu * 1e3, playCpu * 1e3, 100 * appendCpu / playCpu);

  // Seeking to the end: a new replay played to the last moment, as the bar does.
  const int seeks = 20;
  const double seekStart = CpuSeconds();
  for (int i = 0; i < seeks; ++i) {
    Replayer seek(rec, &MakeEngine);
    seek.AdvanceTo(seek.LengthUs());
    if (!seek.Ended()) return 1;
  }
  const double seekMs = (CpuSeconds() - seekStart) / seeks * 1e3;
  std::printf("seek to the end: %.2f ms for %.1f minutes, %.2f ms for 30 minutes (at that rate)\n",
              seekMs, minutes, seekMs * 30 / minutes);

  // Watching at 8x: 60 steps a second of eight times the game clock, headless.
  Replayer watch(rec, &MakeEngine);
  const int64_t frameUs = 8 * 1'000'000 / 60;
  const double watchStart = CpuSeconds();
  int64_t at = 0;
  while (!watch.Ended() && at < watch.LengthUs()) watch.AdvanceTo(at += frameUs);
  const double watchCpu = CpuSeconds() - watchStart;
  const double wallSeconds = static_cast<double>(at) / 8e6;
  std::printf("watching at 8x (the game, without drawing): %.3f %% of a core\n",
              100 * watchCpu / wallSeconds);

  const std::string bytes = EncodeReplay(rec);
  std::printf("file: %zu bytes for %.1f minutes, %.1f KiB for 10 minutes\n", bytes.size(), minutes,
              static_cast<double>(bytes.size()) / minutes * 10 / 1024);
  return 0;
}
