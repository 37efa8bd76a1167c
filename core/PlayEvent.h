#pragma once
// What happens in play, as the rules see it: a piece fell or landed, lines
// were cleared, the level rose, a magic piece acted. The core tells these and
// never how they look or sound; the shell picks the sound of each
// (shell/media/EffectSounds.h).

namespace ostak {

// What a magic piece does where an ordinary one would land.
enum class MagicKind { None, Bomb, Drip, Grease, Destroyer, Builder };

struct PlayEvent {
  enum class Kind {
    PieceFell,     // the falling piece came down one row (`dropping`: as part of a drop)
    PieceLanded,   // the falling piece stopped and became part of the well
    LinesCleared,  // `lines` full lines were found and are removed
    LevelUp,       // ten more lines: the level rises
    MagicActed,    // the magic piece `magic` did its work on the well
  };
  Kind kind;
  int lines = 0;
  bool dropping = false;
  MagicKind magic = MagicKind::None;
  bool operator==(const PlayEvent&) const = default;
};

}  // namespace ostak
