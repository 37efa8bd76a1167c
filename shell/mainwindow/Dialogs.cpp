#include "shell/mainwindow/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QWindow>

#include "core/Controls.h"
#include "core/Game.h"
#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/WindowParts.h"
#include "shell/dialogs/frmAbout.h"
#include "shell/mainwindow/KeyMap.h"
#include "shell/scores/frmHighScore.h"

namespace ostak {

bool Dialogs::Question(QWidget* owner, const QString& text) {
  // The New Game question comes back every game: one box, shown again, rather
  // than a new window each time, which the window system side of the toolkit
  // never quite gives back.
  if (!question_ || question_->parentWidget() != owner) {
    delete question_;
    question_ = new QMessageBox(QMessageBox::Question, kProductName, QString(),
                                QMessageBox::Ok | QMessageBox::Cancel, owner);
    question_->setDefaultButton(QMessageBox::Ok);
    question_->setWindowFlags(windows::kFixedDialog);
  }
  if (question_->text() != text) question_->setText(text);
  return question_->exec() == QMessageBox::Ok;
}

Dialogs::~Dialogs() { delete question_; }

namespace {
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                 QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, kProductName, text, buttons, owner, windows::kFixedDialog);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}
}  // namespace

void Dialogs::Critical(QWidget* owner, const QString& text) {
  ShowMessage(owner, QMessageBox::Critical, text, QMessageBox::Ok | QMessageBox::Cancel);
}

void Dialogs::Warning(QWidget* owner, const QString& text) {
  ShowMessage(owner, QMessageBox::Warning, text, QMessageBox::Ok);
}

namespace {
// While the name box is open. Keys pressed before it was on screen were meant
// for the game: they type nothing, and neither do their releases and repeats
// afterwards. A key held down since before it opened (its auto-repeat arrives
// without a press the box saw) types nothing until it is pressed anew, and
// the game keys never repeat into the name. A player still pressing or
// holding the drop key as the game ends gets no spaces in the name.
class NameBoxKeys : public QObject {
 public:
  explicit NameBoxKeys(const std::function<bool(const QKeyEvent&)>& isGameKey)
      : isGameKey_(isGameKey) {
    qApp->installEventFilter(this);
  }
  ~NameBoxKeys() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const int code = key->key();
      if (!onScreen_) {
        const QWidget* box = QApplication::activeModalWidget();
        onScreen_ = box && box->windowHandle() && box->windowHandle()->isExposed();
        if (!onScreen_) return true;
      }
      if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat()) return !pressedHere_.remove(code);
        return true;
      }
      if (!key->isAutoRepeat()) {
        pressedHere_.insert(code);
        return false;
      }
      // Without a game window to ask, the keys the game comes with.
      const bool gameKey = isGameKey_ ? isGameKey_(*key) : IsGameKey(*key, Controls::Defaults());
      return !pressedHere_.contains(code) || gameKey;
    }
    return false;
  }

 private:
  const std::function<bool(const QKeyEvent&)>& isGameKey_;
  bool onScreen_ = false;
  QSet<int> pressedHere_;
};
}  // namespace

QString Dialogs::AskName(QWidget* owner, const QString& prompt) {
  NameBoxKeys keys(isGameKey_);
  return AskPlayerName(owner, prompt);
}

std::optional<QColor> Dialogs::ChooseColor(QWidget* owner, const QColor& initial) {
  // Sixteen white custom colours at every opening; none are kept.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, QColor(255, 255, 255));
  const QColor c = QColorDialog::getColor(initial, owner);
  if (!c.isValid()) return std::nullopt;
  return c;
}

void Dialogs::ShowAbout(frmAbout& box) { box.ShowModal(); }

void Dialogs::ShowModal(QDialog& dialog) { dialog.exec(); }

// Through the links module, whose opener tests can replace; a failure is not reported.
void Dialogs::OpenUrl(const QUrl& url) { OpenLink(url); }

bool ColorChooser::ShowColor(QWidget* owner) {
  const auto chosen = dialogs_.ChooseColor(owner, color_);
  cancelled_ = !chosen;
  if (chosen) color_ = chosen->toRgb();
  return chosen.has_value();
}

}  // namespace ostak
