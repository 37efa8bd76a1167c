#pragma once
// Setting and game globals that the core reads and writes.
#include <cstdint>
#include <string>

namespace ostak {

// Setting strings are compared with the exact texts "true", "right", "left".
struct SettingGlobals {
  std::string SoundsOn = "true";
  std::string MusicOn = "true";
  std::string HintOn = "false";
  std::string DisLinesOn = "false";
  std::string FillLinesAtStart = "false";
  std::string RotateDirection = "right";
  std::string LanguageName = "English";
  int FullScreenMode = 0;

  bool Sounds() const { return SoundsOn == "true"; }
  bool Hint() const { return HintOn == "true"; }
  bool DisLines() const { return DisLinesOn == "true"; }
  bool FillLines() const { return FillLinesAtStart == "true"; }
  bool LeftTurning() const { return RotateDirection == "left"; }
};

struct GameGlobals {
  int16_t GameType = 1;
  int16_t StartLevel = 0;
  bool NeedNewPiece = false;
  bool GameOver = false;
  bool DropMode = false;
  int DropStartRow = 0;
  bool Paused = false;
  int16_t AbortGame = 0;
  double FallDelay = 0.5;
  bool HighScoreDone = false;
  int16_t ShownPreviewPiece = 0;
  int16_t DripCount = 0;
  int16_t GamePadMode = 0;
  int16_t MinimisePaused = 0;
  int32_t ScreenDpi = 96;
  int16_t CellSize = 25;
  int16_t BoardWidthPx = 255;
  int16_t BoardHeightPx = 455;
  std::string PicturePrefix;
  int16_t SkinNumber = 1;
  uint32_t BoardBackColor = 0;
  // Split state of the pieces that never turn.
  bool PieceSplit = false;
  bool PartLanded1 = false;
  bool PartLanded2 = false;
  bool PartLanded3 = false;
  bool PartLanded4 = false;
  int16_t SplitRoll = 0;

  // The flag of column part 1..4.
  bool& PartLanded(int part) {
    switch (part) {
      case 1: return PartLanded1;
      case 2: return PartLanded2;
      case 3: return PartLanded3;
      default: return PartLanded4;
    }
  }
  void ClearSplit() {
    PieceSplit = PartLanded1 = PartLanded2 = PartLanded3 = PartLanded4 = false;
  }
};

}  // namespace ostak
