#pragma once
// The game types, one row each: everything that tells one type from another.
// The core takes its title from here, the engines their pieces and rules, the
// shell its Game Type menu, the range of the stored "Quadrel Type" and the
// best-ten files, so a new type is a new row (and its pictures, if it has new
// pieces). The table lives in the core, the lowest layer, so that every
// layer reads the same rows.
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/Engine.h"
#include "core/PieceSets.h"

namespace ostak {

// The groups of the Game Type menu, in menu order, between separators.
enum class MenuFamily { Kids, Quadrel, Quintel, RealQuintel };

struct GameType {
  int id;                   // the number stored as "Quadrel Type"
  const char* name;         // in the window title and the best-ten window
  const char* menuItem;     // object name of its Game Type menu item
  const char* menuCaption;  // the item's caption, with its access key
  MenuFamily menuFamily;    // the menu shows a family's types by id
  const char* scoreFile;    // its best-ten file in the "scores" folder
  GameTypeRules rules;
};

// The magic pieces take the ids after the ordinary ones.
inline constexpr MagicIds kMagicFrom8{8, 9, 10, 11, 12};  // bomb, drip, grease, destroyer, builder
inline constexpr MagicIds kMagicFrom20{20, 21, 22, 23, 24};

// By id, from 1. Sets: {set, first id, pieces}; each piece is painted with its
// number in its own set.
// clang-format off
inline constexpr GameType kGameTypeTable[] = {
    // id name                     menu item               caption                   family                    best ten
    //    sets                                                                       ordinary magic      1 in grease above turns splits
    {1,  "Classic Quadrel",       "mnuClassicQuadrel",    "&Classic Quadrel",       MenuFamily::Quadrel,     "scores.lst",
         {{{{&FourCellSet, 1, 7}}},                                                  7,  {},           0,  false,       true,  false}},
    {2,  "Advanced Quadrel",      "mnuAdvancedQuadrel",   "Advanced Q&uadrel",      MenuFamily::Quadrel,     "scores2.lst",
         {{{{&FourCellSet, 1, 7}}},                                                  7,  {},           0,  false,       false, true}},
    {3,  "Real Quintel",          "mnuQuintel",           "&Real Quintel",          MenuFamily::RealQuintel, "scores3.lst",
         {{{{&FiveCellSet, 1, 7}}},                                                  7,  {},           0,  false,       true,  false}},
    {4,  "Advanced Real Quintel", "mnuAdvancedQuintel",   "A&dvanced Real Quintel", MenuFamily::RealQuintel, "scores4.lst",
         {{{{&FiveCellSet, 1, 7}}},                                                  7,  {},           0,  false,       false, true}},
    {5,  "Quintel",               "mnuQuintel2",          "&Quintel",               MenuFamily::Quintel,     "scores5.lst",
         {{{{&FourCellSet, 1, 7}, {&FiveCellSet, 8, 7}, {&SmallSet, 15, 5}}},        19, {},           0,  false,       true,  false}},
    {6,  "Advanced Quintel",      "mnuAdvancedQuintel2",  "&Advanced Quintel",      MenuFamily::Quintel,     "scores6.lst",
         {{{{&FourCellSet, 1, 7}, {&FiveCellSet, 8, 7}, {&SmallSet, 15, 5}}},        19, {},           0,  false,       false, true}},
    {7,  "Kids Quadrel",          "mnuKidsQuadrel",       "&Kids Quadrel",          MenuFamily::Kids,        "scores7.lst",
         {{{{&SmallSet, 1, 7}}},                                                     7,  {},           0,  false,       true,  false}},
    {8,  "Magic Quadrel",         "mnuMagicQuadrel",      "&Magic Quadrel",         MenuFamily::Quadrel,     "scores8.lst",
         {{{{&FourCellSet, 1, 7}}},                                                  7,  kMagicFrom8,  35, true,        true,  false}},
    {9,  "Magic Quintel",         "mnuMagicQuintel",      "Ma&gic Quintel",         MenuFamily::Quintel,     "scores9.lst",
         {{{{&FourCellSet, 1, 7}, {&FiveCellSet, 8, 7}, {&SmallSet, 15, 5}}},        19, kMagicFrom20, 24, false,       true,  false}},
    {10, "Magic Real Quintel",    "mnuMagicRealQuintel",  "Mag&ic Real Quintel",    MenuFamily::RealQuintel, "scores10.lst",
         {{{{&FiveCellSet, 1, 7}}},                                                  7,  kMagicFrom8,  30, false,       true,  false}},
};
// clang-format on

inline constexpr int kGameTypes = static_cast<int>(std::size(kGameTypeTable));

// The row of a type; a type outside the table counts as the first.
constexpr const GameType& GameTypeOf(int type) {
  return (type >= 1 && type <= kGameTypes) ? kGameTypeTable[type - 1] : kGameTypeTable[0];
}

// What every row must hold; a table that fails stops the build (below) or,
// for a table made in a test, the test. Ids run 1, 2, ... in order; texts are
// present and names, menu items and files each used once; the pieces drawn
// are the pieces the sets deal; magic pieces come with a chance and a chance
// with magic pieces.
constexpr bool GameTypeRowsComplete(std::span<const GameType> rows) {
  auto present = [](const char* text) { return text && *text; };
  auto same = [](const char* a, const char* b) { return std::string_view(a) == b; };
  if (rows.empty()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const GameType& row = rows[i];
    if (row.id != static_cast<int>(i) + 1) return false;
    if (!present(row.name) || !present(row.menuItem) || !present(row.menuCaption) ||
        !present(row.scoreFile))
      return false;
    for (std::size_t j = 0; j < i; ++j)
      if (same(row.name, rows[j].name) || same(row.menuItem, rows[j].menuItem) ||
          same(row.scoreFile, rows[j].scoreFile))
        return false;
    const GameTypeRules& rules = row.rules;
    int dealt = 0;
    bool gap = false;
    for (const SetUse& use : rules.sets) {
      if (use.count == 0 && use.firstId == 0) {  // unused
        gap = true;
        continue;
      }
      // A used set names its pieces. Checked when the program runs only: built
      // with the null-pointer sanitizer, the compiler cannot compare a
      // function's address with null in a constant expression.
      if (!std::is_constant_evaluated() && !use.set) return false;
      if (gap || use.count <= 0 || use.firstId != dealt + 1) return false;
      dealt += use.count;
    }
    if (dealt == 0 || rules.ordinaryPieces != dealt) return false;
    const bool magic = rules.magicIds.bomb != 0;
    if (magic != (rules.magicOneIn > 0) || (magic && rules.magicIds.bomb <= dealt)) return false;
  }
  return true;
}
static_assert(GameTypeRowsComplete(kGameTypeTable), "every game type needs a complete row");

// "Classic Quadrel" and the rest, by game type.
inline const char* GameTypeName(int type) { return GameTypeOf(type).name; }

}  // namespace ostak
