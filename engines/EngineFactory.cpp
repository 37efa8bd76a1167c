/*
 * Maps a game type number to its variant engine; any type not named in the switch gets
 * MainEngine(false).
 */
#include "EngineFactory.h"

#include "QuadrelTypes.h"

namespace ostak {

std::unique_ptr<Engine> MakeEngine(int gameType) {
  switch (gameType) {
    case 2:
      return std::make_unique<QuadrelType2>();
    case 3:
    case 10:
      // Types 3 and 10 share one engine, with the flag set only for 10; 5 and 9 likewise.
      return std::make_unique<QuadrelType3>(gameType == 10);
    case 4:
      return std::make_unique<QuadrelType4>();
    case 5:
    case 9:
      return std::make_unique<QuadrelType5>(gameType == 9);
    case 6:
      return std::make_unique<QuadrelType6>();
    case 7:
      return std::make_unique<QuadrelType7>();
    case 8:
      return std::make_unique<MainEngine>(true);
    default:
      return std::make_unique<MainEngine>(false);
  }
}

}  // namespace ostak
