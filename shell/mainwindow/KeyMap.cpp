/*
 * Turns window key presses into the game's virtual-key codes, leaving any key held with Alt to the
 * menu bar. It also tells whether a press is bound to a game action, or is an Alt-like key pressed
 * by itself.
 */
#include "shell/mainwindow/KeyMap.h"

#include <QKeyEvent>

#include "core/Controls.h"
#include "shell/controls/KeyNames.h"

namespace ostak {

std::optional<int> VirtualKeyOf(const QKeyEvent& event) {
  if (event.modifiers() & Qt::AltModifier) return std::nullopt;
  return VirtualKeyOf(event.key(), event.modifiers() & Qt::KeypadModifier);
}

bool IsGameKey(const QKeyEvent& event, const Controls& bindings) {
  const auto code = VirtualKeyOf(event);
  return code && bindings.ActionOfKey(*code).has_value();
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
