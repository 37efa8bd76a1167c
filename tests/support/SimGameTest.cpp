// The well comparison every simulator test leans on: a fixture that let a
// differing or short well through would make those tests pass on anything.
#include <gtest/gtest-spi.h>

#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// A well of kRows rows of kColumns '.' cells; the cases below derive their short, narrow and
// one-cell wells from it.
WellRows Empty() { return WellRows(kRows, std::string(kColumns, '.')); }

TEST(SameWell, PassesOnlyAWholeEqualWell) {
  WellRows oneCell = Empty();
  oneCell[16][3] = '2';
  WellRows shortWell = Empty();
  shortWell.pop_back();
  WellRows narrowRow = Empty();
  narrowRow[4] = ".........";
  // The short and narrow cases pass identical wells, so they check that equality alone is not
  // enough: a malformed well must fail even against itself.
  struct Case {
    const char* what;
    WellRows expected, actual;
    bool same;
  };
  const Case cases[] = {
      {"equal", Empty(), Empty(), true},
      {"one cell differs", Empty(), oneCell, false},
      {"expected one row short", shortWell, Empty(), false},
      {"both one row short", shortWell, shortWell, false},
      {"a row of nine cells in both", narrowRow, narrowRow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // AssertionResult converts to bool only explicitly, hence the cast.
    EXPECT_EQ(static_cast<bool>(SameWell(c.expected, c.actual)), c.same);
  }
}

TEST(SameWell, MessageShowsBothWellsAndMarksTheRowsThatDiffer) {
  WellRows actual = Empty();
  actual[16] = "...2......";
  const std::string message = SameWell(Empty(), actual).message();
  // Rows are numbered from 1, so index 16 shows as row 17; only a differing row gets the "<-"
  // mark, so the equal last row ends right after its cells.
  EXPECT_NE(message.find("17   ..........  ...2......   <-"), std::string::npos) << message;
  EXPECT_NE(message.find("18   ..........  ..........\n"), std::string::npos) << message;
}

TEST(SimGame, ExpectWellFailsTheTestAtTheCallersLine) {
  SimGame sim;
  sim.Run("next 7\nstart");
  ::testing::TestPartResultArray failures;
  int line = 0;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // The line of the ExpectWell call below, whose defaulted source_location is filled in at that
    // call.
    line = __LINE__ + 1;
    sim.ExpectWell(Empty());  // the square is in rows 1 and 2
  }
  // The fake reporter takes the failure instead of this test, so exactly one nonfatal failure must
  // have been caught.
  ASSERT_EQ(failures.size(), 1);
  const ::testing::TestPartResult& failure = failures.GetTestPartResult(0);
  EXPECT_TRUE(failure.nonfatally_failed());
  EXPECT_EQ(failure.line_number(), line);
  EXPECT_TRUE(std::string(failure.file_name()).ends_with("SimGameTest.cpp")) << failure.file_name();
}

}  // namespace
}  // namespace ostak::testing
