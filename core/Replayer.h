#pragma once
// Plays a recording on its own game and virtual clock, the way the live game
// ran: at each step's moment everything due up to then runs first, then the
// step is delivered as its input was. Headless by default; a host sees it all.
#include <cstddef>
#include <cstdint>

#include "core/Clock.h"
#include "core/Game.h"
#include "core/Recording.h"

namespace ostak {

// A host that shows nothing and answers every question yes.
class QuietHost final : public Host {
 public:
  void DrawCell(int, int, int) override {}
  void PresentWell() override {}
  void SetLabel(Label, int64_t) override {}
  void SetHintBars(const std::array<bool, 10>&) override {}
  void ShowPreview(const Preview&) override {}
  void Happened(GameEvent) override {}
  bool ConfirmNewGame() override { return true; }
  void PlaySound(const std::string&) override {}
  int64_t PlaySoundWait(const std::string&) override { return 0; }
  void CheckHighScore() override {}
};

class Replayer {
 public:
  // The recording is copied; host null plays headless.
  Replayer(const Recording& recording, Game::EngineFactory factory, Host* host = nullptr);
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Plays on to the moment `us` from the start on the game clock (never back:
  // seeking back is a new Replayer played to the moment, which is instant).
  void AdvanceTo(int64_t us);
  // Plays on until the game ends, or until nothing more can happen.
  void PlayToEnd();
  // When the next thing falls due or the next step comes, from the start;
  // nullopt when neither will.
  std::optional<int64_t> NextEventUs() const;

  bool Ended() const { return game_.CurrentRecording().Finished; }
  int64_t NowUs() const { return clock_.NowUs(); }
  // The recorded length, or the last step's moment if it is later.
  int64_t LengthUs() const;
  size_t StepsApplied() const { return next_; }
  const Recording& Source() const { return recording_; }
  GameResult Result() const;
  Game& game() { return game_; }
  const Game& game() const { return game_; }

 private:
  // Runs one thing: what falls due or the next step, whichever comes first,
  // when it comes no later than `limit`. False when nothing does.
  bool RunNext(int64_t limit);

  Recording recording_;
  VirtualClock clock_;
  QuietHost quiet_;
  Game game_;
  size_t next_ = 0;
};

// Plays a recording through headless: the result it reaches.
GameResult PlayThrough(const Recording& recording, Game::EngineFactory factory);
// True when the recording, played through headless, ends its game with the
// result it holds: the check before a replay is kept.
bool ReachesItsResult(const Recording& recording, Game::EngineFactory factory);

}  // namespace ostak
