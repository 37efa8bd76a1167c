/*
 * Builds the controls dialog: a grid with two key entries per action, one entry per pad action, a
 * status line, and Remove, Restore, OK and Cancel buttons. Clicking an entry calls Wait, which
 * records the entry in target_. While a key slot waits, an application-wide event filter sends
 * each key press in this window to TakeKey. While a pad entry waits, padTimer_ polls the pad
 * through readPad_ and ReadPad takes the answer. Both write into chosen_, the working copy the
 * caller later reads, and each change ends with ShowEntries redrawing every entry from chosen_ and
 * target_, and SetStatus setting the line and refused_.
 */
#include "shell/controls/frmControls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <bit>

#include "shell/controls/KeyNames.h"
#include "shell/dialogs/WindowParts.h"

namespace ostak {

namespace {

// ActionText indexes this array by the Action's numeric value, so its order must follow the Action
// enum.
constexpr OwnText kActionTexts[] = {OwnText::ControlsMoveLeft, OwnText::ControlsMoveRight,
                                    OwnText::ControlsTurn,     OwnText::ControlsMoveDown,
                                    OwnText::ControlsDrop,     OwnText::ControlsPause};
// Rows are drawn in this order, but padEntries_ is indexed by the enum's value, not by position
// here.
constexpr PadAction kPadActions[] = {PadAction::Drop, PadAction::Turn};
constexpr int kEntryWidth = 110;

// The key's name as the player's desktop writes it; Ctrl as in the menus' shortcuts.
QString KeyWords(const QKeyEvent& key) {
  // Ctrl's name comes from the toolkit's own translations in the shortcut context, so it reads as
  // it does in the menus.
  if (key.key() == Qt::Key_Control) return QCoreApplication::translate("QShortcut", "Ctrl");
  const QString name = QKeySequence(key.key()).toString(QKeySequence::NativeText);
  // When the toolkit has no name for the key, the typed character stands in.
  return name.isEmpty() ? key.text() : name;
}

QPushButton* Entry(QWidget* parent, const QString& objectName) {
  auto* b = new QPushButton(parent);
  b->setObjectName(objectName);
  // Return and Space are keys an entry may take: they never press an entry
  // or the dialog's default button while one waits.
  b->setAutoDefault(false);
  b->setMinimumWidth(kEntryWidth);
  return b;
}

}  // namespace

frmControls::frmControls(const Controls& current, std::optional<Language> language,
                         PadReader readPad, QWidget* parent)
    : QDialog(parent, windows::kFixedDialog),
      chosen_(current),
      language_(language),
      readPad_(std::move(readPad)) {
  setObjectName("frmControls");
  setWindowTitle(Text(OwnText::ControlsTitle));
  auto* layout = new QVBoxLayout(this);

  auto* hint = new QLabel(Text(OwnText::ControlsHint), this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* grid = new QGridLayout;
  int row = 0;
  for (Action a : kActions) {
    grid->addWidget(new QLabel(ActionText(a), this), row, 0);
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      // An entry's object name joins the action's name and the slot counted from 1: slot 0 ends in
      // "-1".
      QPushButton* e = Entry(
          this, QStringLiteral("key-%1-%2")
                    .arg(QString::fromLatin1(ActionName(a).data(), qsizetype(ActionName(a).size())))
                    .arg(slot + 1));
      // The action and slot are captured by value, so each entry waits for its own slot.
      connect(e, &QPushButton::clicked, this, [this, a, slot] { Wait(KeySlot{a, slot}); });
      keyEntries_[static_cast<size_t>(a)][static_cast<size_t>(slot)] = e;
      grid->addWidget(e, row, 1 + slot);
    }
    ++row;
  }
  auto* padHeading = new QLabel(Text(OwnText::ControlsGamePad), this);
  QFont bold = padHeading->font();
  bold.setBold(true);
  padHeading->setFont(bold);
  // The heading spans the label column and both key columns.
  grid->addWidget(padHeading, row++, 0, 1, 3);
  for (PadAction a : kPadActions) {
    grid->addWidget(new QLabel(PadActionText(a), this), row, 0);
    QPushButton* e =
        Entry(this, a == PadAction::Drop ? QStringLiteral("pad-drop") : QStringLiteral("pad-turn"));
    // Each pad action has one button, so its entry takes column 1 only.
    connect(e, &QPushButton::clicked, this, [this, a] { Wait(a); });
    padEntries_[static_cast<size_t>(a)] = e;
    grid->addWidget(e, row++, 1);
  }
  layout->addLayout(grid);

  status_ = new QLabel(this);
  status_->setObjectName("lblStatus");
  status_->setWordWrap(true);
  // Two lines always: a refusal does not make the dialog jump.
  status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2 + 4);
  layout->addWidget(status_);

  // The entries' own buttons on the left, OK and Cancel where the desktop puts them.
  auto* bottom = new QHBoxLayout;
  remove_ = new QPushButton(Text(OwnText::ControlsRemoveKey), this);
  restore_ = new QPushButton(Text(OwnText::ControlsRestore), this);
  bottom->addWidget(remove_);
  bottom->addWidget(restore_);
  bottom->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  bottom->addWidget(buttons);
  // The bottom buttons cannot become the default by taking focus, as with the entries.
  for (QPushButton* b : {ok_, cancel_, restore_, remove_}) b->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(restore_, &QPushButton::clicked, this, &frmControls::RestoreDefaults);
  connect(remove_, &QPushButton::clicked, this, &frmControls::RemoveKey);
  layout->addLayout(bottom);
  // Its size is its contents': nothing to drag or maximise.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The timer only runs while a pad entry waits; Wait starts it, and StopWaiting and Wait stop it.
  padTimer_.setInterval(kPadReadEveryMs);
  connect(&padTimer_, &QTimer::timeout, this, &frmControls::ReadPad);
  // The filter sees key events of every widget in the application before they arrive; eventFilter
  // keeps only this window's.
  qApp->installEventFilter(this);
  ShowEntries();
  SetStatus({}, false);
}

// The filter is removed here so the application never calls into a destroyed dialog.
frmControls::~frmControls() { qApp->removeEventFilter(this); }

QString frmControls::ActionText(Action action) const {
  return Text(kActionTexts[static_cast<size_t>(action)]);
}

QString frmControls::PadActionText(PadAction action) const {
  return Text(action == PadAction::Drop ? OwnText::ControlsDrop : OwnText::ControlsTurn);
}

QString frmControls::StatusLine() const { return status_->text(); }

QPushButton* frmControls::KeyEntry(Action action, int slot) const {
  return keyEntries_[static_cast<size_t>(action)][static_cast<size_t>(slot)];
}

QPushButton* frmControls::PadEntry(PadAction action) const {
  return padEntries_[static_cast<size_t>(action)];
}

void frmControls::SetStatus(const QString& text, bool refusal) {
  refused_ = refusal;
  status_->setText(text.isEmpty() ? QString() : text);
  // A refusal is shown in red; any other text clears the style sheet.
  status_->setStyleSheet(refusal ? QStringLiteral("color: #b00000;") : QString());
}

void frmControls::ShowEntries() {
  for (Action a : kActions)
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      const int key = chosen_.KeysOf(a)[static_cast<size_t>(slot)];
      QPushButton* e = KeyEntry(a, slot);
      // A slot holding kNoKey shows an empty entry.
      e->setText(key == kNoKey ? QString() : KeyDisplayName(key));
      const auto* waiting = std::get_if<KeySlot>(&target_);
      const bool isTarget = waiting && waiting->action == a && waiting->slot == slot;
      if (isTarget) e->setText(QStringLiteral("…"));
      // The waiting entry shows "…" and is drawn held down so it looks pressed while it waits.
      e->setDown(isTarget);
    }
  for (PadAction a : kPadActions) {
    QPushButton* e = PadEntry(a);
    const auto* waiting = std::get_if<PadAction>(&target_);
    const bool isTarget = waiting && *waiting == a;
    e->setText(isTarget ? QStringLiteral("…")
                        : Text(OwnText::ControlsPadButton).arg(chosen_.PadButton(a)));
    e->setDown(isTarget);
  }
  // Remove acts on the waiting key slot, so it is enabled only while one waits.
  remove_->setEnabled(std::holds_alternative<KeySlot>(target_));
}

void frmControls::Wait(Target target) {
  // Stopped first, so clicking another entry while the pad was being read ends that reading.
  padTimer_.stop();
  target_ = target;
  if (const auto* pad = std::get_if<PadAction>(&target_)) {
    const auto held = readPad_ ? readPad_() : std::nullopt;
    // No reader, or a reader that gets no answer, means no pad: nothing waits and a refusal
    // explains it.
    if (!held) {
      target_ = std::monostate{};
      SetStatus(Text(OwnText::ControlsNoPad), true);
      ShowEntries();
      return;
    }
    // A button already down when the entry was clicked is not the answer.
    padHeld_ = *held;
    // padHeld_ is the baseline ReadPad compares against, so only buttons pressed after this moment
    // count.
    padTimer_.start();
    SetStatus(Text(OwnText::ControlsPressButton).arg(PadActionText(*pad)), false);
  } else if (const auto* key = std::get_if<KeySlot>(&target_)) {
    SetStatus(Text(OwnText::ControlsPressKey).arg(ActionText(key->action)), false);
  }
  ShowEntries();
}

void frmControls::StopWaiting() {
  padTimer_.stop();
  target_ = std::monostate{};
  ShowEntries();
}

void frmControls::TakeKey(const QKeyEvent& key) {
  const auto* target = std::get_if<KeySlot>(&target_);
  // Escape cancels whichever entry waits, a pad entry too, and clears the line.
  if (key.key() == Qt::Key_Escape) {
    StopWaiting();
    SetStatus({}, false);
    return;
  }
  if (!target) return;  // the pad's entry waits for a button
  const bool keypad = key.modifiers() & Qt::KeypadModifier;
  if (IsMenuKey(key.key()) || (key.modifiers() & Qt::AltModifier)) {
    // With Alt held on another key, the refusal names Alt: Alt+A gives "Alt", not "A"; Alt alone
    // goes through KeyWords.
    const QString name = (key.modifiers() & Qt::AltModifier) && key.key() != Qt::Key_Alt
                             ? QKeySequence(Qt::Key_Alt).toString(QKeySequence::NativeText)
                             : KeyWords(key);
    SetStatus(Text(OwnText::ControlsMenuKey).arg(name), true);
    return;
  }
  // VirtualKeyOf falls back from a keypad key to the main keyboard's key of that name, so the
  // pad's arrows give the arrow codes.
  const auto code = VirtualKeyOf(key.key(), keypad);
  if (!code) {
    SetStatus(Text(OwnText::ControlsKeyUnusable).arg(KeyWords(key)), true);
    return;
  }
  // A returned holder is another action that has this code; target_ is left as it is, so the entry
  // keeps waiting for another key.
  if (const auto holder = chosen_.SetKey(target->action, target->slot, *code)) {
    SetStatus(Text(OwnText::ControlsKeyTaken).arg(KeyDisplayName(*code), ActionText(*holder)),
              true);
    return;
  }
  // Remembered so eventFilter swallows this key's repeats and its release after waiting stops.
  keyStillDown_ = key.key();
  StopWaiting();
  SetStatus({}, false);
}

void frmControls::ReadPad() {
  const auto* target = std::get_if<PadAction>(&target_);
  const auto held = readPad_ ? readPad_() : std::nullopt;
  // Without a target or a reading, padHeld_ keeps its last value.
  if (!target || !held) return;
  // Only buttons down now and up at the last reading count. With 0b0100 held before and 0b0110
  // now, pressed is 0b0010, countr_zero gives 1, and the answer is button 2. When several go down
  // in one reading, the lowest wins.
  const uint32_t pressed = *held & ~padHeld_;
  // Updated on every reading, so a button released and pressed again counts as a fresh press.
  padHeld_ = *held;
  if (pressed == 0) return;
  const int button = std::countr_zero(pressed) + 1;
  // The button belongs to the other pad action; target_ is kept, so the entry keeps waiting.
  if (const auto holder = chosen_.SetPadButton(*target, button)) {
    SetStatus(Text(OwnText::ControlsButtonTaken).arg(button).arg(PadActionText(*holder)), true);
    return;
  }
  StopWaiting();
  SetStatus({}, false);
}

void frmControls::RemoveKey() {
  const auto* target = std::get_if<KeySlot>(&target_);
  if (!target) return;
  const KeySlot slot = *target;
  // When Controls::RemoveKey refuses, the refusal names the action and the slot keeps waiting.
  if (!chosen_.RemoveKey(slot.action, slot.slot)) {
    SetStatus(Text(OwnText::ControlsLastKey).arg(ActionText(slot.action)), true);
    return;
  }
  StopWaiting();
  SetStatus({}, false);
}

void frmControls::RestoreDefaults() {
  // The whole working copy is replaced; nothing reaches the caller until it reads Chosen().
  chosen_ = Controls::Defaults();
  StopWaiting();
  SetStatus({}, false);
}

bool frmControls::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only key presses, releases and shortcut overrides concern the entries; other events pass on.
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
    return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // Keys aimed at other windows pass, since the filter is installed on the whole application.
  if (!w || w->window() != this) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (keyStillDown_ != 0 && key.key() == keyStillDown_) {
    // Auto-repeated releases do not clear it; only the real release ends the swallowing.
    if (type == QEvent::KeyRelease && !key.isAutoRepeat()) keyStillDown_ = 0;
    return true;
  }
  // With nothing waiting, keys work as usual: Escape closes the dialog and the buttons take Return
  // and Space.
  if (!Waiting()) return false;
  // While an entry waits, every key is its answer: none reaches a button,
  // a shortcut or the dialog's own Escape.
  if (type == QEvent::ShortcutOverride) {
    // Accepting the override makes the toolkit deliver the key as a press instead of firing a
    // shortcut, and the filter then takes that press.
    event->accept();
    return true;
  }
  // Repeats are ignored so a held key answers once; releases are swallowed too.
  if (type == QEvent::KeyPress && !key.isAutoRepeat()) TakeKey(key);
  return true;
}

}  // namespace ostak
