#include "shell/mainwindow/KeyMap.h"

#include <QKeyEvent>

#include "core/Game.h"

namespace ostak {

std::optional<int> VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_P: return vk::P;
    // Keypad 5 without Num Lock.
    case Qt::Key_Clear: return vk::Clear;
    default: return std::nullopt;
  }
}

std::optional<int> VirtualKeyOf(const QKeyEvent& event) {
  if (event.modifiers() & Qt::AltModifier) return std::nullopt;
  return VirtualKeyOf(event.key());
}

bool AltAlone(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return true;
    default: return false;
  }
}

}  // namespace ostak
