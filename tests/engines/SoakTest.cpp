// A short soak of random games; scripts/soak-sanitized.sh runs the long one.
#include <gtest/gtest.h>

#include "tests/engines/Soak.h"

namespace ostak::testing {
namespace {

TEST(Soak, RandomGamesOfEveryTypeKeepTheirInvariants) {
  const SoakReport report = RunSoak(2000, 7);
  EXPECT_GE(report.games, 2000);
  EXPECT_GT(report.pieces, 2000 * 5);
  for (const std::string& fault : report.faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace ostak::testing
