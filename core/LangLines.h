#pragma once
// The language lines that the program's code asks for by meaning, when a
// message is shown rather than applied to a control. The caption lines are
// mapped to their controls by the shell's caption table.

namespace ostak::LangLine {

inline constexpr int LevelCaption = 7;            // "Level", the start-level items' stem
inline constexpr int HighScoresTitle = 36;        // the best-ten dialog's caption
inline constexpr int NewGameQuestion = 37;        // question before a running game is abandoned
inline constexpr int PausedTitle = 38;            // window title while paused
inline constexpr int NamePromptFirst = 39;        // name prompt after a high score, first line
inline constexpr int NamePromptSecond = 40;       // ... second line
inline constexpr int AnonymousName = 41;          // name of an anonymous player
inline constexpr int RestoreMusicQuestion = 42;   // question before "Restore Default"
inline constexpr int MidiFilterName = 43;         // description of "*.mid;*.midi"
inline constexpr int MusicFileDialogTitle = 44;   // title of the Music Box file dialog
inline constexpr int ResolutionUnsupported = 45;  // the screen resolution is not supported
inline constexpr int Charset = 52;                // the font character set of the file
inline constexpr int PadUnplugged = 67;           // game-pad error 167
inline constexpr int PadNoDriver = 68;            // game-pad error 6
inline constexpr int PadError = 69;               // any other game-pad error

}  // namespace ostak::LangLine
