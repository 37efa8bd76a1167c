/*
 * Turns numbers and on/off flags into the settings file's text and back, with ParseNumber
 * accepting only plain signed decimals within a given range.
 */
#include "shell/settings/SettingText.h"

#include <cmath>

#include "core/Settings.h"

namespace ostak {

QString NumberText(int64_t value) {
  // 5 becomes " 5" and -7 becomes "-7".
  return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

std::optional<int64_t> ParseNumber(const QString& text, int64_t min, int64_t max) {
  const QString t = text.trimmed();
  // Blank text reads as 0 only when 0 lies in the range.
  if (t.isEmpty()) return 0 >= min && 0 <= max ? std::optional<int64_t>(0) : std::nullopt;
  // Plain decimal only: no exponent, no hex, no thousands separators.
  int i = 0;
  if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) ++i;
  bool digits = false, point = false;
  for (int k = i; k < t.size(); ++k) {
    // Only ASCII digits count, since isDigit also accepts digits from other scripts.
    if (t[k].isDigit() && t[k].unicode() < 128) {
      digits = true;
    } else if (t[k] == QLatin1Char('.') && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A sign or point with no digits, such as "-" or ".", is rejected.
  if (!digits) return std::nullopt;
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  // "3.5" reads as 4 and "2.5" reads as 2.
  const double r = std::nearbyint(d);  // default rounding mode: half to even
  if (r < static_cast<double>(min) || r > static_cast<double>(max)) return std::nullopt;
  return static_cast<int64_t>(r);
}

QString TextOfFlag(bool on) {
  const std::string_view text = FlagText(on);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool FlagFromText(const QString& text) { return FlagOn(text.toStdString()); }

}  // namespace ostak
