#pragma once
// Everything the game core tells the world around it. The core draws the
// well, the labels, the preview and the hint bars, and tells what happened in
// the game (GameEvent); which buttons, pictures, menu items and title follow
// is the window's choice. The core never asks what the screen shows.
// The desktop program implements it with Qt; tests and the simulator
// implement it with recorders.
#include <array>
#include <cstdint>
#include <string>

#include "core/PlayEvent.h"

namespace ostak {

enum class Label { Score, Lines, Level };

// What happened in the game, in the order it happens.
enum class GameEvent {
  Started,      // a new game runs (Start, New Game, or a type change during a game)
  Paused,       // by Pause, the pause key, a minimised window or a lost focus
  Resumed,      // a paused game goes on (Start, or the window restored)
  Ended,        // the well is full: the game stops running
  OverShown,    // the ended game's well is drawn as it finished
  TypeChanged,  // a Game Type command set the type (Game::Settings().GameType)
};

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

  // Called as it happens, after the game's state says so.
  virtual void Happened(GameEvent event) = 0;

  // The New Game question (language text 37); true when answered OK.
  virtual bool ConfirmNewGame() = 0;

  // What happened in play, told as it happens whatever the sound setting: the
  // shell chooses how it sounds. How long the game is held after it is the
  // game's own rule, on its clock (a replay must hold the same).
  virtual void Played(const PlayEvent& event) = 0;

  // The high-score check that closes the game-over sequence (does nothing
  // when the program is closing or the check has run for this game).
  virtual void CheckHighScore() = 0;
};

}  // namespace ostak
