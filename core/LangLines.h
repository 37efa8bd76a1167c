#pragma once
// The language lines that the program's code asks for by meaning, when a
// message is shown rather than applied to a control. The caption lines are
// mapped to their controls by the shell's caption table.

namespace ostak {

// Each value is the line's number in a language file.
enum class LangLine {
  LevelCaption = 7,            // "Level", the start-level items' stem
  HighScoresTitle = 36,        // the best-ten dialog's caption
  NewGameQuestion = 37,        // question before a running game is abandoned
  PausedTitle = 38,            // window title while paused
  NamePromptFirst = 39,        // name prompt after a high score, first line
  NamePromptSecond = 40,       // ... second line
  AnonymousName = 41,          // name of an anonymous player
  RestoreMusicQuestion = 42,   // question before "Restore Default"
  MidiFilterName = 43,         // description of "*.mid;*.midi"
  MusicFileDialogTitle = 44,   // title of the Music Box file dialog
  ResolutionUnsupported = 45,  // the screen resolution is not supported
  Charset = 52,                // the font character set of the file
  PadUnplugged = 67,           // game-pad error 167
  PadNoDriver = 68,            // game-pad error 6
  PadError = 69,               // any other game-pad error
};

// Where the line stands in a language file, for the tables that go by number.
constexpr int LineNumber(LangLine line) { return static_cast<int>(line); }

}  // namespace ostak
