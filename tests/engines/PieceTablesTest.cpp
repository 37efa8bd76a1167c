// The piece tables of every engine: spawn cells, the turning states, the
// column parts, the sideways limits and the preview layouts, checked against
// the cells they name and the move rule they claim to follow.
#include <algorithm>
#include <regex>
#include <set>
#include <vector>

#include "engines/EngineFactory.h"
#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// "(4,1) (5,2)" as pairs in the order given.
std::vector<Cell> List(const std::string& text) {
  // Reads every "(x,y)" pair in order, with negative numbers allowed and duplicates kept. Text
  // with no pair gives an empty list.
  std::vector<Cell> out;
  // The pattern is built once and reused by every call.
  static const std::regex pair(R"(\((-?\d+),(-?\d+)\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator();
       ++it)
    out.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
  return out;
}

// As a set, the pairs lose their order and any duplicates, so tables can be compared whatever
// order they list cells in.
Cells Parse(const std::string& text) {
  const auto list = List(text);
  return Cells(list.begin(), list.end());
}

// Only the positions are kept, moved by dx and dy. Pictures are dropped, so two shapes with the
// same cells compare equal.
Cells Offsets(const Shape& shape, int dx = 0, int dy = 0) {
  Cells out;
  for (const Block& b : shape) out.insert({b.dx + dx, b.dy + dy});
  return out;
}

// set_difference needs both inputs sorted, which std::set ensures.
Cells Minus(const Cells& a, const Cells& b) {
  Cells out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

// Moved so that its leftmost column and top row are 0.
Cells Normalised(const Cells& cells) {
  // The starting value 99 only works while every offset is below 99. An empty set comes back
  // empty.
  int left = 99, top = 99;
  for (auto [x, y] : cells) left = std::min(left, x), top = std::min(top, y);
  Cells out;
  for (auto [x, y] : cells) out.insert({x - left, y - top});
  return out;
}

// One expected spawn, checked under each game type in types. cells lists well positions as
// (column,row).
struct SpawnCase {
  std::vector<int> types;
  int piece;
  int pieceY;
  const char* pictures;  // one cell code for all cells, or one per listed cell
  const char* cells;
};

TEST(PieceTables, EveryPieceSpawnsOnItsCells) {
  const SpawnCase cases[] = {
      {{2}, 1, 1, "1", "(4,1) (5,1) (6,1) (7,1)"},
      {{2}, 2, 2, "2", "(4,1) (4,2) (5,2) (6,2)"},
      {{2}, 3, 2, "3", "(6,1) (4,2) (5,2) (6,2)"},
      {{2}, 4, 2, "4", "(4,1) (5,1) (5,2) (6,2)"},
      {{2}, 5, 2, "5", "(5,1) (6,1) (4,2) (5,2)"},
      {{2}, 6, 2, "6", "(5,1) (4,2) (5,2) (6,2)"},
      {{2}, 7, 2, "7", "(5,1) (6,1) (5,2) (6,2)"},
      {{7}, 1, 1, "1", "(5,1)"},
      {{7}, 2, 1, "2", "(5,1) (6,1)"},
      {{7}, 3, 2, "3", "(5,1) (5,2) (6,2)"},
      {{7}, 4, 2, "4", "(5,1) (4,2) (5,2)"},
      {{7}, 5, 2, "5", "(5,1) (5,2) (5,3)"},
      {{7}, 6, 2, "6", "(5,1) (4,2) (5,2) (6,2)"},
      {{7}, 7, 2, "7", "(5,1) (6,1) (5,2) (6,2)"},
      {{4}, 1, 2, "1", "(6,1) (4,2) (5,2) (6,2) (7,2)"},
      {{4}, 2, 2, "2", "(4,1) (4,2) (5,2) (6,2) (6,3)"},
      {{4}, 3, 2, "3", "(6,1) (4,2) (5,2) (6,2) (4,3)"},
      {{4}, 4, 2, "4", "(4,1) (5,1) (6,1) (5,2) (6,2)"},
      {{4}, 5, 2, "5", "(4,1) (5,1) (6,1) (4,2) (5,2)"},
      {{4}, 6, 2, "6", "(5,1) (4,2) (5,2) (6,2) (5,3)"},
      {{4}, 7, 2, "7", "(5,1) (5,2) (6,2) (4,3) (5,3)"},
      {{6}, 1, 1, "1", "(4,1) (5,1) (6,1) (7,1)"},
      {{6}, 2, 2, "2", "(4,1) (4,2) (5,2) (6,2)"},
      {{6}, 3, 2, "3", "(6,1) (4,2) (5,2) (6,2)"},
      {{6}, 4, 2, "4", "(4,1) (5,1) (5,2) (6,2)"},
      {{6}, 5, 2, "5", "(5,1) (6,1) (4,2) (5,2)"},
      {{6}, 6, 2, "6", "(5,1) (4,2) (5,2) (6,2)"},
      {{6}, 7, 2, "7", "(5,1) (6,1) (5,2) (6,2)"},
      {{6}, 8, 2, "1", "(6,1) (4,2) (5,2) (6,2) (7,2)"},
      {{6}, 9, 2, "2", "(4,1) (4,2) (5,2) (6,2) (6,3)"},
      {{6}, 10, 2, "3", "(6,1) (4,2) (5,2) (6,2) (4,3)"},
      {{6}, 11, 2, "4", "(4,1) (5,1) (6,1) (5,2) (6,2)"},
      {{6}, 12, 2, "5", "(4,1) (5,1) (6,1) (4,2) (5,2)"},
      {{6}, 13, 2, "6", "(5,1) (4,2) (5,2) (6,2) (5,3)"},
      {{6}, 14, 2, "7", "(5,1) (5,2) (6,2) (4,3) (5,3)"},
      {{6}, 15, 1, "1", "(5,1)"},
      {{6}, 16, 1, "2", "(5,1) (6,1)"},
      {{6}, 17, 2, "3", "(5,1) (5,2) (6,2)"},
      {{6}, 18, 2, "4", "(5,1) (4,2) (5,2)"},
      {{6}, 19, 2, "5", "(5,1) (5,2) (5,3)"},
      {{3, 10}, 1, 2, "1", "(6,1) (4,2) (5,2) (6,2) (7,2)"},
      {{3, 10}, 2, 2, "2", "(4,1) (4,2) (5,2) (6,2) (6,3)"},
      {{3, 10}, 3, 2, "3", "(6,1) (4,2) (5,2) (6,2) (4,3)"},
      {{3, 10}, 4, 2, "4", "(4,1) (5,1) (6,1) (5,2) (6,2)"},
      {{3, 10}, 5, 2, "5", "(4,1) (5,1) (6,1) (4,2) (5,2)"},
      {{3, 10}, 6, 2, "6", "(5,1) (4,2) (5,2) (6,2) (5,3)"},
      {{3, 10}, 7, 2, "7", "(5,1) (5,2) (6,2) (4,3) (5,3)"},
      {{8, 10}, 8, 1, "8", "(5,1)"},
      {{8, 10}, 9, 1, "9", "(5,1)"},
      {{8, 10}, 10, 1, "ab", "(5,1) (6,1)"},
      {{8, 10}, 11, 2, "cdef", "(5,1) (6,1) (5,2) (6,2)"},
      {{8, 10}, 12, 2, "ghij", "(5,1) (6,1) (5,2) (6,2)"},
      {{5, 9}, 1, 1, "1", "(4,1) (5,1) (6,1) (7,1)"},
      {{5, 9}, 2, 2, "2", "(4,1) (4,2) (5,2) (6,2)"},
      {{5, 9}, 3, 2, "3", "(6,1) (4,2) (5,2) (6,2)"},
      {{5, 9}, 4, 2, "4", "(4,1) (5,1) (5,2) (6,2)"},
      {{5, 9}, 5, 2, "5", "(5,1) (6,1) (4,2) (5,2)"},
      {{5, 9}, 6, 2, "6", "(5,1) (4,2) (5,2) (6,2)"},
      {{5, 9}, 7, 2, "7", "(5,1) (6,1) (5,2) (6,2)"},
      {{5, 9}, 8, 2, "1", "(6,1) (4,2) (5,2) (6,2) (7,2)"},
      {{5, 9}, 9, 2, "2", "(4,1) (4,2) (5,2) (6,2) (6,3)"},
      {{5, 9}, 10, 2, "3", "(6,1) (4,2) (5,2) (6,2) (4,3)"},
      {{5, 9}, 11, 2, "4", "(4,1) (5,1) (6,1) (5,2) (6,2)"},
      {{5, 9}, 12, 2, "5", "(4,1) (5,1) (6,1) (4,2) (5,2)"},
      {{5, 9}, 13, 2, "6", "(5,1) (4,2) (5,2) (6,2) (5,3)"},
      {{5, 9}, 14, 2, "7", "(5,1) (5,2) (6,2) (4,3) (5,3)"},
      {{5, 9}, 15, 1, "1", "(5,1)"},
      {{5, 9}, 16, 1, "2", "(5,1) (6,1)"},
      {{5, 9}, 17, 2, "3", "(5,1) (5,2) (6,2)"},
      {{5, 9}, 18, 2, "4", "(5,1) (4,2) (5,2)"},
      {{5, 9}, 19, 2, "5", "(5,1) (5,2) (5,3)"},
      {{9}, 20, 1, "8", "(5,1)"},
      {{9}, 21, 1, "9", "(5,1)"},
      {{9}, 22, 1, "ab", "(5,1) (6,1)"},
      {{9}, 23, 2, "cdef", "(5,1) (6,1) (5,2) (6,2)"},
      {{9}, 24, 2, "ghij", "(5,1) (6,1) (5,2) (6,2)"},
  };
  // For example, piece 11 in type 8 with "cdef" expects c at (5,1), d at (6,1), e at (5,2) and f
  // at (6,2).
  for (const SpawnCase& c : cases)
    for (int type : c.types) {
      SCOPED_TRACE("type " + std::to_string(type) + " piece " + std::to_string(c.piece));
      SimGame bench(type);
      bench.Run("next " + std::to_string(c.piece) + "\nstart");
      EXPECT_EQ(bench.state().Piece, c.piece);
      EXPECT_EQ(bench.state().PieceX, 5);
      EXPECT_EQ(bench.state().PieceY, c.pieceY);
      const std::vector<Cell> cells = List(c.cells);
      const std::string pictures = c.pictures;
      for (size_t i = 0; i < cells.size(); ++i) {
        const char want = pictures.size() == 1 ? pictures[0] : pictures[i];
        EXPECT_EQ(CellChar(bench.state().Cell(cells[i].first, cells[i].second)), want)
            << "cell " << cells[i].first << "," << cells[i].second;
      }
      int filled = 0;
      // Counting every filled cell in the well makes sure the piece covers no cell beyond the
      // listed ones.
      for (int32_t v : bench.state().Cells) filled += v != 0;
      EXPECT_EQ(filled, static_cast<int>(cells.size()));
      EXPECT_FALSE(bench.globals().GameOver);
    }
}

// A quarter turn of the offsets, clockwise on the screen (rows grow downwards).
Cells Turned(const Cells& cells, bool clockwise) {
  // Rows grow downwards, so (x,y) to (-y,x) is clockwise on screen: (1,0), one cell right, goes to
  // (0,1), one cell down.
  Cells out;
  for (auto [x, y] : cells) out.insert(clockwise ? Cell{-y, x} : Cell{y, -x});
  return out;
}

// Every engine's pieces are checked. Each state must be the one before it turned a quarter, and
// the last state wraps to the first.
TEST(PieceTables, EveryStateIsTheLastOneTurnedAQuarter) {
  for (int type = 1; type <= kGameTypes; ++type) {
    const auto engine = MakeEngine(type);
    for (const auto& [id, def] : engine->Pieces()) {
      SCOPED_TRACE("type " + std::to_string(type) + " piece " + std::to_string(id));
      const size_t n = def.states.size();
      // A one-state piece has nothing to compare, so its pictures are not checked either.
      if (n < 2) continue;
      // Each piece keeps one sense of turning all the way round.
      size_t clockwise = 0, counter = 0;
      for (size_t i = 0; i < n; ++i) {
        const Cells from = Offsets(def.states[i]), to = Offsets(def.states[(i + 1) % n]);
        // Both sides are normalised because a turn may shift the cells against the pivot. Only the
        // shape has to match.
        clockwise += Normalised(Turned(from, true)) == Normalised(to);
        counter += Normalised(Turned(from, false)) == Normalised(to);
        for (const Block& b : def.states[i]) EXPECT_EQ(b.picture, def.states[0][0].picture);
      }
      // Counting each sense apart makes one piece that turns clockwise on some steps and the other
      // way on others fail. A two-state piece can pass either way.
      EXPECT_TRUE(clockwise == n || counter == n);
    }
  }
}

// Checks that piece idA of engine a is piece idB of engine b: same spawn row, magic flag, states
// with offsets and pictures in the same order, and the same preview layout.
void ExpectSamePiece(const Engine& a, int idA, const Engine& b, int idB) {
  SCOPED_TRACE("piece " + std::to_string(idA) + " and " + std::to_string(idB));
  const PieceDef* da = a.Find(idA);
  const PieceDef* db = b.Find(idB);
  ASSERT_TRUE(da && db);
  EXPECT_EQ(da->spawnY, db->spawnY);
  EXPECT_EQ(da->magic, db->magic);
  // A piece that never turns keeps the spawn state only.
  const size_t states = a.Rotates() == b.Rotates() ? db->states.size() : 1;
  // An ASSERT failing here leaves only this helper. The calling loop goes on with the next piece.
  ASSERT_EQ(da->states.size(), states);
  for (size_t s = 0; s < states; ++s) {
    ASSERT_EQ(da->states[s].size(), db->states[s].size());
    for (size_t i = 0; i < da->states[s].size(); ++i) {
      const Block& x = da->states[s][i];
      const Block& y = db->states[s][i];
      EXPECT_TRUE(x.dx == y.dx && x.dy == y.dy && x.picture == y.picture) << "state " << s + 1;
    }
  }
  const PreviewLayout* pa = a.PreviewOf(idA);
  const PreviewLayout* pb = b.PreviewOf(idB);
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->cells, pb->cells);
  EXPECT_EQ(pa->shiftX, pb->shiftX);
  EXPECT_EQ(pa->shiftY, pb->shiftY);
}

TEST(PieceTables, EnginesDealTheSamePiecesUnderTheirOwnIds) {
  struct Share {
    int typeA, firstA, typeB, firstB, count;
  };
  const Share shares[] = {
      {5, 1, 1, 1, 7},   // Quintel's four-cell pieces are the classic ones,
      {5, 8, 3, 1, 7},   // its five-cell pieces Real Quintel's,
      {5, 15, 7, 1, 5},  // its small ones the first five Kids pieces.
      {9, 1, 5, 1, 19}, {10, 1, 3, 1, 7},
      {2, 1, 1, 1, 7},  // The Advanced sets in their spawn state.
      {4, 1, 3, 1, 7},  {6, 1, 5, 1, 19},
      {9, 20, 8, 8, 5},  // The magic pieces under their own ids.
      {10, 8, 8, 8, 5},
  };
  for (const Share& s : shares) {
    SCOPED_TRACE("types " + std::to_string(s.typeA) + " and " + std::to_string(s.typeB));
    const auto a = MakeEngine(s.typeA);
    const auto b = MakeEngine(s.typeB);
    for (int i = 0; i < s.count; ++i) ExpectSamePiece(*a, s.firstA + i, *b, s.firstB + i);
  }
  // Type 9, for example, deals 19 ordinary pieces and 5 magic ones, 24 in all. The static_assert
  // makes a new game type fail to build until it gets a count here.
  constexpr int pieceCounts[] = {7, 7, 7, 7, 19, 19, 7, 12, 24, 12};  // by type from 1
  static_assert(std::size(pieceCounts) == kGameTypes, "one count a game type");
  for (int type = 1; type <= kGameTypes; ++type)
    EXPECT_EQ(static_cast<int>(MakeEngine(type)->Pieces().size()), pieceCounts[type - 1])
        << "type " << type;
}

TEST(PieceTables, PreviewShowsTheSpawnShapeCentred) {
  // Each preview cell is 375 twips wide and tall.
  constexpr int cell = 375;  // twips
  for (int type = 1; type <= kGameTypes; ++type) {
    const auto engine = MakeEngine(type);
    for (const auto& [id, def] : engine->Pieces()) {
      SCOPED_TRACE("type " + std::to_string(type) + " piece " + std::to_string(id));
      const PreviewLayout* layout = engine->PreviewOf(id);
      EXPECT_TRUE(layout);
      if (!layout) continue;
      std::map<Cell, int> shown, spawned;
      // Each bound starts at its opposite extreme of the 5 x 3 grid, so the first cell sets it.
      int left = 4, right = 0, top = 2, bottom = 0;
      for (auto [k, picture] : layout->cells) {
        // A key k is column k % 5 and row k / 5 of the grid. Key 7, for example, is column 2 of
        // row 1.
        shown[{k % 5, k / 5}] = picture;
        left = std::min(left, k % 5), right = std::max(right, k % 5);
        top = std::min(top, k / 5), bottom = std::max(bottom, k / 5);
      }
      int minX = 9, minY = 9;
      for (const Block& b : def.states[0]) minX = std::min(minX, b.dx), minY = std::min(minY, b.dy);
      // The spawn state is moved so its top-left corner lands on the shown cells' top-left corner.
      // The maps must then match cell for cell and picture for picture.
      for (const Block& b : def.states[0])
        spawned[{b.dx - minX + left, b.dy - minY + top}] = b.picture;
      EXPECT_EQ(shown, spawned);
      // Half-cell shifts put the middle of the shape on the middle of the 5 x 3 grid.
      EXPECT_NEAR((left + right + 1) * cell / 2.0 + layout->shiftX, 2.5 * cell, 4);
      EXPECT_NEAR((top + bottom + 1) * cell / 2.0 + layout->shiftY, 1.5 * cell, 4);
    }
  }
}

TEST(PieceTables, PreviewOfTheNextPieceInAGame) {
  struct Case {
    int type, next;
    const char* cells;
    int shiftX, shiftY;
  };
  // Cells are written "key:picture" in key order over the 15 grid cells, with shifts in twips.
  const Case cases[] = {
      {5, 19, "2:5,7:5,12:5", 0, 0},           {5, 8, "2:1,5:1,6:1,7:1,8:1", 184, 184},
      {3, 1, "2:1,5:1,6:1,7:1,8:1", 184, 184}, {3, 7, "2:7,7:7,8:7,11:7,12:7", 0, 0},
      {9, 22, "7:10,8:11", -184, 0},           {6, 16, "7:2,8:2", -184, 0},
      {7, 4, "2:4,6:4,7:4", 184, 184},         {2, 7, "2:7,3:7,7:7,8:7", -184, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " piece " + std::to_string(c.next));
    SimGame bench(c.type);
    // "next 1 N" puts piece 1 in play and N next, so the preview shows N.
    bench.Run("next 1 " + std::to_string(c.next) + "\nstart");
    const Preview& p = bench.host().preview;
    std::string cells;
    for (int k = 0; k < 15; ++k)
      if (p.Pictures[k])
        cells +=
            (cells.empty() ? "" : ",") + std::to_string(k) + ':' + std::to_string(p.Pictures[k]);
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(p.ShiftX, c.shiftX);
    EXPECT_EQ(p.ShiftY, c.shiftY);
  }
}

// ---------------------------------------------------------------- the Advanced family

TEST(AdvancedTables, ColumnPartsAreTheWholeColumnsOfThePiece) {
  // Only the three Advanced types (2, 4 and 6) have column parts.
  for (int type : {2, 4, 6}) {
    const auto engine = MakeEngine(type);
    for (const auto& [id, def] : engine->Pieces()) {
      SCOPED_TRACE("type " + std::to_string(type) + " piece " + std::to_string(id));
      Cells covered;
      std::vector<int> order;
      for (const ColumnPart& p : def.parts) {
        order.push_back(p.dx);
        // insert fails on a cell a part already covers, so parts may not overlap. Together they
        // must cover exactly the spawn cells.
        for (int dy = p.top; dy <= p.bottom; ++dy) EXPECT_TRUE(covered.insert({p.dx, dy}).second);
      }
      EXPECT_EQ(covered, Offsets(def.states[0]));
      EXPECT_LE(def.parts.size(), 4u);
      // Parts are flagged from left to right, but the plus starts with its centre.
      const bool plus = def.states[0].size() == 5 && covered.count({0, 1}) &&
                        covered.count({-1, 0}) && covered.count({1, 0}) && covered.count({0, -1});
      std::vector<int> expected = order;
      std::sort(expected.begin(), expected.end());
      if (plus) expected = {0, -1, 1};
      EXPECT_EQ(order, expected);
    }
  }
}

// Moving right goes on while PieceX is below rightBelow, so it stops at rightBelow. Moving left
// goes on while PieceX is at least leftFrom, so it stops at leftFrom - 1. right and left list the
// cells a one-column move newly covers.
struct MoveCase {
  int piece;
  int rightBelow;  // MoveRight while PieceX < this
  const char* right;
  int leftFrom;  // MoveLeft while PieceX >= this
  const char* left;
};

// Advanced Quintel's table; Advanced Quadrel's pieces are its 1 to 7 and
// Advanced Real Quintel's its 8 to 14.
const MoveCase kMoves[] = {
    {1, 8, "(3,0)", 3, "(-2,0)"},
    {2, 9, "(0,-1) (2,0)", 3, "(-2,-1) (-2,0)"},
    {3, 9, "(2,-1) (2,0)", 3, "(0,-1) (-2,0)"},
    {4, 9, "(1,-1) (2,0)", 3, "(-2,-1) (-1,0)"},
    {5, 9, "(2,-1) (1,0)", 3, "(-1,-1) (-2,0)"},
    {6, 9, "(1,-1) (2,0)", 3, "(-1,-1) (-2,0)"},
    {7, 9, "(2,-1) (2,0)", 2, "(-1,-1) (-1,0)"},
    {8, 8, "(2,-1) (3,0)", 3, "(0,-1) (-2,0)"},
    {9, 9, "(0,-1) (2,0) (2,1)", 3, "(-2,-1) (-2,0) (0,1)"},
    {10, 9, "(2,-1) (2,0) (0,1)", 3, "(0,-1) (-2,0) (-2,1)"},
    {11, 9, "(2,-1) (2,0)", 3, "(-2,-1) (-1,0)"},
    {12, 9, "(2,-1) (1,0)", 3, "(-2,-1) (-2,0)"},
    {13, 9, "(1,-1) (2,0) (1,1)", 3, "(-1,-1) (-2,0) (-1,1)"},
    {14, 9, "(1,-1) (2,0) (1,1)", 3, "(-1,-1) (-1,0) (-2,1)"},
    {15, 10, "(1,0)", 2, "(-1,0)"},
    {16, 9, "(2,0)", 2, "(-1,0)"},
    {17, 9, "(1,-1) (2,0)", 2, "(-1,-1) (-1,0)"},
    {18, 10, "(1,-1) (1,0)", 3, "(-1,-1) (-2,0)"},
    {19, 10, "(1,-1) (1,0) (1,1)", 2, "(-1,-1) (-1,0) (-1,1)"},
};

TEST(AdvancedTables, SidewaysMovesFollowTheirTable) {
  struct Family {
    int type, count, firstRow;
  };
  // firstRow is where a type's piece 1 sits in kMoves: row 0 for types 6 and 2, and row 7 for type
  // 4, so type 4's ids 1 to 7 use rows 8 to 14.
  for (const Family f : {Family{6, 19, 0}, Family{2, 7, 0}, Family{4, 7, 7}}) {
    for (int id = 1; id <= f.count; ++id) {
      const MoveCase& c = kMoves[f.firstRow + id - 1];
      SCOPED_TRACE("type " + std::to_string(f.type) + " piece " + std::to_string(id));
      const auto engine = MakeEngine(f.type);
      const Shape& shape = engine->Find(id)->states[0];
      // Shifting the spawn shape one column and taking away the unshifted cells gives the newly
      // covered cells, which must equal the table.
      EXPECT_EQ(Minus(Offsets(shape, 1, 0), Offsets(shape)), Parse(c.right));
      EXPECT_EQ(Minus(Offsets(shape, -1, 0), Offsets(shape)), Parse(c.left));

      for (const char* key : {"right", "left"}) {
        SCOPED_TRACE(key);
        SimGame bench(f.type);
        bench.Run("next " + std::to_string(id) + "\nstart");
        // Ten presses are more than the five columns between column 5 and either wall, so the
        // piece always reaches its limit.
        bench.Key(key, 10);
        EXPECT_EQ(bench.state().PieceX,
                  std::string(key) == "right" ? c.rightBelow : c.leftFrom - 1);
      }
      // A block on any one newly covered cell holds the piece where it is.
      for (const char* key : {"right", "left"})
        for (auto [dx, dy] : List(std::string(key) == "right" ? c.right : c.left)) {
          SimGame bench(f.type);
          const int spawnY = engine->Find(id)->spawnY;
          std::string row(kColumns, '.');
          // Columns are 1-based and the piece sits at column 5, so offset dx is string index 5 +
          // dx - 1.
          row[5 + dx - 1] = '1';
          bench.Run("next " + std::to_string(id) + "\nrow " + std::to_string(spawnY + dy) + " " +
                    row + "\nstart");
          bench.Key(key);
          EXPECT_EQ(bench.state().PieceX, 5) << key << " blocked at " << dx << "," << dy;
        }
    }
  }
}

TEST(AdvancedTables, PiecesNeverTurn) {
  for (int type : {2, 4, 6}) {
    SCOPED_TRACE("type " + std::to_string(type));
    SimGame bench(type);
    // Piece 6 is dealt, and the two waits run before the well is compared.
    bench.Run("next 6\nstart\nwait 0.5\nwait 0.5");
    const WellRows before = bench.Well();
    bench.Key("up");
    bench.Key("clear");
    bench.ExpectWell(before);
    // Turn stays at the spawn state 1 in all three Advanced types.
    EXPECT_EQ(bench.state().Turn, 1);
    EXPECT_FALSE(bench.engine().Rotates());
  }
}

// ---------------------------------------------------------------- turning

struct Limits {
  // Inclusive bounds on PieceX and PieceY.
  int minX, maxX, minY, maxY;
};
// newlyCovered lists the cells state to has and state from lacks, and left lists the reverse.
struct KidsTurn {
  int piece;
  const char* direction;  // "right", "left" or "both"
  int from;
  const char* newlyCovered;
  const char* left;
  Limits where;  // positions the turn is allowed from
};

TEST(KidsTables, EveryTurnCoversWhatTheTableSaysAndOnlyWhereItSays) {
  const KidsTurn turns[] = {
      {2, "both", 1, "(0,-1)", "(1,0)", {1, 10, 2, 17}},
      {2, "both", 2, "(1,0)", "(0,-1)", {1, 9, 1, 18}},
      {3, "right", 1, "(-1,0)", "(1,0)", {2, 10, 1, 18}},
      {3, "right", 2, "(0,1)", "(0,-1)", {1, 10, 1, 17}},
      {3, "right", 3, "(1,0)", "(-1,0)", {1, 9, 1, 18}},
      {3, "right", 4, "(0,-1)", "(0,1)", {1, 10, 1, 18}},
      {3, "left", 1, "(0,1)", "(0,-1)", {1, 10, 1, 17}},
      {3, "left", 2, "(-1,0)", "(1,0)", {2, 10, 1, 18}},
      {3, "left", 3, "(0,-1)", "(0,1)", {1, 10, 1, 18}},
      {3, "left", 4, "(1,0)", "(-1,0)", {1, 9, 1, 18}},
      {4, "right", 1, "(0,1)", "(0,-1)", {1, 10, 1, 17}},
      {4, "right", 2, "(1,0)", "(-1,0)", {1, 9, 1, 18}},
      {4, "right", 3, "(0,-1)", "(0,1)", {1, 10, 1, 18}},
      {4, "right", 4, "(-1,0)", "(1,0)", {2, 10, 1, 18}},
      {4, "left", 1, "(1,0)", "(-1,0)", {1, 9, 1, 18}},
      {4, "left", 2, "(0,1)", "(0,-1)", {1, 10, 1, 17}},
      {4, "left", 3, "(-1,0)", "(1,0)", {2, 10, 1, 18}},
      {4, "left", 4, "(0,-1)", "(0,1)", {1, 10, 1, 18}},
      {5, "both", 1, "(-1,0) (1,0)", "(0,-1) (0,1)", {2, 9, 1, 18}},
      {5, "both", 2, "(0,-1) (0,1)", "(-1,0) (1,0)", {1, 10, 1, 17}},
      {6, "right", 1, "(0,1)", "(-1,0)", {1, 10, 1, 17}},
      {6, "right", 2, "(-1,0)", "(0,-1)", {2, 10, 1, 18}},
      {6, "right", 3, "(0,-1)", "(1,0)", {1, 10, 2, 18}},
      {6, "right", 4, "(1,0)", "(0,1)", {1, 9, 1, 18}},
      {6, "left", 1, "(0,1)", "(1,0)", {1, 10, 1, 17}},
      {6, "left", 2, "(1,0)", "(0,-1)", {1, 9, 1, 18}},
      {6, "left", 3, "(0,-1)", "(-1,0)", {1, 10, 2, 18}},
      {6, "left", 4, "(-1,0)", "(0,1)", {2, 10, 1, 18}},
  };
  for (const KidsTurn& t : turns)
    for (const std::string direction : {"right", "left"}) {
      // A "both" row is checked for each direction, and any other row only for the direction it
      // names.
      if (t.direction != direction && std::string(t.direction) != "both") continue;
      SCOPED_TRACE("piece " + std::to_string(t.piece) + " " + direction + " from " +
                   std::to_string(t.from));
      // Type 7 is used for every piece in the table.
      SimGame bench(7);
      bench.Run("set RotateDirection " + direction + "\nnext " + std::to_string(t.piece) +
                "\nstart");
      const Engine& engine = bench.engine();
      const bool leftTurning = direction == "left";
      // The next state wraps round: 4 % 4 + 1 is 1, and 2 % 2 + 1 is 1.
      const int to = t.from % engine.StateCount(t.piece) + 1;
      // ShapeOf is given the direction because the states it returns may differ by turning sense.
      const Cells a = Offsets(*engine.ShapeOf(t.piece, t.from, leftTurning));
      const Cells b = Offsets(*engine.ShapeOf(t.piece, to, leftTurning));
      EXPECT_EQ(Minus(b, a), Parse(t.newlyCovered));
      EXPECT_EQ(Minus(a, b), Parse(t.left));
      // Pieces never rise above their spawn row.
      for (int y = engine.Find(t.piece)->spawnY; y <= kRows; ++y)
        for (int x = 1; x <= kColumns; ++x) {
          bool fits = true;
          // Only positions where every cell of the from state lies inside the well are tried.
          for (auto [dx, dy] : a) fits = fits && GameRecord::InWell(x + dx, y + dy);
          if (!fits) continue;
          // The piece is put at (x,y) in state from, and up then either turns it or leaves Turn
          // alone.
          bench.Place(x, y, t.from);
          bench.Key("up");
          const bool allowed =
              x >= t.where.minX && x <= t.where.maxX && y >= t.where.minY && y <= t.where.maxY;
          EXPECT_EQ(bench.state().Turn, allowed ? to : t.from) << "at " << x << "," << y;
        }
    }
}

TEST(Turning, LimitsBeyondTheMoveRule) {
  struct Case {
    int type, piece;
    const char* direction;
    int y;
    bool turns;
  };
  // Each case places the piece at column 5 on row y in its spawn state. The turn succeeds only if
  // Turn becomes 2.
  const Case cases[] = {
      // Real Quintel's S may not stand up with its foot on the floor; its Z may.
      {3, 2, "right", 17, false},
      {3, 2, "left", 17, false},
      {3, 2, "right", 16, true},
      {3, 3, "right", 17, true},
      {10, 2, "left", 17, false},
      // The row of three over a pair at its left, turning right on the floor.
      {3, 5, "right", 18, false},
      {3, 5, "right", 17, true},
      {3, 5, "left", 17, true},
      {5, 9, "right", 17, false},
      {5, 9, "left", 16, true},
      {5, 10, "left", 17, true},
      {5, 12, "right", 18, false},
      {9, 12, "right", 17, true},
      // A domino lying on the floor does not stand up; one row higher it does.
      {5, 16, "right", 18, false},
      {5, 16, "left", 18, false},
      {5, 16, "left", 17, true},
      {7, 2, "right", 18, false},
      {7, 2, "left", 17, true},
      // Plain move-rule refusals at the top and the floor.
      {5, 1, "right", 1, false},
      {7, 2, "right", 1, false},
      {5, 6, "left", 18, false},
      {3, 1, "right", 2, false},
      {3, 1, "left", 2, true},
      {5, 8, "right", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " piece " + std::to_string(c.piece) + " " +
                 c.direction + " at row " + std::to_string(c.y));
    SimGame bench(c.type);
    bench.Run(std::string("set RotateDirection ") + c.direction + "\nnext " +
              std::to_string(c.piece) + "\nstart");
    bench.Place(5, c.y);
    bench.Key("up");
    // A refused turn leaves Turn at 1.
    EXPECT_EQ(bench.state().Turn, c.turns ? 2 : 1);
  }
}

TEST(Turning, KnobPieceTurnsLeftAtItsSpawnPlace) {
  SimGame bench(3);
  // A left turn is allowed at the spawn place (row 2) where a right turn is refused, as the cases
  // in LimitsBeyondTheMoveRule show.
  bench.Run("set RotateDirection left\nnext 1\nstart\nkey up");
  EXPECT_EQ(bench.state().Turn, 2);
  bench.ExpectWell({
      "....1.....",
      "....1.....",
      "....11....",
      "....1.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
}

TEST(Turning, KidsCornerTurnsByTheChosenDirection) {
  SimGame right(7), left(7);
  // The half-second wait lets the corner fall a row. Both wells then show the turned piece
  // pivoting on column 5 of row 3, matching the table rows for piece 3 from state 1.
  right.Run("next 3\nstart\nwait 0.5\nkey up");
  left.Run("set RotateDirection left\nnext 3\nstart\nwait 0.5\nkey up");
  right.ExpectWell({
      "..........",
      "....3.....",
      "...33.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  left.ExpectWell({
      "..........",
      "..........",
      "....33....",
      "....3.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
}

}  // namespace
}  // namespace ostak::testing
