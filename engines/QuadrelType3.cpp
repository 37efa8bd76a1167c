#include "PieceSets.h"
#include "QuadrelTypes.h"

namespace ostak {

QuadrelType3::QuadrelType3(bool magic) {
  AddSet(FiveCellSet(), 1, 7);
  // Unlike the classic grease, this one leaves the cells above it on the floor.
  if (magic) AddMagicPieces({8, 9, 10, 11, 12}, 30, false);
}

}  // namespace ostak
