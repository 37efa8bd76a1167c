#pragma once
// The game core's requests, answered on the game window: cells into the well,
// labels, buttons, pictures, menu items, the New Game question and sounds.
#include "core/Host.h"

namespace ostak {

class MainWindow;

class GameHost final : public Host {
 public:
  explicit GameHost(MainWindow& window) : window_(window) {}

  void DrawCell(int col, int row, int value) override;
  void PresentWell() override;
  void SetLabel(Label label, int64_t value) override;
  void SetHintBars(const std::array<bool, 10>& shown) override;
  void ShowPreview(const Preview& preview) override;
  void SetWindowTitle(const std::string& title) override;
  void ShowPausePicture(bool shown) override;
  void ShowGameOverPicture(bool shown) override;
  void ShowStartButton(ButtonPair pair, bool startShown) override;
  void EnableMenuItem(MenuItem item, bool enabled) override;
  void FocusWell() override;
  bool ConfirmNewGame() override;
  void PlaySound(const std::string& file) override;
  int64_t PlaySoundWait(const std::string& file) override;
  void CheckHighScore() override;
  void GameTypeApplied(int gameType) override;

 private:
  MainWindow& window_;
};

}  // namespace ostak
