#include "shell/controls/KeyNames.h"

#include <QKeySequence>
#include <array>

namespace ostak {

namespace {

struct KeyRow {
  int virtualKey;
  int qtKey;
  bool keypad;  // the number pad's own key
};

// Every key the game can take. Where two toolkit keys give one code (Return
// and the pad's Enter), the first row names it. Modifier keys are absent:
// they come with other keys.
constexpr auto kRows = [] {
  std::array<KeyRow, 128> rows{};
  size_t n = 0;
  auto add = [&](int vk, int key, bool keypad = false) { rows[n++] = {vk, key, keypad}; };
  add(8, Qt::Key_Backspace);
  add(9, Qt::Key_Tab);
  add(vk::Clear, Qt::Key_Clear);
  add(13, Qt::Key_Return);
  add(13, Qt::Key_Enter);
  add(19, Qt::Key_Pause);
  add(vk::Space, Qt::Key_Space);
  add(33, Qt::Key_PageUp);
  add(34, Qt::Key_PageDown);
  add(35, Qt::Key_End);
  add(36, Qt::Key_Home);
  add(vk::Left, Qt::Key_Left);
  add(vk::Up, Qt::Key_Up);
  add(vk::Right, Qt::Key_Right);
  add(vk::Down, Qt::Key_Down);
  add(45, Qt::Key_Insert);
  add(46, Qt::Key_Delete);
  for (int d = 0; d <= 9; ++d) add('0' + d, Qt::Key_0 + d);
  for (int c = 0; c < 26; ++c) add('A' + c, Qt::Key_A + c);
  for (int d = 0; d <= 9; ++d) add(96 + d, Qt::Key_0 + d, true);
  add(106, Qt::Key_Asterisk, true);
  add(107, Qt::Key_Plus, true);
  add(109, Qt::Key_Minus, true);
  add(110, Qt::Key_Period, true);
  add(111, Qt::Key_Slash, true);
  // F1 is help's; F2 to F24.
  for (int f = 2; f <= 24; ++f) add(111 + f, Qt::Key_F1 + f - 1);
  add(186, Qt::Key_Semicolon);
  add(187, Qt::Key_Equal);
  add(188, Qt::Key_Comma);
  add(189, Qt::Key_Minus);
  add(190, Qt::Key_Period);
  add(191, Qt::Key_Slash);
  add(192, Qt::Key_QuoteLeft);
  add(219, Qt::Key_BracketLeft);
  add(220, Qt::Key_Backslash);
  add(221, Qt::Key_BracketRight);
  add(222, Qt::Key_Apostrophe);
  return std::pair{rows, n};
}();

const KeyRow* RowOfCode(int virtualKey) {
  for (size_t i = 0; i < kRows.second; ++i)
    if (kRows.first[i].virtualKey == virtualKey) return &kRows.first[i];
  return nullptr;
}

QKeyCombination CombinationOf(const KeyRow& row) {
  return QKeyCombination(row.keypad ? Qt::KeypadModifier : Qt::NoModifier,
                         static_cast<Qt::Key>(row.qtKey));
}

}  // namespace

std::optional<int> VirtualKeyOf(int qtKey, bool keypad) {
  // The pad's arrows and Clear (Num Lock off) are the keys of their names:
  // only its digits and signs are its own.
  const KeyRow* plain = nullptr;
  for (size_t i = 0; i < kRows.second; ++i) {
    const KeyRow& row = kRows.first[i];
    if (row.qtKey != qtKey) continue;
    if (row.keypad == keypad) return row.virtualKey;
    if (!row.keypad && !plain) plain = &row;
  }
  if (plain) return plain->virtualKey;
  return std::nullopt;
}

bool IsMenuKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
    case Qt::Key_Control:
    case Qt::Key_F1:
    case Qt::Key_Escape: return true;
    default: return false;
  }
}

QString KeyName(int virtualKey) {
  const KeyRow* row = RowOfCode(virtualKey);
  return row ? QKeySequence(CombinationOf(*row)).toString(QKeySequence::PortableText) : QString();
}

QString KeyDisplayName(int virtualKey) {
  const KeyRow* row = RowOfCode(virtualKey);
  if (!row) return {};
  // The pad's 5 with Num Lock off sends Clear, which no key is marked with
  // and some languages translate past recognition: it is named by its cap.
  if (row->qtKey == Qt::Key_Clear)
    return QKeySequence(Qt::KeypadModifier | Qt::Key_5).toString(QKeySequence::NativeText);
  return QKeySequence(CombinationOf(*row)).toString(QKeySequence::NativeText);
}

QString KeysText(const Controls::Keys& keys) {
  // The toolkit writes the comma key so that its own reader takes it back.
  const KeyRow* first = RowOfCode(keys[0]);
  const KeyRow* second = RowOfCode(keys[1]);
  if (!first) return {};
  const QKeySequence sequence = second ? QKeySequence(CombinationOf(*first), CombinationOf(*second))
                                       : QKeySequence(CombinationOf(*first));
  return sequence.toString(QKeySequence::PortableText);
}

std::optional<Controls::Keys> KeysFromText(const QString& text) {
  const QKeySequence sequence =
      QKeySequence::fromString(text.trimmed(), QKeySequence::PortableText);
  if (sequence.count() < 1 || sequence.count() > kKeysPerAction) return std::nullopt;
  Controls::Keys keys{kNoKey, kNoKey};
  for (int i = 0; i < sequence.count(); ++i) {
    const QKeyCombination c = sequence[static_cast<uint>(i)];
    // A key with Ctrl, Alt or Shift is a shortcut, not a key of the game.
    const Qt::KeyboardModifiers modifiers = c.keyboardModifiers();
    const bool keypad = modifiers == Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && !keypad) return std::nullopt;
    const auto code = VirtualKeyOf(c.key(), keypad);
    if (!code) return std::nullopt;
    keys[static_cast<size_t>(i)] = *code;
  }
  if (keys[0] == keys[1]) return std::nullopt;
  return keys;
}

}  // namespace ostak
