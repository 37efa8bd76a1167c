// Recorded games replayed on their own clock reach the same well, totals and
// piece count by the same path: a seeded table over all ten game types, played
// by a small player that clears rows, with pauses, holds, the pad, setting
// changes, magic pieces and late timers thrown in.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "core/Replayer.h"
#include "engines/EngineFactory.h"
#include "tests/support/LivePlayer.h"

namespace ostak {

// Steps printed readably when a comparison fails.
void PrintTo(const RecordedStep& step, std::ostream* out) {
  *out << "{" << step.AtUs << "us kind " << int(step.StepKind) << " what " << int(step.What)
       << " value " << step.Value << "}";
}

namespace {

using testing::LivePlayer;
using testing::Tally;

TEST(Replay, EveryGameTypeReplaysToTheSameWellTotalsAndPath) {
  Tally tally;
  for (int type = 1; type <= kGameTypes; ++type)
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE("type " + std::to_string(type) + " seed " + std::to_string(seed));
      LivePlayer live(type, seed * 7919 + static_cast<uint32_t>(type), tally);
      live.Play();
      const Recording& rec = live.game().CurrentRecording();
      ASSERT_TRUE(rec.Finished);
      const GameRecord& end = live.game().State();
      EXPECT_EQ(rec.Result,
                (GameResult{end.Score, end.Lines, end.Level, live.game().Globals().PiecesDealt}));

      Replayer replay(rec, &MakeEngine);
      replay.PlayToEnd();
      ASSERT_TRUE(replay.Ended());
      EXPECT_EQ(replay.Result(), rec.Result);
      EXPECT_EQ(replay.game().State().Cells, end.Cells);
      // The same path: each step was taken at the same moment and did the same.
      const auto& again = replay.game().CurrentRecording().Steps;
      size_t same = 0;
      while (same < again.size() && same < rec.Steps.size() && again[same] == rec.Steps[same])
        ++same;
      EXPECT_EQ(same, rec.Steps.size()) << "of " << again.size() << " replayed steps";
      if (same < rec.Steps.size() && same < again.size()) {
        EXPECT_EQ(again[same], rec.Steps[same]) << "the first that differs";
      }
      EXPECT_EQ(replay.game().CurrentRecording().LengthUs, rec.LengthUs);
    }
  // The table reaches what it means to test.
  EXPECT_EQ(tally.games, 4 * kGameTypes);
  EXPECT_GT(tally.levelUps, 3);
  EXPECT_GT(tally.dripActions, 0);
  EXPECT_GT(tally.pauses, 10);
  EXPECT_GT(tally.holds, 10);
  EXPECT_GT(tally.padSteps, 50);
  EXPECT_GT(tally.settingSteps, 10);
  EXPECT_GT(tally.lateTimers, 100);
}

// Seeking is a new replay played to the moment: it stands exactly where the
// replay that played on stood at that moment.
TEST(Replay, SeekingLandsWhereThePlayStood) {
  Tally tally;
  LivePlayer live(1, 42, tally);
  live.Play();
  const Recording& rec = live.game().CurrentRecording();
  Replayer playing(rec, &MakeEngine);
  for (int64_t at : {int64_t{0}, int64_t{1'234'567}, rec.LengthUs / 3, rec.LengthUs / 2}) {
    playing.AdvanceTo(at);
    Replayer seeking(rec, &MakeEngine);
    seeking.AdvanceTo(at);
    EXPECT_EQ(seeking.game().State().Cells, playing.game().State().Cells) << at;
    EXPECT_EQ(seeking.Result(), playing.Result()) << at;
    EXPECT_EQ(seeking.StepsApplied(), playing.StepsApplied()) << at;
  }
}

// A recording changed by one step no longer reaches its result: the check
// before a replay is kept catches it.
TEST(Replay, AChangedStepChangesTheGame) {
  Tally tally;
  LivePlayer live(3, 1, tally);
  live.Play();
  Recording rec = live.game().CurrentRecording();
  ASSERT_GT(rec.Steps.size(), 100u);
  int changed = 0;
  for (size_t i = 0; i < rec.Steps.size(); i += rec.Steps.size() / 10) {
    Recording bad = rec;
    RecordedStep& step = bad.Steps[i];
    if (step.StepKind != RecordedStep::Kind::Key) continue;
    step.What =
        static_cast<uint8_t>(step.What == uint8_t(Action::Drop) ? Action::MoveLeft : Action::Drop);
    Replayer replay(bad, &MakeEngine);
    replay.PlayToEnd();
    if (!(replay.Result() == rec.Result &&
          replay.game().State().Cells == live.game().State().Cells))
      ++changed;
  }
  EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace ostak
