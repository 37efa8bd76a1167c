#pragma once
// Everything the game's group of the settings file holds: the settings the
// rules read, which the game owns (core/Settings.h), and those only the
// program's window uses, which the window owns. The defaults here are the
// settings table's (shell/settings/SettingsTable.cpp); a test holds them equal.
#include <cstdint>
#include <string>

#include "core/Settings.h"

namespace ostak {

inline constexpr uint32_t kDefaultBackColor = 16744576;  // red 128, green 128, blue 255

struct ShellSettings {
  std::string LanguageName = "English";
  bool MusicOn = true;     // "Play Music": the Music Box and the Music command switch it
  int FullScreenMode = 1;  // 1: the backdrop covers the screen behind the window
  int16_t SkinNumber = 5;
  uint32_t BoardBackColor = kDefaultBackColor;  // blue * 65536 + green * 256 + red
  int WindowSize = 100;                         // per cent of the designed size: 100, 150 or 200
};

struct StoredSettings {
  GameSettings game;
  ShellSettings shell;
};

}  // namespace ostak
