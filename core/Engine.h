#pragma once
// An engine is a piece table plus the few rules where a family of game types
// differs. The move rule, the loop, line clearing, the preview procedure and
// the magic effects are written once, in the core.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "core/Host.h"
#include "core/Task.h"

namespace ostak {

class Game;
struct GameRecord;
struct GameGlobals;
struct PieceTemplate;
using PieceSet = std::vector<PieceTemplate>;

struct Block {
  int dx;
  int dy;
  int picture;
};
using Shape = std::vector<Block>;

// What the move rule did with a move.
enum class MoveResult { Moved, Refused, NoShape };

// One column of a piece that never turns: its cells run from dy top to bottom.
struct ColumnPart {
  int dx;
  int top;
  int bottom;
};

// Turning out of the spawn state is refused from row `fromRow` down, although
// the turned shape would fit (0: no such limit).
struct RotationLimit {
  int fromRow = 0;
  bool rightOnly = false;  // only when turning right
};

struct PieceDef {
  int id = 0;
  std::vector<Shape> states;  // right-turning order; 1 to 4 states
  int spawnY = 2;
  MagicKind magic = MagicKind::None;
  std::vector<ColumnPart> parts;  // in the order of the part flags
  RotationLimit limit;
};

// The ids under which an engine knows the five magic pieces.
struct MagicIds {
  int bomb, drip, grease, destroyer, builder;
};

struct PreviewLayout {
  std::vector<std::pair<int, int>> cells;  // (grid cell 0..14, picture)
  int shiftX = 0;                          // twips
  int shiftY = 0;
};

// One game type as the shared pieces and rules make it: the rules of its row
// in the game-type table (core/GameTypes.h). A literal type, so that the
// table is checked while compiling.
struct SetUse {
  const PieceSet& (*set)() = nullptr;  // FourCellSet, FiveCellSet or SmallSet; null: unused
  int firstId = 0;                     // the set's first piece takes this id
  int count = 0;                       // pieces 1..count of the set
};
inline constexpr int kMaxSetsPerType = 3;
struct GameTypeRules {
  std::array<SetUse, kMaxSetsPerType> sets{};  // the used ones first
  int ordinaryPieces = 0;                      // drawn uniformly from ids 1..ordinaryPieces
  MagicIds magicIds{};                         // the ids of the five magic pieces
  int magicOneIn = 0;              // each magic piece's chance is one in this; 0 for none
  bool greaseClearsAbove = false;  // grease on the floor also clears the two cells above
  bool turns = true;               // pieces that never turn keep their spawn state only
  bool splits = false;             // pieces may break into columns (the Advanced fall step)
};

class Engine {
 public:
  explicit Engine(const GameTypeRules& rules);
  virtual ~Engine() = default;

  // Table lookups.
  const PieceDef* Find(int piece) const;
  // The shape named by `turn` for the turning direction; nullptr when the
  // state names no shape (Turn 0 before any game, or out of range).
  const Shape* ShapeOf(int piece, int turn, bool leftTurning) const;
  int StateCount(int piece) const;
  const PreviewLayout* PreviewOf(int piece) const;
  const std::map<int, PieceDef>& Pieces() const { return pieces_; }

  // The piece drawn for `NextPiece`: the first of a game is always ordinary.
  int DrawFirstPiece(Game& game) const;
  int DrawNextPiece(Game& game) const;

  // Rules that differ per game type.
  bool Rotates() const { return rules_.turns; }
  // Pieces that may break into column parts draw a split roll each.
  bool Splits() const { return rules_.splits; }
  bool MagicPieces() const { return magicOneIn_ != 0; }
  // Id of the drip block, which Space triggers instead of dropping; 0 for none.
  int DripPiece() const { return MagicPieces() ? magicIds_.drip : 0; }
  // Grease on the floor also clears the two cells above it (the classic engine).
  bool GreaseClearsAbove() const { return greaseClearsAbove_; }
  int SpawnX(int /*piece*/) const { return 5; }

  // Engine operations, the same for every game type.
  Task RunGame(Game& game);
  void SpawnPiece(Game& game);
  void ShowNextPiece(Game& game);
  Task FallStep(Game& game);
  void MoveLeft(Game& game);
  void MoveRight(Game& game);
  void RotatePiece(Game& game);

 protected:
  // The rules change the game's state directly; the engines reach it here.
  static GameRecord& Record(Game& game);
  static GameGlobals& Globals(Game& game);
  static MoveResult TryMove(Game& game, int x, int y, int turn);

  // Step 2 of a fall step: move the piece down, or land it (NeedNewPiece).
  // The one rule that differs: pieces that split fall column by column.
  virtual Task Fall(Game& game);

 private:
  void Add(PieceDef def) { pieces_[def.id] = std::move(def); }
  void AddPreview(int piece, PreviewLayout layout) { previews_[piece] = std::move(layout); }
  // Pieces 1..count of a shared set under the ids firstId.., each painted with
  // its number in the set. Pieces that never turn keep their spawn state only.
  void AddSet(const PieceSet& set, int firstId, int count, bool spawnStateOnly);
  // The magic pieces' shapes, spawn rows and preview layouts under the
  // engine's ids.
  void AddMagicPieces(const MagicIds& ids);
  bool RotationBarred(const Game& game) const;

  GameTypeRules rules_;
  std::map<int, PieceDef> pieces_;
  std::map<int, PreviewLayout> previews_;
  int ordinaryPieces_ = 7;
  int magicOneIn_ = 0;
  MagicIds magicIds_{};
  bool greaseClearsAbove_ = true;
};

}  // namespace ostak
