#pragma once
// An engine is a piece table plus the few rules where a family of game types
// differs. The move rule, the loop, line clearing, the preview procedure and
// the magic effects are written once, in the core.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "Host.h"
#include "Task.h"

namespace ostak {

class Game;

struct Block {
  int dx;
  int dy;
  int picture;
};
using Shape = std::vector<Block>;

// What a magic piece does where an ordinary one would land.
enum class MagicKind { None, Bomb, Drip, Grease, Destroyer, Builder };

struct PieceDef {
  int id = 0;
  std::vector<Shape> states;  // right-turning order; 1 to 4 states
  int spawnY = 2;
  MagicKind magic = MagicKind::None;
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

class Engine {
 public:
  virtual ~Engine() = default;

  // Table lookups.
  const PieceDef* Find(int piece) const;
  // The shape named by `turn` for the turning direction; nullptr when the
  // state names no shape (Turn 0 before any game, or out of range).
  const Shape* ShapeOf(int piece, int turn, bool leftTurning) const;
  int StateCount(int piece) const;
  const PreviewLayout* PreviewOf(int piece) const;

  // Rules that differ per family.
  virtual int DrawNextPiece(Game& game) const = 0;
  virtual bool Rotates() const { return true; }
  virtual bool MagicPieces() const { return false; }
  // Id of the drip block, which Space triggers instead of dropping; 0 for none.
  virtual int DripPiece() const { return 0; }
  virtual int SpawnX(int /*piece*/) const { return 5; }

  // Engine operations. The defaults are the classic rules; a family overrides
  // only what differs.
  virtual Task RunGame(Game& game);
  virtual void SpawnPiece(Game& game);
  virtual void ShowNextPiece(Game& game);
  virtual Task FallStep(Game& game);
  virtual void MoveLeft(Game& game);
  virtual void MoveRight(Game& game);
  virtual void RotatePiece(Game& game);

 protected:
  void Add(PieceDef def) { pieces_[def.id] = std::move(def); }
  void AddPreview(int piece, PreviewLayout layout) { previews_[piece] = std::move(layout); }
  // The magic pieces' shapes, spawn rows and preview layouts, under the engine's ids.
  void AddMagicPieces(const MagicIds& ids);

 private:
  std::map<int, PieceDef> pieces_;
  std::map<int, PreviewLayout> previews_;
};

// The classic engine (module `Main`): game types 1 and 8.
class MainEngine final : public Engine {
 public:
  explicit MainEngine(bool magic);
  int DrawNextPiece(Game& game) const override;
  bool MagicPieces() const override { return magic_; }
  int DripPiece() const override { return magic_ ? 9 : 0; }

 private:
  bool magic_;
};

}  // namespace ostak
