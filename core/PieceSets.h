#pragma once
// The three families of ordinary pieces. Several engines deal the same piece
// under different ids, so each shape, its column parts, its turning limit and
// its preview layout are kept here once.
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "core/PiecePicture.h"

namespace ostak {

struct PieceTemplate {
  using Offsets = std::vector<std::pair<int, int>>;  // (dx, dy)
  PieceTemplate(const PiecePicture& picture, std::vector<ColumnPart> columns,
                std::vector<int> previewCells, int previewShiftX, int previewShiftY,
                RotationLimit turnLimit = {})
      : parts(std::move(columns)),
        preview(std::move(previewCells)),
        shiftX(previewShiftX),
        shiftY(previewShiftY),
        limit(turnLimit) {
    for (int k = 0; k < picture.states; ++k)
      states.emplace_back(picture.offsets[k].begin(), picture.offsets[k].begin() + picture.cells);
  }

  std::vector<Offsets> states;    // right-turning order
  std::vector<ColumnPart> parts;  // in the order of the part flags
  std::vector<int> preview;       // grid cells 0..14 of the spawn shape
  int shiftX;                     // twips
  int shiftY;
  RotationLimit limit;
};

// Bar, J, L, Z, S, T and square.
const PieceSet& FourCellSet();
// Knob over a row of four, S, Z, row of three over a pair at its right, at
// its left, plus and F, each of five cells.
const PieceSet& FiveCellSet();
// Single block, domino, two corners, bar of three, T and square.
const PieceSet& SmallSet();

}  // namespace ostak
