// The game-type table: a row with a field missing or clashing with another
// row is refused, and the program's rows with one more type make a whole
// table whose new engine deals what its row says.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/GameTypes.h"
#include "engines/AdvancedEngine.h"

namespace ostak::testing {
namespace {

// A type the program does not have, written as a new row would be; its
// texts are the test's own, so that no real row can take them.
constexpr GameType kEleventh{kGameTypes + 1,
                             "Test Magic Kids Quadrel",
                             "mnuTestMagicKidsQuadrel",
                             "Test Magic K&ids Quadrel",
                             MenuFamily::Kids,
                             "scores-test.lst",
                             {{{{&SmallSet, 1, 7}}}, 7, kMagicFrom8, 35, false, false, true}};

std::vector<GameType> ProgramRowsAnd(const GameType& extra) {
  std::vector<GameType> rows(std::begin(kGameTypeTable), std::end(kGameTypeTable));
  rows.push_back(extra);
  return rows;
}

TEST(GameTypeTable, OneMoreRowIsAWholeTable) {
  const std::vector<GameType> rows = ProgramRowsAnd(kEleventh);
  EXPECT_TRUE(GameTypeRowsComplete(rows));

  AdvancedEngine engine(rows.back().rules);
  EXPECT_EQ(engine.Pieces().size(), 12u);  // the seven small pieces and the five magic ones
  EXPECT_TRUE(engine.MagicPieces());
  EXPECT_FALSE(engine.Rotates());
  EXPECT_TRUE(engine.Splits());
  EXPECT_EQ(engine.DripPiece(), kMagicFrom8.drip);
}

TEST(GameTypeTable, ARowMissingOrClashingIsRefused) {
  struct Fault {
    const char* what;
    std::function<void(GameType&)> spoil;
  };
  const Fault faults[] = {
      {"no name", [](GameType& t) { t.name = nullptr; }},
      {"empty name", [](GameType& t) { t.name = ""; }},
      {"no menu item", [](GameType& t) { t.menuItem = nullptr; }},
      {"no caption", [](GameType& t) { t.menuCaption = nullptr; }},
      {"no best-ten file", [](GameType& t) { t.scoreFile = nullptr; }},
      {"an id out of order", [](GameType& t) { t.id = kGameTypes + 2; }},
      {"another type's name", [](GameType& t) { t.name = "Quintel"; }},
      {"another type's menu item", [](GameType& t) { t.menuItem = "mnuKidsQuadrel"; }},
      {"another type's file", [](GameType& t) { t.scoreFile = "scores.lst"; }},
      {"no pieces", [](GameType& t) { t.rules = GameTypeRules{}; }},
      {"fewer pieces drawn than dealt", [](GameType& t) { t.rules.ordinaryPieces = 6; }},
      {"a set after a gap",
       [](GameType& t) {
         t.rules.sets = {{{}, {&FourCellSet, 8, 7}}};
       }},
      {"a set that names no pieces",
       [](GameType& t) {
         t.rules.sets = {{{nullptr, 1, 7}}};
       }},
      {"overlapping sets",
       [](GameType& t) {
         t.rules.sets = {{{&SmallSet, 1, 7}, {&FourCellSet, 7, 7}}};
       }},
      {"magic pieces with no chance", [](GameType& t) { t.rules.magicOneIn = 0; }},
      {"a chance with no magic pieces", [](GameType& t) { t.rules.magicIds = {}; }},
      {"magic ids among the ordinary ones",
       [](GameType& t) {
         t.rules.magicIds = {7, 8, 9, 10, 11};
       }},
  };
  for (const Fault& fault : faults) {
    GameType row = kEleventh;
    fault.spoil(row);
    EXPECT_FALSE(GameTypeRowsComplete(ProgramRowsAnd(row))) << fault.what;
  }
  EXPECT_FALSE(GameTypeRowsComplete({}));
}

TEST(GameTypeTable, ATypeOutsideTheTableIsTheFirst) {
  for (int type : {0, -1, kGameTypes + 1}) EXPECT_EQ(GameTypeOf(type).id, 1) << type;
  EXPECT_EQ(GameTypeOf(kGameTypes).id, kGameTypes);
}

}  // namespace
}  // namespace ostak::testing
