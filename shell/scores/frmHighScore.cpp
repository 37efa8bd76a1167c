/*
 * Builds the fixed-size modal best-ten dialog and lays out every control in twips, which Px turns
 * into pixels using the dots per inch and the window scale. ShowHighScores asks the main window to
 * keep repainting, fills the rows from the table and runs the dialog until it closes. OK clears
 * the marks, reports the first row's score and ends the repaint request. Escape or the close box
 * also ends the request, then puts back the designed texts. AskPlayerName is a separate prompt
 * that trims typed names to the width of the names' column.
 */
#include "shell/scores/frmHighScore.h"

#include "shell/dialogs/WindowParts.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "core/LangLines.h"

namespace ostak {
namespace {

constexpr int kCaptionLine = LineNumber(LangLine::HighScoresTitle);
constexpr int kMaxNameLength = 255;
const QColor kMarkColor(255, 0, 0);
const QColor kPlainColor(0, 0, 0);

// The designed face where it is installed, else a free sans of like width.
QFont FormFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // The base size of 8.25 points grows with the window scale, so every label sized in twips keeps
  // room for its text.
  font.setPointSizeF(8.25 * windows::WindowScale());
  font.setBold(true);
  return font;
}

// The names' column, in twips.
constexpr int kNameColumnTwips = 1935;

// The width of the names' column in pixels, at the window size.
int NameColumnPixels(int screenDpi) {
  // There are 1440 twips to the inch: at scale 1 and 96 dpi the column is 1935 * 96 / 1440 = 129
  // pixels, and at 120 dpi it is 161.
  return qRound(kNameColumnTwips * windows::WindowScale() * (screenDpi > 0 ? screenDpi : 96) /
                1440.0);
}

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // a player's name is never markup
  label->setAlignment(alignment | Qt::AlignTop);
  return label;
}

}  // namespace

frmHighScore::frmHighScore(TextGetter langText, int screenDpi, QWidget* parent)
    : QDialog(parent), langText_(std::move(langText)) {
  // A zero or negative value takes the primary screen's logical dpi, and 96 if there is no screen
  // or it also reports zero.
  if (screenDpi <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    screenDpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    if (screenDpi <= 0) screenDpi = 96;
  }
  // At 96 dpi this gives 15 twips per pixel, and at 120 dpi it gives 12; Px divides by it.
  twipsPerPixel_ = 1440.0 / screenDpi;

  setWindowFlags(windows::kFixedDialog);
  setModal(true);
  setFont(FormFont());
  // At 96 dpi and scale 1 the dialog is 249 by 306 pixels.
  setFixedSize(Px(3735), Px(4590));

  frame1_ = new QGroupBox(this);
  frame1_->setGeometry(Px(120), Px(270), Px(3495), Px(3855));

  // The type name overlaps the frame's top edge; it stays in front of it.
  lblQuadrelType_ = MakeLabel(this, Qt::AlignHCenter);
  lblQuadrelType_->setGeometry(Px(120), Px(0), Px(3495), Px(375));
  QFont typeFont = FormFont();
  typeFont.setPointSizeF(12 * windows::WindowScale());
  typeFont.setUnderline(true);
  lblQuadrelType_->setFont(typeFont);
  SetTextColour(lblQuadrelType_, kMarkColor);
  lblQuadrelType_->raise();

  constexpr int kRowHeight = 255;
  for (int k = 0; k < kHighScoreCount; ++k) {
    // Rows are 360 twips apart, starting 240 twips into the frame; the tenth row's top is at 3480
    // and its bottom at 3735, inside the frame's height of 3855.
    const int y = Px(240 + 360 * k);
    ranks_[k] = MakeLabel(frame1_, Qt::AlignLeft);
    ranks_[k]->setGeometry(Px(120), y, Px(345), Px(kRowHeight));
    // The rank labels read "1." to "10.", and nothing else sets them again.
    ranks_[k]->setText(QStringLiteral("%1.").arg(k + 1));
    names_[k] = MakeLabel(frame1_, Qt::AlignLeft);
    names_[k]->setGeometry(Px(480), y, Px(kNameColumnTwips), Px(kRowHeight));
    scores_[k] = MakeLabel(frame1_, Qt::AlignHCenter);
    scores_[k]->setGeometry(Px(2520), y, Px(855), Px(kRowHeight));
  }

  cmdOk_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOk_->setGeometry(Px(1440), Px(4230), Px(1095), Px(300));
  cmdOk_->setDefault(true);
  connect(cmdOk_, &QPushButton::clicked, this, &frmHighScore::OkClicked);

  // This runs after setFixedSize, because centring reads the dialog's width and height.
  LoadDesigned();
}

int frmHighScore::Px(int twips) const {
  return qRound(twips * windows::WindowScale() / twipsPerPixel_);
}

void frmHighScore::LoadDesigned() {
  setWindowTitle(QStringLiteral("High Scores"));
  for (int k = 0; k < kHighScoreCount; ++k) {
    names_[k]->setText(QStringLiteral("Anonymous"));
    // These placeholder scores run from 1000 down to 100 in steps of 100.
    scores_[k]->setText(QString::number(1000 - 100 * k));
    // Restoring FormFont brings back bold but black text, so IsMarked is false for these rows
    // until FillRows marks them.
    for (QLabel* label : {names_[k], scores_[k]}) {
      label->setFont(FormFont());
      SetTextColour(label, kPlainColor);
    }
  }
  CentreOnScreen();
}

void frmHighScore::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The top-left corner is placed so that the dialog's centre falls on the centre of the available
  // area.
  windows::PlaceWindow(*this, area.center() - QPoint(width() / 2, height() / 2));
}

void frmHighScore::ApplyLanguageTexts() {
  // Without a getter the caption stays as LoadDesigned set it.
  if (langText_) setWindowTitle(langText_(kCaptionLine));
}

void frmHighScore::SetMarked(QLabel* label, bool marked) {
  QFont font = label->font();
  // Unmarking turns bold off as well, so after OK the rows are plain weight, unlike the bold look
  // that LoadDesigned gives.
  font.setBold(marked);
  label->setFont(font);
  SetTextColour(label, marked ? kMarkColor : kPlainColor);
}

bool frmHighScore::IsMarked(const QLabel* label) {
  // Both tests must hold, because designed rows are bold and black, not red.
  return label->font().bold() && label->palette().color(QPalette::WindowText) == kMarkColor;
}

void frmHighScore::FillRows(const cHighScores& table, const QString& gameTypeName,
                            double currentScore) {
  gameTypeName_ = gameTypeName;
  lblQuadrelType_->setText(gameTypeName);
  // OkPressed later reports this first row's value, whatever score was marked.
  bestScore_ = table.HighScoreValues[0];
  for (int k = 0; k < kHighScoreCount; ++k) {
    // A name longer than the column (from an older table) ends in a sign
    // that there is more, which the tip shows whole.
    const QString& name = table.HighScoreNames[k];
    const QString shown =
        QFontMetrics(names_[k]->font()).elidedText(name, Qt::ElideRight, names_[k]->width());
    names_[k]->setText(shown);
    // An empty tip means the whole name fits in the column.
    names_[k]->setToolTip(shown == name ? QString() : name);
    scores_[k]->setText(ScoreText(table.HighScoreValues[k]));
    // Unmarked rows keep the look they have: cmdOk is what clears the marks.
    if (table.HighScoreValues[k] == currentScore) {
      SetMarked(names_[k], true);
      SetMarked(scores_[k], true);
    }
  }
}

void frmHighScore::ShowHighScores(const cHighScores& table, const QString& gameTypeName,
                                  double currentScore) {
  // The signal is sent and pending events are handled before the modal loop starts, so the timer
  // is already running when exec blocks.
  emit RepaintTimerWanted(true);
  QCoreApplication::processEvents();
  FillRows(table, gameTypeName, currentScore);
  exec();
}

void frmHighScore::showEvent(QShowEvent* event) {
  // Each show puts back the name stored by FillRows, so the heading matches the latest fill.
  lblQuadrelType_->setText(gameTypeName_);
  QDialog::showEvent(event);
}

void frmHighScore::OkClicked() {
  for (int k = 0; k < kHighScoreCount; ++k) {
    SetMarked(names_[k], false);
    SetMarked(scores_[k], false);
  }
  // The marks are cleared before the signal, so the main window's redraw sees plain rows.
  emit OkPressed(bestScore_);
  emit RepaintTimerWanted(false);
  QCoreApplication::processEvents();
  accept();
}

void frmHighScore::reject() {
  emit RepaintTimerWanted(false);
  QCoreApplication::processEvents();
  QDialog::reject();
  // After closing, the caption reverts to "High Scores" until ApplyLanguageTexts runs again; the
  // next ShowHighScores refills the rows.
  LoadDesigned();
}

QString AskPlayerName(QWidget* parent, const QString& prompt) {
  QInputDialog box(parent, windows::kFixedDialog);
  box.setWindowTitle(QStringLiteral("Orvane Stakkal Pro"));
  box.setInputMode(QInputDialog::TextInput);
  box.setLabelText(prompt);
  box.setTextValue(QString());
  if (auto* edit = box.findChild<QLineEdit*>()) {
    // This character cap applies on top of the width limit below.
    edit->setMaxLength(kMaxNameLength);
    // No longer than the best-ten table can show: what does not fit is not taken.
    const int column = NameColumnPixels(windows::DesktopDpi());
    // setText fires textChanged again, but the shortened text then fits, so the second call
    // returns at the width check.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, column](const QString& text) {
      const QFontMetrics metrics(FormFont());
      if (metrics.horizontalAdvance(text) <= column) return;
      // Characters come off the end one at a time until the text fits; if even one character is
      // too wide, the result is empty.
      QString cut = text;
      while (!cut.isEmpty() && metrics.horizontalAdvance(cut) > column) cut.chop(1);
      edit->setText(cut);
    });
  }
  // Cancel or closing the box gives an empty string.
  return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

}  // namespace ostak
