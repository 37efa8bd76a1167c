#pragma once
// Game > History: the picture of one game type's scores, the figures of every
// game type played, and that type's last games, newest first. Numbers and
// dates in the format of the player's language; laid out at the window size
// the player chose.
#include <QDialog>
#include <QLocale>
#include <array>
#include <optional>

#include "shell/history/GameHistory.h"
#include "shell/history/HistoryChart.h"
#include "shell/lang/Languages.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QTableView;
class QTableWidget;

namespace ostak {

class HistoryGamesModel;

// The number and date format of a language.
QLocale LocaleOf(std::optional<Language> language);
// "1:02:03", or "2:03" under an hour.
QString DurationText(int64_t milliseconds);

class frmHistory : public QDialog {
  Q_OBJECT
 public:
  // thresholds: the lowest score of each type's best-ten table, by type.
  frmHistory(GameHistory history, const std::array<double, kGameTypes + 1>& thresholds,
             std::optional<Language> language, int gameType, QWidget* parent = nullptr);
  ~frmHistory() override;

  // Shows the picture and the list of another game type.
  void ChooseType(int gameType);
  int ChosenType() const { return type_; }
  // The last 50, the last 500 or all games: 50, 500 or 0.
  void ChooseShown(std::size_t count);

  // The parts, for tests.
  HistoryChart* chart() const { return chart_; }
  QComboBox* typeChooser() const { return types_; }
  QTableWidget* figuresTable() const { return figures_; }
  QTableView* gamesView() const { return games_; }
  QAbstractButton* shownButton(std::size_t count) const;
  QLabel* foldedNote() const { return note_; }
  const GameHistory& history() const { return history_; }

 private:
  void FillFigures();

  GameHistory history_;
  std::array<double, kGameTypes + 1> thresholds_;
  std::optional<Language> language_;
  QLocale locale_;
  int type_ = 1;
  HistoryChart* chart_ = nullptr;
  QComboBox* types_ = nullptr;
  QTableWidget* figures_ = nullptr;
  QTableView* games_ = nullptr;
  HistoryGamesModel* model_ = nullptr;
  std::array<QAbstractButton*, 3> shown_{};
  QLabel* note_ = nullptr;
};

}  // namespace ostak
