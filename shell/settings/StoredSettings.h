#pragma once
// Everything the game's group of the settings file holds: the settings the
// rules read, which the game owns (core/Settings.h), and those only the
// program's window uses, which the window owns.
#include <cstdint>
#include <string>

#include "core/Settings.h"

namespace ostak {

struct ShellSettings {
  std::string LanguageName = "English";
  bool MusicOn = true;
  int FullScreenMode = 0;  // 1: the backdrop covers the screen behind the window
  int16_t SkinNumber = 1;
  uint32_t BoardBackColor = 0;  // blue * 65536 + green * 256 + red
  int WindowSize = 100;         // per cent of the designed size: 100, 150 or 200
};

struct StoredSettings {
  GameSettings game;
  ShellSettings shell;
};

}  // namespace ostak
