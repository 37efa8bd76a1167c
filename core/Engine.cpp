/*
 * Builds a piece table from the rules' shared sets and magic pieces, and draws the ids that are
 * dealt. It also runs the game loop and the per-key operations. RunGame is a coroutine: it deals a
 * piece, takes fall steps, clears lines and waits out the fall delay until GameOver, and checks
 * Aborted around each await so that a closed game stops at once. The operations change the Game
 * through the static Record, Globals and TryMove helpers. Fall is the one virtual step, so an
 * engine family can make pieces fall differently.
 */
#include "core/Engine.h"

#include <algorithm>

#include "core/Game.h"
#include "core/PieceSets.h"

namespace ostak {

Engine::Engine(const GameTypeRules& rules) : rules_(rules) {
  // Entries with a null set are skipped. When the rules say pieces never turn, each piece keeps
  // only its spawn state.
  for (const SetUse& use : rules.sets)
    if (use.set) AddSet(use.set(), use.firstId, use.count, !rules.turns);
  ordinaryPieces_ = rules.ordinaryPieces;
  magicOneIn_ = rules.magicOneIn;
  greaseClearsAbove_ = rules.greaseClearsAbove;
  // Magic pieces are added only when they can be drawn at all.
  if (magicOneIn_ != 0) AddMagicPieces(rules.magicIds);
}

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
  // This also covers an unknown piece, whose count is 0, before def is used.
  if (turn < 1 || turn > count) return nullptr;
  // Turning left visits the four states the other way round: 1, 4, 3, 2.
  int column = turn;
  // Example with four states turning left: turn 2 reads the fourth shape and turn 4 the second.
  // Pieces with one or two states read the same shape in either direction.
  if (leftTurning && count == 4 && (turn == 2 || turn == 4)) column = 6 - turn;
  return &def->states[column - 1];
}

const PreviewLayout* Engine::PreviewOf(int piece) const {
  auto it = previews_.find(piece);
  return it == previews_.end() ? nullptr : &it->second;
}

void Engine::AddSet(const PieceSet& set, int firstId, int count, bool spawnStateOnly) {
  // Stops at count or at the end of the set, whichever comes first.
  for (int i = 0; i < count && i < static_cast<int>(set.size()); ++i) {
    const PieceTemplate& t = set[i];
    const int picture = i + 1;
    // The fields go in order: id, no states yet, spawnY 1, not magic, then the template's column
    // parts and rotation limit.
    PieceDef def{firstId + i, {}, 1, MagicKind::None, t.parts, t.limit};
    for (const auto& offsets : t.states) {
      Shape shape;
      for (auto [dx, dy] : offsets) shape.push_back({dx, dy, picture});
      def.states.push_back(std::move(shape));
      if (spawnStateOnly) break;
    }
    // Every piece spawns with its top cell in row 1.
    for (const Block& b : def.states.front()) def.spawnY = std::max(def.spawnY, 1 - b.dy);
    Add(std::move(def));
    PreviewLayout layout{{}, t.shiftX, t.shiftY};
    for (int cell : t.preview) layout.cells.push_back({cell, picture});
    // Previews are keyed by the same id as the piece, with the picture taken from the piece's
    // place in the set.
    AddPreview(firstId + i, std::move(layout));
  }
}

int Engine::DrawFirstPiece(Game& game) const { return game.Uniform(1, ordinaryPieces_); }

int Engine::DrawNextPiece(Game& game) const {
  // Without magic pieces this is the same draw as the first piece.
  if (!MagicPieces()) return game.Uniform(1, ordinaryPieces_);
  // One draw over all the chances: a magic id is kept, anything else is
  // replaced by a fresh draw of an ordinary piece.
  const int drawn = game.Uniform(1, magicOneIn_);
  const PieceDef* def = Find(drawn);
  // Example with magicOneIn 10: a draw of 1..10 that lands on a magic id is dealt. Any other
  // result costs a second draw among the ordinary ids, so a magic id inside 1..10 comes one time
  // in ten.
  return def && def->magic != MagicKind::None ? drawn : game.Uniform(1, ordinaryPieces_);
}

GameRecord& Engine::Record(Game& game) { return game.state_; }
GameGlobals& Engine::Globals(Game& game) { return game.g_; }
MoveResult Engine::TryMove(Game& game, int x, int y, int turn) { return game.TryMove(x, y, turn); }

// ---------------------------------------------------------------- the loop

Task Engine::RunGame(Game& game) {
  GameRecord& s = Record(game);
  GameGlobals& g = Globals(game);
  // Yields once before the first draw. The first piece is drawn only after SeedAgain.
  co_await game.YieldToEvents();
  game.SeedAgain();
  g.GameOver = false;
  g.HighScoreDone = false;
  g.NeedNewPiece = true;
  g.ClearSplit();
  // A forced id that this engine does not know gives way to the drawn one.
  auto next = [&](int drawn) {
    const int forced = game.TakeForcedPiece(drawn);
    return static_cast<int16_t>(Find(forced) ? forced : drawn);
  };
  // The first piece uses DrawFirstPiece, so it is never magic unless it is forced.
  s.NextPiece = next(DrawFirstPiece(game));

  while (!g.GameOver) {
    // Taken at the start of each pass so that RedrawChangedCells below draws only what this pass
    // changed.
    game.Snapshot();
    if (game.Aborted()) co_return;
    if (g.NeedNewPiece) {
      game.HideHints();
      s.Piece = s.NextPiece;
      s.NextPiece = next(DrawNextPiece(game));
      // Only splitting engines draw this 1..10 roll, and it is drawn for every piece so that
      // forced rolls stay in step.
      if (Splits()) g.SplitRoll = static_cast<int16_t>(game.TakeForcedRoll(game.Uniform(1, 10)));
      s.PieceX = static_cast<int16_t>(SpawnX(s.Piece));
      const PieceDef* def = Find(s.Piece);
      // An unknown piece falls back to spawning at row 2.
      s.PieceY = static_cast<int16_t>(def ? def->spawnY : 2);
      s.Turn = 1;
      // A spawn onto occupied cells sets GameOver; the pass still runs on to the break below.
      SpawnPiece(game);
      ++g.PiecesDealt;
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
    // Outside drop mode the loop waits the fall delay. In drop mode it does not wait, so the piece
    // falls one row per pass until it lands.
    if (!g.DropMode) {
      if (g.GameOver) break;
      co_await game.WaitFallDelay(g.FallDelay);
    } else if (g.NeedNewPiece) {
      g.DropMode = false;
      if (g.DropStartRow != 0) {
        if (game.Aborted()) co_return;
        // Drop bonus is the rows fallen: a start at row 3 and a landing at row 15 add 12.
        s.Score += s.PieceY - g.DropStartRow;
        game.host().SetLabel(Label::Score, s.Score);
        g.DropStartRow = 0;
      }
    }
    if (game.Aborted()) co_return;
  }

  // Game over.
  Host& host = game.host();
  // Running is cleared before FinishRecording, so Record ignores anything that comes after the
  // result is written.
  s.Running = 0;
  game.FinishRecording();
  host.Happened(GameEvent::Ended);
  co_await game.YieldToEvents();
  game.RedrawChangedCells();
  game.HideHints();
  host.Happened(GameEvent::OverShown);
  co_await game.YieldToEvents();
  host.CheckHighScore();
}

// ---------------------------------------------------------------- operations

void Engine::SpawnPiece(Game& game) {
  GameRecord& s = Record(game);
  // The drip count starts again for each new piece.
  Globals(game).DripCount = 0;
  if (const Shape* shape = game.PieceShape(s.Piece, s.Turn))
    for (const Block& b : *shape) {
      const int col = s.PieceX + b.dx, row = s.PieceY + b.dy;
      // Cells above the top of the well are not written, so a piece can spawn partly outside it.
      if (!GameRecord::InWell(col, row)) continue;
      // An occupied cell ends the game, yet the piece's picture is still written over it.
      if (s.Cell(col, row) != 0) Globals(game).GameOver = true;
      s.Cell(col, row) = b.picture;
    }
  if (game.Settings().Hint) game.ShowLandingHint();
}

void Engine::ShowNextPiece(Game& game) {
  // Skipped when this id is already shown, so the preview only redraws when the next piece
  // changes.
  if (Globals(game).ShownPreviewPiece == game.State().NextPiece) return;
  game.ShowPreviewLayout(PreviewOf(game.State().NextPiece), true);
  Globals(game).ShownPreviewPiece = game.State().NextPiece;
}

namespace {
void EndMove(Game& game) {
  if (game.Settings().Hint) game.ShowLandingHint();
  game.RedrawChangedCells();
}
}  // namespace

void Engine::MoveLeft(Game& game) {
  // Each move takes a snapshot first so that EndMove redraws only the cells this move changed.
  game.Snapshot();
  game.TryMove(game.State().PieceX - 1, game.State().PieceY, game.State().Turn);
  EndMove(game);
}

void Engine::MoveRight(Game& game) {
  game.Snapshot();
  game.TryMove(game.State().PieceX + 1, game.State().PieceY, game.State().Turn);
  EndMove(game);
}

bool Engine::RotationBarred(const Game& game) const {
  const GameRecord& s = game.State();
  const PieceDef* def = Find(s.Piece);
  // The limit applies only from the spawn state; a piece already turned may keep turning.
  if (!def || def->limit.fromRow == 0 || s.Turn != 1) return false;
  // A right-only limit does not apply while the player turns left.
  if (def->limit.rightOnly && game.Settings().LeftTurning()) return false;
  // Example with fromRow 18: turning out of state 1 is refused at row 18 and below, even when the
  // shape would fit.
  return s.PieceY >= def->limit.fromRow;
}

void Engine::RotatePiece(Game& game) {
  game.Snapshot();
  const GameRecord& s = game.State();
  const int count = StateCount(s.Piece);
  // Turn % count + 1 cycles the states: with four states 4 becomes 1, and with two states 2
  // becomes 1. One-state pieces never try to turn.
  if (count > 1 && !RotationBarred(game)) game.TryMove(s.PieceX, s.PieceY, s.Turn % count + 1);
  EndMove(game);
}

Task Engine::Fall(Game& game) {
  const GameRecord& s = game.State();
  const PieceDef* def = Find(s.Piece);
  if (def && def->magic != MagicKind::None) {
    co_await game.MagicFall(def->magic);
  } else if (game.TryMove(s.PieceX, s.PieceY + 1, s.Turn) == Game::MoveResult::Refused) {
    Globals(game).NeedNewPiece = true;
  }
}

Task Engine::FallStep(Game& game) {
  GameGlobals& g = Globals(game);
  game.Snapshot();
  co_await Fall(game);
  game.RedrawChangedCells();
  if (g.NeedNewPiece) {
    // On landing the split state is cleared, the stop sound plays, and the lines are cleared
    // before the totals are shown.
    g.ClearSplit();
    game.PlaySound("Stop.wav");
    co_await game.YieldToEvents();
    co_await game.ClearFullLines();
    game.ShowTotals();
  }
  // The down sound plays only while the piece is still falling and not dropping.
  if (game.Settings().Sounds && !g.NeedNewPiece && !g.DropMode) game.PlaySound("Down.wav");
}

}  // namespace ostak
