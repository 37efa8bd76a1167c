#include "engines/AdvancedEngine.h"

#include <algorithm>

#include "core/Game.h"

namespace ostak {

// One step of gravity over the piece's column parts. The reference row keeps
// moving down with the parts that still fall; a part that has come to rest is
// only looked at again through the "any part free" test, at the current row.
Task AdvancedEngine::Fall(Game& game) {
  GameRecord& s = Record(game);
  GameGlobals& g = Globals(game);
  const PieceDef* def = Find(s.Piece);
  if (!def || def->states.empty()) co_return;
  const Shape& shape = def->states.front();
  const std::vector<ColumnPart>& parts = def->parts;
  const int picture = shape.front().picture;
  int lowest = 0;
  for (const Block& b : shape) lowest = std::max(lowest, b.dy);

  auto below = [&](const ColumnPart& p) -> int32_t& {
    return s.Cell(s.PieceX + p.dx, s.PieceY + p.bottom + 1);
  };
  auto freeBelow = [&](const ColumnPart& p) { return below(p) == 0; };
  auto drop = [&](const ColumnPart& p) {
    below(p) = picture;
    s.Cell(s.PieceX + p.dx, s.PieceY + p.top) = 0;
  };
  auto landed = [&](size_t part) -> bool& { return g.PartLanded(static_cast<int>(part) + 1); };
  const bool mayBreak = g.SplitRoll != 1;

  if (s.PieceY >= kRows - lowest) {
    // On the floor: columns that end above it may still drop one last row.
    if (mayBreak)
      for (size_t i = 0; i < parts.size(); ++i)
        if (s.PieceY + parts[i].bottom < kRows && !landed(i) && freeBelow(parts[i])) {
          drop(parts[i]);
          g.PieceSplit = true;
        }
    g.NeedNewPiece = true;
    co_return;
  }
  if (!g.PieceSplit && std::all_of(parts.begin(), parts.end(), freeBelow)) {
    if (TryMove(game, s.PieceX, s.PieceY + 1, s.Turn) == MoveResult::Refused) g.NeedNewPiece = true;
    co_return;
  }
  if (!mayBreak || std::none_of(parts.begin(), parts.end(), freeBelow)) {
    g.NeedNewPiece = true;
    co_return;
  }
  g.PieceSplit = true;
  bool allLanded = true;
  for (size_t i = 0; i < parts.size(); ++i) allLanded = allLanded && landed(i);
  if (allLanded) {
    g.NeedNewPiece = true;
    co_return;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!landed(i) && freeBelow(parts[i]))
      drop(parts[i]);
    else
      landed(i) = true;
  }
  ++s.PieceY;
}

}  // namespace ostak
