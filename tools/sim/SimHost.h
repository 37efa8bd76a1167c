#pragma once
// A host that records what the game shows and plays, for the simulator and tests.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/Host.h"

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

  void SetWindowTitle(const std::string& t) override { title = t; }

  void ShowPausePicture(bool shown) override { pausePicture = shown; }
  void ShowGameOverPicture(bool shown) override { gameOverPicture = shown; }
  void ShowStartButton(ButtonPair pair, bool startShown) override {
    startVisible[static_cast<int>(pair)] = startShown;
    lastPair = pair;
  }
  void EnableMenuItem(MenuItem item, bool enabled) override { menuEnabled[item] = enabled; }
  void FocusWell() override {}
  bool ConfirmNewGame() override {
    ++questions;
    return answerOk;
  }
  void PlaySound(const std::string& file) override { sounds.push_back(file); }
  int64_t PlaySoundWait(const std::string& file) override {
    sounds.push_back(file);
    return soundWaitUs;
  }
  void CheckHighScore() override { ++highScoreChecks; }

  // Everything recorded, open to the driver.
  long drawnCells = 0;
  long presents = 0;
  std::map<Label, int64_t> labels;
  std::array<bool, 10> hints{};
  Preview preview;
  int previewShows = 0;
  std::string title = "Orvane Stakkal Pro";
  bool minimised = false;
  bool pausePicture = false;
  bool gameOverPicture = false;
  std::array<bool, 2> startVisible{true, true};
  ButtonPair lastPair = ButtonPair::Small;
  std::map<MenuItem, bool> menuEnabled;
  bool answerOk = true;
  int questions = 0;
  std::vector<std::string> sounds;
  int64_t soundWaitUs = 0;  // sounds have no duration unless a test gives one
  int highScoreChecks = 0;
};

}  // namespace ostak
