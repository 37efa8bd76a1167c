#pragma once
// Options > Controls: the keys of each action (up to two) and the pad's drop
// and turn buttons. Click an entry, then press the key or the pad button; a
// key another action has, or one the menus need, is refused with a line under
// the entries. The caller applies Chosen() when the player leaves with OK.
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <variant>

#include "core/Controls.h"
#include "shell/lang/OwnTexts.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace ostak {

class frmControls : public QDialog {
  Q_OBJECT
 public:
  // The pad's buttons held now, button n in bit n - 1; nothing when no pad answers.
  using PadReader = std::function<std::optional<uint32_t>()>;
  // The pad is read this often while the player is to press one of its buttons.
  static constexpr int kPadReadEveryMs = 15;

  frmControls(const Controls& current, std::optional<Language> language, PadReader readPad,
              QWidget* parent = nullptr);
  ~frmControls() override;

  const Controls& Chosen() const { return chosen_; }
  // The line under the entries: what to do, or why a key was refused.
  QString StatusLine() const;
  bool StatusIsRefusal() const { return refused_; }

  // The entries and buttons, for the player's clicks (and the tests').
  QPushButton* KeyEntry(Action action, int slot) const;
  QPushButton* PadEntry(PadAction action) const;
  QPushButton* RestoreDefaultsButton() const { return restore_; }
  QPushButton* RemoveKeyButton() const { return remove_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  // The entry waiting for a key or a button, if any.
  bool Waiting() const { return !std::holds_alternative<std::monostate>(target_); }

  QString ActionText(Action action) const;
  QString PadActionText(PadAction action) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct KeySlot {
    Action action;
    int slot;
  };
  using Target = std::variant<std::monostate, KeySlot, PadAction>;

  QString Text(OwnText text) const { return OwnTextOf(text, language_); }
  void Wait(Target target);
  void StopWaiting();
  void TakeKey(const QKeyEvent& key);
  void ReadPad();
  void RemoveKey();
  void RestoreDefaults();
  void ShowEntries();
  void SetStatus(const QString& text, bool refusal);

  Controls chosen_;
  std::optional<Language> language_;
  PadReader readPad_;
  Target target_;
  uint32_t padHeld_ = 0;  // the pad's buttons held at the last reading
  // The key that set an entry, until it is let go: its repeats and its
  // release must not press the entry (or the dialog's buttons) again.
  int keyStillDown_ = 0;
  bool refused_ = false;
  QTimer padTimer_;

  std::array<std::array<QPushButton*, kKeysPerAction>, kActions.size()> keyEntries_{};
  std::array<QPushButton*, 2> padEntries_{};
  QLabel* status_ = nullptr;
  QPushButton* restore_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace ostak
