#pragma once
// The game core's requests, answered on the game window: cells into the well,
// labels, the New Game question and sounds; and what follows each thing that
// happens in the game: the Start or Pause button, the pause and game-over
// pictures, the Rotate items, the title and the focus.
#include "core/Host.h"
#include "shell/mainwindow/GameFace.h"

namespace ostak {

class GameHost final : public Host {
 public:
  explicit GameHost(GameFace& window) : window_(window) {}

  void DrawCell(int col, int row, int value) override;
  void PresentWell() override;
  void SetLabel(Label label, int64_t value) override;
  void SetHintBars(const std::array<bool, 10>& shown) override;
  void ShowPreview(const Preview& preview) override;
  void Happened(GameEvent event) override;
  bool ConfirmNewGame() override;
  // The event's sound from the effect table, while the Sound option is on;
  // the game is held for the sounds the table says it waits for.
  void Played(const PlayEvent& event) override;
  void CheckHighScore() override;

  // The player chose a language: a paused window takes its paused title.
  void LanguageChanged();
  // The window's pictures were drawn anew (another window size): the pause
  // and game-over pictures that show are read again.
  void ReloadPictures();

 private:
  void ShowPausePicture(bool shown);
  void ShowGameOverPicture(bool shown);
  // The Start button of the window's pair (Pause hidden and disabled) or the other way round.
  void ShowStartButton(bool startShown);
  // The Rotate items can be changed only between games of a type whose pieces turn.
  void EnableRotateItems(bool enabled);
  void ShowPausedTitle();
  // Back from the paused title to the game type's; any other title stays.
  void LeavePausedTitle();
  void ShowTypeTitle();

  GameFace& window_;
  bool pausedTitleShown_ = false;
};

}  // namespace ostak
