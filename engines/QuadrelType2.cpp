/*
 * Fills game type 2's table with the seven four-cell pieces as ids 1 to 7.
 */
#include "PieceSets.h"
#include "QuadrelTypes.h"

namespace ostak {

QuadrelType2::QuadrelType2() { AddSet(FourCellSet(), 1, 7, true); }

}  // namespace ostak
