#include "PieceSets.h"
#include "QuadrelTypes.h"

namespace ostak {

// The Quintel pieces under the Quintel ids, in their spawn state only.
QuadrelType6::QuadrelType6() {
  AddSet(FourCellSet(), 1, 7, true);
  AddSet(FiveCellSet(), 8, 7, true);
  AddSet(SmallSet(), 15, 5, true);
  SetOrdinaryPieces(19);
}

}  // namespace ostak
