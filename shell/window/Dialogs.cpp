/*
 * Puts the program's message boxes, the player-name prompt, the colour dialog and link opening
 * behind one Dialogs object, with the message boxes titled with the product name. ColorChooser
 * holds a current colour and asks its Dialogs for a new one, keeping the old colour when the
 * player cancels.
 */
#include "Dialogs.h"

#include <QColorDialog>
#include <QMessageBox>

#include "Game.h"
#include "WebLinks.h"
#include "frmAbout.h"
#include "frmHighScore.h"

namespace ostak {

// True only for Ok; Cancel or closing the box counts as a no.
bool Dialogs::Question(QWidget* owner, const QString& text) {
  return QMessageBox::question(owner, kProductName, text, QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

void Dialogs::Critical(QWidget* owner, const QString& text) {
  // Cancel is offered but the button pressed is not returned.
  QMessageBox::critical(owner, kProductName, text, QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Ok);
}

void Dialogs::Warning(QWidget* owner, const QString& text) {
  QMessageBox::warning(owner, kProductName, text);
}

QString Dialogs::AskName(QWidget* owner, const QString& prompt) {
  return AskPlayerName(owner, prompt);
}

std::optional<QColor> Dialogs::ChooseColor(QWidget* owner, const QColor& initial) {
  // Sixteen white custom colours at every opening; none are kept.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, QColor(255, 255, 255));
  // A cancelled dialog gives an invalid colour, which becomes nullopt here.
  const QColor c = QColorDialog::getColor(initial, owner);
  if (!c.isValid()) return std::nullopt;
  return c;
}

void Dialogs::ShowAbout(frmAbout& box) { box.ShowModal(); }

void Dialogs::ShowModal(QDialog& dialog) { dialog.exec(); }

// Through the links module, whose opener tests can replace; a failure is not reported.
void Dialogs::OpenUrl(const QUrl& url) { OpenLink(url); }

// cancelled_ is set and color_ is kept on cancel; a chosen colour is stored in RGB form, whatever
// spec the dialog returned.
bool ColorChooser::ShowColor(QWidget* owner) {
  const auto chosen = dialogs_.ChooseColor(owner, color_);
  cancelled_ = !chosen;
  if (chosen) color_ = chosen->toRgb();
  return chosen.has_value();
}

}  // namespace ostak
