#include "EngineFactory.h"

namespace ostak {

std::unique_ptr<Engine> MakeEngine(int gameType) {
  switch (gameType) {
    case 8:
      return std::make_unique<MainEngine>(true);
    default:
      return std::make_unique<MainEngine>(false);
  }
}

}  // namespace ostak
