#pragma once
// What the game pad's position query found. It crosses into the pad module,
// which is loaded at run time: the numbers are fixed and the type keeps the
// size of an int, so a module and a program built apart still agree.
#include <cstdint>

namespace ostak {

enum class PadStatus : int32_t {
  Answered = 0,
  NoDriver = 6,
  OtherFailure = 165,
  Unplugged = 167,
};

}  // namespace ostak
