#pragma once
// Text forms of stored values: numbers keep the leading blank that the
// original store used for non-negative numbers, so files stay interchangeable.
#include <QString>
#include <cstdint>
#include <optional>

namespace ostak {

// " 3", " 0", "-7", " 16744576".
QString NumberText(int64_t value);

// Blanks around the text are ignored; an empty text is 0. Returns nothing for
// text that is not a number or does not fit in [min, max]. A decimal fraction
// is rounded half to even, as the original number conversion did.
std::optional<int64_t> ParseNumber(const QString& text, int64_t min, int64_t max);

// An on/off value in the file's text, by the game's one truth rule.
QString TextOfFlag(bool on);
bool FlagFromText(const QString& text);

}  // namespace ostak
