#pragma once
// Everything the game core tells the world around it. The core never asks
// what the screen shows: it keeps its own title, buttons and window state.
// The desktop program implements it with Qt; tests and the simulator
// implement it with recorders.
#include <array>
#include <cstdint>
#include <string>

namespace ostak {

enum class Label { Score, Lines, Level };
enum class MenuItem { RotateRight, RotateLeft, NewGame, HighScore };
enum class ButtonPair { Small, Large };  // cmdStart/cmdPause at 96 dpi, cmdStart2/cmdPause2 at 120

// The 15 cells of the next-piece grid (3 rows of 5) and the grid's shift.
struct Preview {
  std::array<int, 15> Pictures{};  // cell value shown in each grid cell, 0 = empty
  int ShiftX = 0;                  // twips added to every cell's home position
  int ShiftY = 0;
  bool operator==(const Preview&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // Rendering: cells go into the back buffer; PresentWell copies it whole to the screen.
  virtual void DrawCell(int col, int row, int value) = 0;
  virtual void PresentWell() = 0;
  virtual void SetLabel(Label label, int64_t value) = 0;
  virtual void SetHintBars(const std::array<bool, 10>& shown) = 0;
  virtual void ShowPreview(const Preview& preview) = 0;

  virtual void SetWindowTitle(const std::string& title) = 0;

  virtual void ShowPausePicture(bool shown) = 0;
  virtual void ShowGameOverPicture(bool shown) = 0;
  // Shows the Start button of the pair (Pause hidden and disabled) or the other way round.
  virtual void ShowStartButton(ButtonPair pair, bool startShown) = 0;
  virtual void EnableMenuItem(MenuItem item, bool enabled) = 0;
  virtual void FocusWell() = 0;

  // The New Game question (language text 37); true when answered OK.
  virtual bool ConfirmNewGame() = 0;

  // Effect sounds by file name ("Stop.wav"). PlaySoundWait returns how long the
  // game must be held, in microseconds (0 when nothing plays).
  virtual void PlaySound(const std::string& file) = 0;
  virtual int64_t PlaySoundWait(const std::string& file) = 0;

  // The high-score check of the game-over sequence (does nothing when the
  // program is closing or the check has run for this game).
  virtual void CheckHighScore() = 0;

  // A Game Type command has set the type and title: the window updates its
  // check marks, saves the settings and shows the type's best score.
  virtual void GameTypeApplied(int /*gameType*/) {}
};

}  // namespace ostak
