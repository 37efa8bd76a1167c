#pragma once
// Colours as the settings store keeps them: blue * 65536 + green * 256 + red.
#include <QColor>
#include <cstdint>

namespace ostak {

inline QColor FromStoredColor(uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

inline uint32_t ToStoredColor(const QColor& c) {
  return static_cast<uint32_t>(c.blue()) * 65536u + static_cast<uint32_t>(c.green()) * 256u +
         static_cast<uint32_t>(c.red());
}

// The face colour of a control that shows no picture.
inline QColor ControlFace() { return QColor(212, 208, 200); }

}  // namespace ostak
