#pragma once
// Text forms of stored values: non-negative numbers keep a leading blank (" 5"),
// the form every version of this game has written, so files stay
// interchangeable between versions.
#include <QString>
#include <cstdint>
#include <optional>

namespace ostak {

// " 3", " 0", "-7", " 16744576".
QString NumberText(int64_t value);

// Blanks around the text are ignored; an empty text is 0. Returns nothing for
// text that is not a number or does not fit in [min, max]. A decimal fraction
// is rounded half to even (" 2.5" reads as 2), as settings files have always
// been read.
std::optional<int64_t> ParseNumber(const QString& text, int64_t min, int64_t max);

// An on/off value in the file's text, by the game's one truth rule.
QString TextOfFlag(bool on);
bool FlagFromText(const QString& text);

}  // namespace ostak
