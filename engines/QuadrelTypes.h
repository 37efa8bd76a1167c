#pragma once
// The variant engines. Each is its piece table; the rules they share live in
// the core and in AdvancedEngine.
#include "AdvancedEngine.h"
#include "Engine.h"

namespace ostak {

// Advanced Quadrel (game type 2): the four-cell pieces, never turning.
class QuadrelType2 final : public AdvancedEngine {
 public:
  QuadrelType2();
};

// Real Quintel (3) and, with the magic pieces as 8 to 12, Magic Real Quintel (10).
class QuadrelType3 final : public Engine {
 public:
  explicit QuadrelType3(bool magic);
};

// Advanced Real Quintel (4): the five-cell pieces, never turning.
class QuadrelType4 final : public AdvancedEngine {
 public:
  QuadrelType4();
};

// Quintel (5) and, with the magic pieces as 20 to 24, Magic Quintel (9).
class QuadrelType5 final : public Engine {
 public:
  explicit QuadrelType5(bool magic);
};

// Advanced Quintel (6): the nineteen Quintel pieces, never turning.
class QuadrelType6 final : public AdvancedEngine {
 public:
  QuadrelType6();
};

// Kids Quadrel (7): seven small pieces of one to four cells.
class QuadrelType7 final : public Engine {
 public:
  QuadrelType7();
};

}  // namespace ostak
