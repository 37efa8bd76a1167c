#pragma once
// A host that records what the game shows and plays, for the simulator and tests.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "shell/media/EffectSounds.h"

namespace ostak {

class SimHost final : public Host {
 public:
  void DrawCell(int, int, int) override { ++drawnCells; }
  void PresentWell() override { ++presents; }
  void SetLabel(Label label, int64_t value) override { labels[label] = value; }
  void SetHintBars(const std::array<bool, 10>& shown) override { hints = shown; }
  void ShowPreview(const Preview& p) override {
    preview = p;
    ++previewShows;
  }

  void Happened(GameEvent event) override { events.push_back(event); }
  bool ConfirmNewGame() override {
    ++questions;
    return answerOk;
  }
  // Records the event, and its sound by file name as the game window picks it.
  void Played(const PlayEvent& event) override {
    plays.push_back(event);
    const auto sound = SoundOf(event);
    if (sound && soundsOn()) sounds.emplace_back(FileOf(*sound));
  }
  void CheckHighScore() override { ++highScoreChecks; }

  // Everything recorded, open to the driver.
  long drawnCells = 0;
  long presents = 0;
  std::map<Label, int64_t> labels;
  std::array<bool, 10> hints{};
  Preview preview;
  int previewShows = 0;
  bool minimised = false;
  std::vector<GameEvent> events;
  // The last event, or nullopt when nothing has happened yet.
  std::optional<GameEvent> LastEvent() const {
    if (events.empty()) return std::nullopt;
    return events.back();
  }
  bool answerOk = true;
  int questions = 0;
  std::vector<PlayEvent> plays;
  std::function<bool()> soundsOn = [] { return true; };  // the "Play Sounds" setting
  std::vector<std::string> sounds;
  int highScoreChecks = 0;
};

}  // namespace ostak
