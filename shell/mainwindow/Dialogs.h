#pragma once
// The message boxes, the colour chooser and the name prompt, behind one
// interface so that tests can answer them.
#include <QColor>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QDialog;
class QKeyEvent;
class QWidget;

namespace ostak {

class frmAbout;

class Dialogs {
 public:
  Dialogs() = default;
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;
  virtual ~Dialogs();
  // Question icon, OK and Cancel, titled with the product name; true on OK.
  virtual bool Question(QWidget* owner, const QString& text);
  // Critical icon, OK and Cancel; the answer changes nothing.
  virtual void Critical(QWidget* owner, const QString& text);
  // A plain warning with OK.
  virtual void Warning(QWidget* owner, const QString& text);
  // The player's name after a high score; Cancel gives "".
  virtual QString AskName(QWidget* owner, const QString& prompt);
  // The colour chooser: nothing when cancelled.
  virtual std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial);
  // The About box, modal; returns when it is hidden again.
  virtual void ShowAbout(frmAbout& box);
  // A window of the program shown modal (the Music Box).
  virtual void ShowModal(QDialog& dialog);
  // Opens a web or mail address with the desktop's program for it.
  virtual void OpenUrl(const QUrl& url);
  // Which key presses play the game (they never repeat into the name box);
  // unset, the keys the game comes with.
  void SetGameKeyTest(std::function<bool(const QKeyEvent&)> test) { isGameKey_ = std::move(test); }

 private:
  std::function<bool(const QKeyEvent&)> isGameKey_;
  QPointer<QMessageBox> question_;  // kept for the next question, owned by its window
};

// The common-dialog helper of the main window: remembers the last colour
// chosen (black before the first) and whether the last opening was cancelled.
class ColorChooser {
 public:
  explicit ColorChooser(Dialogs& dialogs) : dialogs_(dialogs) {}
  // True when a colour was chosen.
  bool ShowColor(QWidget* owner);
  QColor Color() const { return color_; }
  // The colour the chooser opens at.
  void SetColor(const QColor& color) { color_ = color; }

 private:
  Dialogs& dialogs_;
  QColor color_{0, 0, 0};
};

}  // namespace ostak
