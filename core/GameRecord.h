#pragma once
// The game record: the well, the falling piece and the running totals.
#include <array>
#include <cstdint>

namespace ostak {

inline constexpr int kColumns = 10;
inline constexpr int kRows = 18;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kPictureCount = 21;  // cell values 0..20
inline constexpr int kExplosionPicture = 20;
// The middle of every flashing animation: flash, clear, flash.
inline constexpr int kFlashSequence[3] = {kExplosionPicture, 0, kExplosionPicture};
inline constexpr int16_t kTrue = -1;  // a 16-bit boolean's "true"

// Told of every attempt to address a cell outside the well. No rule may do
// that; the soak test installs one to catch any rule that does.
using CellGuard = void (*)(int col, int row);
inline CellGuard& OutOfWellGuard() {
  static CellGuard guard = nullptr;
  return guard;
}

struct GameRecord {
  std::array<int32_t, kCellCount> Cells{};  // column-fastest, (row-1)*10 + (col-1)
  int16_t Lines = 0;
  int16_t Piece = 0;
  int16_t NextPiece = 0;
  int16_t PieceX = 0;
  int16_t PieceY = 0;
  int16_t Turn = 0;
  int64_t Score = 0;
  int16_t Level = 0;
  int16_t Running = 0;

  static constexpr int IndexOf(int col, int row) { return (row - 1) * kColumns + (col - 1); }
  static constexpr bool InWell(int col, int row) {
    return col >= 1 && col <= kColumns && row >= 1 && row <= kRows;
  }
  // A coordinate outside the well reads as empty and writes nowhere, so that a
  // faulty rule cannot reach the memory beside the well.
  int32_t& Cell(int col, int row) {
    if (!InWell(col, row)) [[unlikely]]
      return Stray(col, row);
    return Cells[IndexOf(col, row)];
  }
  int32_t Cell(int col, int row) const {
    if (!InWell(col, row)) [[unlikely]]
      return Stray(col, row);
    return Cells[IndexOf(col, row)];
  }
  bool IsRunning() const { return Running != 0; }

 private:
  static int32_t& Stray(int col, int row) {
    if (CellGuard guard = OutOfWellGuard()) guard(col, row);
    static int32_t scratch;
    scratch = 0;
    return scratch;
  }
};

}  // namespace ostak
