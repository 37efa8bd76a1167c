#include <algorithm>
#include <iterator>

#include "core/PieceSets.h"
#include "engines/AdvancedEngine.h"
#include "engines/EngineFactory.h"

namespace ostak {
namespace {

constexpr MagicIds kMagic8{8, 9, 10, 11, 12};  // bomb, drip, grease, destroyer, builder
constexpr MagicIds kMagic20{20, 21, 22, 23, 24};
const PieceSet& (*const Four)() = &FourCellSet;
const PieceSet& (*const Five)() = &FiveCellSet;
const PieceSet& (*const Small)() = &SmallSet;

// The ten game types. Sets: {set, first id, pieces}; each piece is painted
// with its number in its own set.
// clang-format off
const GameTypeRules kGameTypeTable[] = {
    // type  sets                                      ordinary  magic     1 in  grease above  turns  splits
    {1,  {{Four, 1, 7}},                                  7,  {},        0,   false,        true,  false},  // Classic Quadrel
    {2,  {{Four, 1, 7}},                                  7,  {},        0,   false,        false, true},   // Advanced Quadrel
    {3,  {{Five, 1, 7}},                                  7,  {},        0,   false,        true,  false},  // Real Quintel
    {4,  {{Five, 1, 7}},                                  7,  {},        0,   false,        false, true},   // Advanced Real Quintel
    {5,  {{Four, 1, 7}, {Five, 8, 7}, {Small, 15, 5}},    19, {},        0,   false,        true,  false},  // Quintel
    {6,  {{Four, 1, 7}, {Five, 8, 7}, {Small, 15, 5}},    19, {},        0,   false,        false, true},   // Advanced Quintel
    {7,  {{Small, 1, 7}},                                 7,  {},        0,   false,        true,  false},  // Kids Quadrel
    {8,  {{Four, 1, 7}},                                  7,  kMagic8,   35,  true,         true,  false},  // Magic Quadrel
    {9,  {{Four, 1, 7}, {Five, 8, 7}, {Small, 15, 5}},    19, kMagic20,  24,  false,        true,  false},  // Magic Quintel
    {10, {{Five, 1, 7}},                                  7,  kMagic8,   30,  false,        true,  false},  // Magic Real Quintel
};
// clang-format on

}  // namespace

std::unique_ptr<Engine> MakeEngine(int gameType) {
  const auto* row = std::find_if(std::begin(kGameTypeTable), std::end(kGameTypeTable),
                                 [gameType](const GameTypeRules& r) { return r.type == gameType; });
  const GameTypeRules& rules = row == std::end(kGameTypeTable) ? kGameTypeTable[0] : *row;
  if (rules.splits) return std::make_unique<AdvancedEngine>(rules);
  return std::make_unique<Engine>(rules);
}

}  // namespace ostak
