#include "Engine.h"

#include "Game.h"

namespace ostak {

const PieceDef* Engine::Find(int piece) const {
  auto it = pieces_.find(piece);
  return it == pieces_.end() ? nullptr : &it->second;
}

int Engine::StateCount(int piece) const {
  const PieceDef* def = Find(piece);
  return def ? static_cast<int>(def->states.size()) : 0;
}

const Shape* Engine::ShapeOf(int piece, int turn, bool leftTurning) const {
  const PieceDef* def = Find(piece);
  const int count = def ? static_cast<int>(def->states.size()) : 0;
  if (turn < 1 || turn > count) return nullptr;
  // Turning left visits the four states the other way round: 1, 4, 3, 2.
  int column = turn;
  if (leftTurning && count == 4 && (turn == 2 || turn == 4)) column = 6 - turn;
  return &def->states[column - 1];
}

const PreviewLayout* Engine::PreviewOf(int piece) const {
  auto it = previews_.find(piece);
  return it == previews_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- the loop

Task Engine::RunGame(Game& game) {
  GameRecord& s = game.GameState;
  GameGlobals& g = game.g;
  co_await game.YieldToEvents();
  game.SeedFromClock();
  g.GameOver = false;
  g.HighScoreDone = false;
  g.NeedNewPiece = true;
  s.NextPiece = static_cast<int16_t>(game.TakeForcedPiece(game.Uniform(1, 7)));

  while (!g.GameOver) {
    game.Snapshot();
    if (game.Aborted()) co_return;
    if (g.NeedNewPiece) {
      game.HideHints();
      s.Piece = s.NextPiece;
      s.NextPiece = static_cast<int16_t>(game.TakeForcedPiece(DrawNextPiece(game)));
      s.PieceX = static_cast<int16_t>(SpawnX(s.Piece));
      const PieceDef* def = Find(s.Piece);
      s.PieceY = static_cast<int16_t>(def ? def->spawnY : 2);
      s.Turn = 1;
      SpawnPiece(game);
      ShowNextPiece(game);
      g.NeedNewPiece = false;
    } else {
      if (game.Aborted()) co_return;
      co_await FallStep(game);
    }
    game.RedrawChangedCells();
    if (g.NeedNewPiece) {
      if (game.Aborted()) co_return;
      co_await game.ClearFullLines();
      game.ShowTotals();
    }
    if (game.Aborted()) co_return;
    if (!g.DropMode) {
      if (g.GameOver) break;
      co_await game.WaitFallDelay(g.FallDelay);
    } else if (g.NeedNewPiece) {
      g.DropMode = false;
      if (g.DropStartRow != 0) {
        if (game.Aborted()) co_return;
        s.Score += s.PieceY - g.DropStartRow;
        game.host().SetLabel(Label::Score, s.Score);
        g.DropStartRow = 0;
      }
    }
    if (game.Aborted()) co_return;
  }

  // Game over.
  Host& host = game.host();
  s.Running = 0;
  host.ShowStartButton(game.CurrentPair(), true);
  co_await game.YieldToEvents();
  host.ShowGameOverPicture(true);
  // Only types whose pieces turn get their Rotate items back.
  host.EnableMenuItem(MenuItem::RotateRight, Rotates());
  host.EnableMenuItem(MenuItem::RotateLeft, Rotates());
  game.RedrawChangedCells();  // EndGameDisplay
  host.EnableIdleRepaint(true);
  game.HideHints();
  co_await game.YieldToEvents();
  host.CheckHighScore();
  host.EnableMenuItem(MenuItem::NewGame, true);
  host.EnableMenuItem(MenuItem::HighScore, true);
}

// ---------------------------------------------------------------- operations

void Engine::SpawnPiece(Game& game) {
  GameRecord& s = game.GameState;
  game.g.DripCount = 0;
  if (const Shape* shape = game.PieceShape(s.Piece, s.Turn))
    for (const Block& b : *shape) {
      const int col = s.PieceX + b.dx, row = s.PieceY + b.dy;
      if (!GameRecord::InWell(col, row)) continue;
      if (s.Cell(col, row) != 0) game.g.GameOver = true;
      s.Cell(col, row) = b.picture;
    }
  if (game.settings.Hint()) game.ShowLandingHint();
}

void Engine::ShowNextPiece(Game& game) {
  if (game.g.ShownPreviewPiece == game.GameState.NextPiece) return;
  game.ShowPreviewLayout(PreviewOf(game.GameState.NextPiece), true);
  game.g.ShownPreviewPiece = game.GameState.NextPiece;
}

namespace {
void EndMove(Game& game) {
  if (game.settings.Hint()) game.ShowLandingHint();
  game.RedrawChangedCells();
}
}  // namespace

void Engine::MoveLeft(Game& game) {
  game.Snapshot();
  game.TryMove(game.GameState.PieceX - 1, game.GameState.PieceY, game.GameState.Turn);
  EndMove(game);
}

void Engine::MoveRight(Game& game) {
  game.Snapshot();
  game.TryMove(game.GameState.PieceX + 1, game.GameState.PieceY, game.GameState.Turn);
  EndMove(game);
}

void Engine::RotatePiece(Game& game) {
  game.Snapshot();
  const GameRecord& s = game.GameState;
  const int count = StateCount(s.Piece);
  if (count > 1) game.TryMove(s.PieceX, s.PieceY, s.Turn % count + 1);
  EndMove(game);
}

Task Engine::FallStep(Game& game) {
  GameRecord& s = game.GameState;
  GameGlobals& g = game.g;
  game.Snapshot();
  const PieceDef* def = Find(s.Piece);
  if (def && def->magic != MagicKind::None) {
    co_await game.MagicFall(def->magic);
  } else if (game.TryMove(s.PieceX, s.PieceY + 1, s.Turn) == Game::MoveResult::Refused) {
    g.NeedNewPiece = true;
  }
  game.RedrawChangedCells();
  if (g.NeedNewPiece) {
    game.PlaySound("Stop.wav");
    co_await game.YieldToEvents();
    co_await game.ClearFullLines();
    game.ShowTotals();
  }
  if (game.settings.Sounds() && !g.NeedNewPiece && !g.DropMode) game.PlaySound("Down.wav");
}

// ---------------------------------------------------------------- the classic engine

MainEngine::MainEngine(bool magic) : magic_(magic) {
  auto shape = [](std::initializer_list<std::pair<int, int>> offsets, int picture) {
    Shape out;
    for (auto [dx, dy] : offsets) out.push_back({dx, dy, picture});
    return out;
  };
  Add({1, {shape({{-1, 0}, {0, 0}, {1, 0}, {2, 0}}, 1), shape({{0, -1}, {0, 0}, {0, 1}, {0, 2}}, 1)}, 1});
  Add({2,
       {shape({{-1, -1}, {-1, 0}, {0, 0}, {1, 0}}, 2), shape({{0, -1}, {1, -1}, {0, 0}, {0, 1}}, 2),
        shape({{-1, 0}, {0, 0}, {1, 0}, {1, 1}}, 2), shape({{0, -1}, {0, 0}, {-1, 1}, {0, 1}}, 2)},
       2});
  Add({3,
       {shape({{1, -1}, {-1, 0}, {0, 0}, {1, 0}}, 3), shape({{0, -1}, {0, 0}, {0, 1}, {1, 1}}, 3),
        shape({{-1, 0}, {0, 0}, {1, 0}, {-1, 1}}, 3), shape({{-1, -1}, {0, -1}, {0, 0}, {0, 1}}, 3)},
       2});
  Add({4, {shape({{-1, -1}, {0, -1}, {0, 0}, {1, 0}}, 4), shape({{1, -1}, {0, 0}, {1, 0}, {0, 1}}, 4)}, 2});
  Add({5, {shape({{0, -1}, {1, -1}, {-1, 0}, {0, 0}}, 5), shape({{0, -1}, {0, 0}, {1, 0}, {1, 1}}, 5)}, 2});
  Add({6,
       {shape({{0, -1}, {-1, 0}, {0, 0}, {1, 0}}, 6), shape({{0, -1}, {0, 0}, {1, 0}, {0, 1}}, 6),
        shape({{-1, 0}, {0, 0}, {1, 0}, {0, 1}}, 6), shape({{0, -1}, {-1, 0}, {0, 0}, {0, 1}}, 6)},
       2});
  Add({7, {shape({{0, -1}, {1, -1}, {0, 0}, {1, 0}}, 7)}, 2});

  constexpr int half = 184;
  auto preview = [](std::initializer_list<int> cells, int picture, int x, int y) {
    PreviewLayout layout{{}, x, y};
    for (int c : cells) layout.cells.push_back({c, picture});
    return layout;
  };
  AddPreview(1, preview({5, 6, 7, 8}, 1, half, 0));
  AddPreview(2, preview({1, 6, 7, 8}, 2, 0, half));
  AddPreview(3, preview({3, 6, 7, 8}, 3, 0, half));
  AddPreview(4, preview({1, 2, 7, 8}, 4, 0, half));
  AddPreview(5, preview({2, 3, 6, 7}, 5, 0, half));
  AddPreview(6, preview({2, 6, 7, 8}, 6, 0, half));
  AddPreview(7, preview({2, 3, 7, 8}, 7, -half, half));
  AddMagicPieces({8, 9, 10, 11, 12});
}

int MainEngine::DrawNextPiece(Game& game) const {
  if (!magic_) return game.Uniform(1, 7);
  int a = game.Uniform(1, 35);
  if (a < 8 || a > 12) a = game.Uniform(1, 7);
  return a;
}

}  // namespace ostak
