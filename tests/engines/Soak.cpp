#include "tests/engines/Soak.h"

#include <memory>
#include <random>
#include <sstream>

#include "core/Game.h"
#include "core/GameTestAccess.h"
#include "engines/EngineFactory.h"
#include "tools/sim/ScriptRunner.h"
#include "tools/sim/SimHost.h"

namespace ostak::testing {
namespace {

// Cells addressed outside the well since the guard was last read.
long g_strayCells = 0;
std::string g_firstStray;

void CountStray(int col, int row) {
  if (g_strayCells++ == 0) g_firstStray = std::to_string(col) + "," + std::to_string(row);
}

constexpr long kMaxInputsPerGame = 4000;
constexpr int64_t kMostPerClear = 10000;  // four rows at level 9
constexpr int64_t kScoreResetFloor = 1000000 - kMostPerClear;

class Player {
 public:
  Player(std::mt19937_64& rng, SoakReport& report, long number)
      : rng_(rng), report_(report), number_(number), game_(host_, clock_, &MakeEngine) {}

  void Play(int type) {
    GameSettings& s = GameTestAccess::Settings(game_);
    s.Sounds = Chance(2);
    s.Hint = Chance(2);
    s.DisLines = Chance(4);
    s.Turn = Chance(2) ? Turning::Left : Turning::Right;
    s.FillLines = Chance(3);
    game_.SelectStartLevel(Pick(0, 9));
    GameTestAccess::ForceSeed(game_, rng_());
    game_.SelectGameType(type);
    StartGame([this] { game_.ClickStart(); });
    if (Chance(20)) GameTestAccess::Record(game_).Score = kScoreResetFloor + Pick(1, 9999);
    lastScore_ = game_.State().Score;

    for (long inputs = 0; inputs < kMaxInputsPerGame && fault_.empty(); ++inputs) {
      if (!game_.State().IsRunning() && game_.scheduler().Idle()) break;
      ++report_.operations;
      Input();
    }
    if (!fault_.empty()) report_.faults.push_back(fault_);
    report_.lines += game_.State().Lines;
  }

 private:
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Commands that start a game are given only where they are delivered at
  // once, so that the totals are reset exactly then.
  template <typename Command>
  void StartGame(Command command) {
    ++report_.games;
    command();
    lastScore_ = game_.State().Score;
    lastLines_ = game_.State().Lines;
    lastLevel_ = game_.State().Level;
    lastDropStart_ = game_.Globals().DropStartRow;
    Settle();
  }

  void Input() {
    static constexpr int kKeys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Space, vk::Clear};
    const bool quiet = !game_.scheduler().Blocked() && game_.scheduler().HeldInputs() == 0;
    const int roll = Pick(1, 10000);
    if (game_.Globals().Paused && roll <= 5000) {
      game_.ClickStart();
    } else if (roll <= 5 && quiet) {
      StartGame([this] { game_.NewGameCommand(); });
      return;
    } else if (roll <= 10 && quiet) {
      StartGame([this] { game_.SelectGameType(Pick(1, kGameTypes)); });
      return;
    } else if (roll <= 100) {
      game_.ToggleHint();
    } else if (roll <= 150) {
      host_.minimised = !host_.minimised;
      game_.WindowStateChanged(host_.minimised);
    } else if (roll <= 250) {
      game_.KeyDown(vk::P);
    } else if (roll <= 2000) {
      game_.KeyDown(kKeys[Pick(0, 5)]);
    } else if (roll <= 7300) {
      game_.KeyDown(AimedKey());
    } else {
      Advance(Pick(1, 700) * int64_t{1000});
      return;
    }
    Settle();
  }

  // Steers each piece to a column and a turn of its own, so that rows fill
  // and games last.
  int AimedKey() {
    const GameRecord& s = game_.State();
    if (s.Piece != aimedPiece_ || s.PieceY < aimedRow_) {
      aimedPiece_ = s.Piece;
      targetX_ = Chance(4) ? Pick(1, kColumns) : DeepestColumn();
      turns_ = Pick(0, 3);
    }
    aimedRow_ = s.PieceY;
    if (turns_ > 0) {
      --turns_;
      return vk::Up;
    }
    if (s.PieceX < targetX_) return vk::Right;
    if (s.PieceX > targetX_) return vk::Left;
    return Chance(2) ? vk::Space : vk::Down;
  }

  // The column whose top block lies lowest, below the falling piece.
  int DeepestColumn() const {
    const GameRecord& s = game_.State();
    int best = 1, bestRow = 0;
    for (int col = 1; col <= kColumns; ++col) {
      int row = s.PieceY + 3;
      while (row <= kRows && s.Cells[GameRecord::IndexOf(col, row)] == 0) ++row;
      if (row > bestRow) best = col, bestRow = row;
    }
    return best;
  }

  void Settle() { Advance(Chance(3) ? Pick(1, 120) * int64_t{1000} : 0); }

  // Runs everything due up to now + us, checking after every pump.
  void Advance(int64_t us) {
    const int64_t target = clock_.NowUs() + us;
    for (int steps = 0; steps < 1'000'000 && fault_.empty(); ++steps) {
      auto due = game_.NextDueUs();
      if (!due || *due > target) break;
      if (*due > clock_.NowUs()) clock_.Set(*due);
      game_.Pump();
      Check();
    }
    clock_.Set(target);
    game_.Pump();
    Check();
  }

  void Fail(const std::string& what) {
    if (!fault_.empty()) return;
    std::ostringstream out;
    const GameRecord& s = game_.State();
    out << "game " << number_ << " (type " << game_.Settings().GameType << "): " << what
        << "\n  piece=" << s.Piece << " x=" << s.PieceX << " y=" << s.PieceY << " turn=" << s.Turn
        << " split=" << game_.Globals().PieceSplit << " roll=" << game_.Globals().SplitRoll
        << " score=" << s.Score << " lines=" << s.Lines
        << " turning=" << TurningText(game_.Settings().Turn) << "\n";
    for (int row = 1; row <= kRows; ++row) {
      out << "  ";
      for (int col = 1; col <= kColumns; ++col)
        out << CellChar(s.Cells[GameRecord::IndexOf(col, row)]);
      out << '\n';
    }
    fault_ = out.str();
  }

  void Check() {
    ++report_.checks;
    const GameRecord& s = game_.State();
    const GameGlobals& g = game_.Globals();
    if (g_strayCells != 0) return Fail("a cell outside the well was addressed: " + g_firstStray);
    for (int32_t v : s.Cells)
      if (v < 0 || v > 20) return Fail("cell value " + std::to_string(v));

    // Totals only grow, but for the score's reset above 1000000 and a drop
    // bonus counted from a row recorded for an earlier piece, which may lie
    // below the row where the dropped piece comes to rest (by the time of the
    // check the next piece may have taken its place, so only row 1 bounds it).
    int64_t least = lastScore_;
    if (lastDropStart_ != 0 && g.DropStartRow == 0) least += 1 - lastDropStart_;
    // After a reset the score starts again from 0; what one step of the
    // scheduler can add (several drops in a row at the same moment) stays
    // well below one four-row clear at level 9.
    const bool reset = lastScore_ > kScoreResetFloor && s.Score < kMostPerClear;
    if (s.Score < least && !reset) return Fail("score fell from " + std::to_string(lastScore_));
    lastDropStart_ = g.DropStartRow;
    if (g.PieceSplit && !lastSplit_) ++report_.splits;
    lastSplit_ = g.PieceSplit;
    if (!g.NeedNewPiece && (lastNeedNewPiece_ || s.Piece != lastPiece_ || s.PieceY < lastPieceY_)) {
      ++report_.pieces;
      const PieceDef* spawned = game_.CurrentEngine().Find(s.Piece);
      if (spawned && spawned->magic != MagicKind::None) ++report_.magic;
    }
    lastNeedNewPiece_ = g.NeedNewPiece;
    lastPiece_ = s.Piece;
    lastPieceY_ = s.PieceY;
    if (s.Lines < lastLines_) return Fail("lines fell from " + std::to_string(lastLines_));
    if (s.Level < lastLevel_ || s.Level > 9)
      return Fail("level went from " + std::to_string(lastLevel_));
    lastScore_ = s.Score;
    lastLines_ = s.Lines;
    lastLevel_ = s.Level;
    if (g.DripCount < 0 || g.DripCount > 3)
      return Fail("drip count " + std::to_string(g.DripCount));

    // The falling piece holds exactly its shape, unless an animation is
    // under way or the piece is already gone.
    if (!s.IsRunning() || g.NeedNewPiece || game_.scheduler().Blocked()) return;
    const Engine& engine = game_.CurrentEngine();
    const PieceDef* def = engine.Find(s.Piece);
    if (!def) return Fail("unknown piece");
    const Shape* shape = game_.PieceShape(s.Piece, s.Turn);
    if (!shape) return Fail("no shape in this state");
    if (g.PieceSplit && !engine.Splits()) return Fail("split in a type that never splits");
    auto holds = [&](int col, int row, int picture) {
      return GameRecord::InWell(col, row) && s.Cells[GameRecord::IndexOf(col, row)] == picture;
    };
    if (!g.PieceSplit) {
      for (const Block& b : *shape)
        if (!holds(s.PieceX + b.dx, s.PieceY + b.dy, b.picture))
          return Fail("the piece lost a cell");
      return;
    }
    // A split piece: the parts still falling keep to the reference row.
    for (size_t i = 0; i < def->parts.size(); ++i) {
      if (game_.Globals().PartLanded(static_cast<int>(i) + 1)) continue;
      const ColumnPart& p = def->parts[i];
      for (int dy = p.top; dy <= p.bottom; ++dy)
        if (!holds(s.PieceX + p.dx, s.PieceY + dy, shape->front().picture))
          return Fail("a falling part lost a cell");
    }
  }

  std::mt19937_64& rng_;
  SoakReport& report_;
  long number_;
  VirtualClock clock_;
  SimHost host_;
  Game game_;
  int64_t lastScore_ = 0;
  int lastLines_ = 0;
  int lastLevel_ = 0;
  int lastDropStart_ = 0;
  bool lastSplit_ = false;
  bool lastNeedNewPiece_ = true;
  int lastPiece_ = 0, lastPieceY_ = 0;
  int aimedPiece_ = 0, aimedRow_ = 0, targetX_ = 5, turns_ = 0;
  std::string fault_;
};

}  // namespace

SoakReport RunSoak(long games, uint64_t seed) {
  SoakReport report;
  std::mt19937_64 rng(seed);
  OutOfWellGuard() = &CountStray;
  g_strayCells = 0;
  for (long n = 0; n < games && report.faults.size() < 5; ++n) {
    Player player(rng, report, n);
    player.Play(static_cast<int>(n % kGameTypes) + 1);
    g_strayCells = 0;
  }
  OutOfWellGuard() = nullptr;
  return report;
}

}  // namespace ostak::testing
