#pragma once
// The best-ten dialog of the current game type.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "shell/scores/HighScores.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace ostak {

class frmHighScore : public QDialog {
  Q_OBJECT

 public:
  using TextGetter = std::function<QString(int)>;  // LangText(line)

  // screenDpi: the layout's dots per inch (96 or 120); 0 takes the screen's.
  explicit frmHighScore(TextGetter langText, int screenDpi = 0, QWidget* parent = nullptr);

  // Caption from language line 36.
  void ApplyLanguageTexts();
  // Fills the rows from the table, marks in red and bold every entry equal to
  // currentScore and shows the dialog modal; returns when it is closed.
  void ShowHighScores(const cHighScores& table, const QString& gameTypeName, double currentScore);
  // The filling part of ShowHighScores, without showing.
  void FillRows(const cHighScores& table, const QString& gameTypeName, double currentScore);

  // The controls, numbered as laid out: ranks 0..9, names and scores 1..10.
  QLabel* lblQuadrelType() const { return lblQuadrelType_; }
  QGroupBox* Frame1() const { return frame1_; }
  QLabel* Label1(int k) const { return ranks_.at(k); }
  QLabel* lblName(int k) const { return names_.at(k - 1); }
  QLabel* lblScore(int k) const { return scores_.at(k - 1); }
  QPushButton* cmdOk() const { return cmdOk_; }

  static bool IsMarked(const QLabel* label);

 signals:
  // The main window's tmrTimer2 keeps the well painted while the dialog is up.
  void RepaintTimerWanted(bool enabled);
  // OK was pressed: the main window redraws the changed cells and shows
  // bestScore (ScoreText) in lblHighScores.
  void OkPressed(double bestScore);

 protected:
  void showEvent(QShowEvent* event) override;

 public slots:
  // The close box and Escape: the dialog goes away as if unloaded, and comes
  // back with its designed caption and label texts until the next language load.
  void reject() override;

 private:
  void OkClicked();
  void LoadDesigned();
  void SetMarked(QLabel* label, bool marked);
  void CentreOnScreen();
  int Px(int twips) const;

  TextGetter langText_;
  double twipsPerPixel_ = 15.0;
  QString gameTypeName_;
  double bestScore_ = 0;
  QLabel* lblQuadrelType_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  std::array<QLabel*, kHighScoreCount> ranks_{};
  std::array<QLabel*, kHighScoreCount> names_{};
  std::array<QLabel*, kHighScoreCount> scores_{};
  QPushButton* cmdOk_ = nullptr;
};

// The name prompt as an input box titled "Orvane Stakkal Pro" with an empty
// default answer; Cancel gives an empty text.
QString AskPlayerName(QWidget* parent, const QString& prompt);

}  // namespace ostak
