/*
 * Fills game type 4's table with seven five-cell pieces as ids 1 to 7.
 */
#include "PieceSets.h"
#include "QuadrelTypes.h"

namespace ostak {

QuadrelType4::QuadrelType4() { AddSet(FiveCellSet(), 1, 7, true); }

}  // namespace ostak
