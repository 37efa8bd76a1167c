#include "PieceSets.h"
#include "QuadrelTypes.h"

namespace ostak {

// Ids 1-7 the four-cell pieces, 8-14 the five-cell ones, 15-19 the first five
// small ones, each painted with its number in its own set.
QuadrelType5::QuadrelType5(bool magic) {
  AddSet(FourCellSet(), 1, 7);
  AddSet(FiveCellSet(), 8, 7);
  AddSet(SmallSet(), 15, 5);
  SetOrdinaryPieces(19);
  if (magic) AddMagicPieces({20, 21, 22, 23, 24}, 24, false);
}

}  // namespace ostak
