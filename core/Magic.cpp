// The five magic pieces: what each does where an ordinary piece would land,
// and the drip block's action on the drop key. Every engine that has them
// uses this one implementation under its own piece ids.
#include <vector>

#include "core/Engine.h"
#include "core/Game.h"

namespace ostak {

void Engine::AddMagicPieces(const MagicIds& ids) {
  magicIds_ = ids;
  auto one = [](int picture) { return Shape{{0, 0, picture}}; };
  auto square = [](int first) {
    return Shape{{0, -1, first}, {1, -1, first + 1}, {0, 0, first + 2}, {1, 0, first + 3}};
  };
  auto add = [this](int id, Shape shape, int spawnY, MagicKind kind) {
    PieceDef def;
    def.id = id;
    def.states = {std::move(shape)};
    def.spawnY = spawnY;
    def.magic = kind;
    Add(std::move(def));
  };
  add(ids.bomb, one(8), 1, MagicKind::Bomb);
  add(ids.drip, one(9), 1, MagicKind::Drip);
  add(ids.grease, Shape{{0, 0, 10}, {1, 0, 11}}, 1, MagicKind::Grease);
  add(ids.destroyer, square(12), 2, MagicKind::Destroyer);
  add(ids.builder, square(16), 2, MagicKind::Builder);

  constexpr int half = 184;
  AddPreview(ids.bomb, {{{7, 8}}, 0, 0});
  AddPreview(ids.drip, {{{7, 9}}, 0, 0});
  AddPreview(ids.grease, {{{7, 10}, {8, 11}}, -half, 0});
  AddPreview(ids.destroyer, {{{2, 12}, {3, 13}, {7, 14}, {8, 15}}, -half, half});
  AddPreview(ids.builder, {{{2, 16}, {3, 17}, {7, 18}, {8, 19}}, -half, half});
}

namespace {

struct CellRef {
  int col, row;
};

// The 4 x 4 area around a destroyer or builder that meets blocks at (x, y):
// its own columns, and one more on each side where the well allows.
std::vector<CellRef> SurroundingArea(int x, int firstRow, int lastRow) {
  std::vector<CellRef> area;
  for (int col = x - 1; col <= x + 2; ++col) {
    if (col < 1 || col > kColumns) continue;
    for (int row = firstRow; row <= lastRow; ++row) area.push_back({col, row});
  }
  return area;
}

bool OwnCell(const CellRef& c, int x, int y) {
  return (c.col == x || c.col == x + 1) && (c.row == y - 1 || c.row == y);
}

}  // namespace

// Clears the cells, flashing the explosion picture twice when the
// disappearance animation is on.
static Task Explode(Game& game, GameRecord& record, std::vector<CellRef> area, bool finalRedraw) {
  auto set = [&](int value) {
    for (const CellRef& c : area) record.Cell(c.col, c.row) = value;
  };
  set(0);
  if (!game.Settings().DisLines) co_return;
  game.RedrawChangedCells();
  co_await game.BlockingPause(200);
  for (int value : kFlashSequence) {
    set(value);
    game.RedrawAllCells();
    co_await game.BlockingPause(200);
  }
  set(0);
  if (finalRedraw) game.RedrawAllCells();
}

Task Game::MagicFall(MagicKind kind) {
  GameRecord& s = state_;
  const int x = s.PieceX, y = s.PieceY;
  auto occupied = [&](int col, int row) { return s.Cell(col, row) != 0; };
  const bool onFloor = y == kRows;

  switch (kind) {
    case MagicKind::Bomb:
      if (onFloor) {
        s.Cell(x, y) = 0;
        g_.NeedNewPiece = true;
      } else if (occupied(x, y + 1)) {
        std::vector<CellRef> hit{{x, y + 1}, {x, y}};
        co_await Tell({.kind = PlayEvent::Kind::MagicActed, .magic = kind});
        co_await Explode(*this, state_, std::move(hit), false);
        g_.NeedNewPiece = true;
      } else {
        TryMove(x, y + 1, s.Turn);
      }
      break;

    case MagicKind::Drip:
      if (TryMove(x, y + 1, s.Turn) == MoveResult::Refused) g_.NeedNewPiece = true;
      break;

    case MagicKind::Grease:
      if (onFloor) {
        // The classic grease also wipes the two cells above it; the others
        // leave them standing.
        const int top = CurrentEngine().GreaseClearsAbove() ? y - 1 : y;
        for (int col = x; col <= x + 1; ++col)
          for (int row = top; row <= y; ++row) s.Cell(col, row) = 0;
        co_await Tell({.kind = PlayEvent::Kind::MagicActed, .magic = kind});
        g_.NeedNewPiece = true;
      } else {
        // It eats whatever lies below: the move rule does not apply.
        s.Cell(x, y + 1) = 10;
        s.Cell(x + 1, y + 1) = 11;
        s.Cell(x, y) = 0;
        s.Cell(x + 1, y) = 0;
        s.PieceY = static_cast<int16_t>(y + 1);
      }
      break;

    case MagicKind::Destroyer:
    case MagicKind::Builder: {
      std::vector<CellRef> area;
      if (onFloor) {
        area = SurroundingArea(x, kRows - 2, kRows);
      } else if (occupied(x, y + 1) || occupied(x + 1, y + 1)) {
        if (y > 2) {
          area = SurroundingArea(x, y - 2, y + 1);
        } else {
          for (int col = x; col <= x + 1; ++col)
            for (int row = y; row <= y + 1; ++row) area.push_back({col, row});
        }
      } else {
        TryMove(x, y + 1, s.Turn);
        break;
      }
      co_await Tell({.kind = PlayEvent::Kind::MagicActed, .magic = kind});
      if (kind == MagicKind::Destroyer) {
        co_await Explode(*this, state_, area, true);
      } else {
        const int c1 = Uniform(1, 7);
        const int c2 = Uniform(1, 7);
        for (const CellRef& c : area) s.Cell(c.col, c.row) = OwnCell(c, x, y) ? c2 : c1;
      }
      g_.NeedNewPiece = true;
      break;
    }

    case MagicKind::None: break;
  }
}

Task Game::TriggerMagicPiece() {
  GameRecord& s = state_;
  Snapshot();
  const int x = s.PieceX, y = s.PieceY;
  if (y < kRows && s.Cell(x, y + 1) == 0 && g_.DripCount != 3) {
    // The lowest hole of the column under the block, covered or not.
    for (int row = kRows; row > y; --row)
      if (s.Cell(x, row) == 0) {
        s.Cell(x, row) = Uniform(1, 7);
        break;
      }
    co_await Tell({.kind = PlayEvent::Kind::MagicActed, .magic = MagicKind::Drip});
    ++g_.DripCount;
  }
  RedrawChangedCells();
  if (g_.DripCount == 3) {
    s.Cell(x, y) = 0;
    RedrawChangedCells();
    g_.NeedNewPiece = true;
    co_await ClearFullLines();
    g_.DripCount = 0;
  }
}

}  // namespace ostak
