/*
 * Fills game type 7's table with seven small pieces as ids 1 to 7.
 */
#include "PieceSets.h"
#include "QuadrelTypes.h"

namespace ostak {

QuadrelType7::QuadrelType7() { AddSet(SmallSet(), 1, 7); }

}  // namespace ostak
