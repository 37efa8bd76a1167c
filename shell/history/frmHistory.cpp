/*
 * The History dialog: a game-type chooser, three buttons for how many games the chart shows, the
 * chart, a figures table with one row per game type that has games, and a table of the chosen
 * type's games, newest first. ChooseType is the hub. The combo box and a selected figures row both
 * lead to it, and it keeps the two in step under signal blockers before handing the same games to
 * the chart and to the model. The constructor fills the figures before the first ChooseType, so
 * that the chosen type's row exists to be selected. It checks a shown-count button only once the
 * chart exists, because the button handlers call into it.
 */
#include "shell/history/frmHistory.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/dialogs/WindowParts.h"
#include "shell/lang/OwnTexts.h"

namespace ostak {
namespace {

// The window as designed at 100 %; the player's window size scales it.
constexpr int kDesignedWidth = 900;
constexpr int kDesignedHeight = 620;
// Matched by index to shown_ and to the button texts; 0 stands for all games, as
// HistoryChart::SetShown takes it.
constexpr std::array<std::size_t, 3> kShownCounts = {50, 500, 0};
// Must be one of kShownCounts: otherwise shownButton finds nothing, no button is checked and the
// chart keeps its own default.
constexpr std::size_t kShownAtFirst = 500;

// The model's column order; kColumns is the count and sizes both heading arrays.
enum Column { Date, Score, Lines, Level, Pieces, Time, BestTen, kColumns };

}  // namespace

// Looks the language up in kLanguageTable, taking English when none is given; an empty toolkit
// code falls back to English as used in the United States.
QLocale LocaleOf(std::optional<Language> language) {
  const char* code =
      kLanguageTable[static_cast<int>(language.value_or(Language::English))].toolkitCode;
  return *code ? QLocale(QString::fromLatin1(code))
               : QLocale(QLocale::English, QLocale::UnitedStates);
}

// Seconds are whole, cut down rather than rounded. Minutes get two digits only when hours are
// shown: 3,723,500 ms is 3723 s, which gives "1:02:03", while 123,000 ms gives "2:03".
QString DurationText(int64_t ms) {
  const int64_t seconds = ms / 1000;
  const int64_t hours = seconds / 3600;
  const QString minutesSeconds =
      QStringLiteral("%1:%2")
          .arg(seconds / 60 % 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesSeconds) : minutesSeconds;
}

// The games of the chosen type, newest first; a row is made only when shown.
class HistoryGamesModel : public QAbstractTableModel {
 public:
  HistoryGamesModel(const QLocale& locale, std::optional<Language> language, QObject* parent)
      : QAbstractTableModel(parent), locale_(locale) {
    const OwnText heads[kColumns] = {OwnText::HistoryDate,   OwnText::HistoryScore,
                                     OwnText::HistoryLines,  OwnText::HistoryLevel,
                                     OwnText::HistoryPieces, OwnText::HistoryTime,
                                     OwnText::HistoryBestTen};
    for (int c = 0; c < kColumns; ++c) heads_[c] = OwnTextOf(heads[c], language);
  }
  void SetGames(std::vector<const PlayedGame*> games) {
    beginResetModel();
    games_ = std::move(games);
    endResetModel();
  }
  const PlayedGame* GameAt(int row) const {
    // games_ is oldest first, so rows count from its end: with 3 games, row 0 is games_[2]. A row
    // out of range gives nullptr, which data turns into an empty value.
    return row >= 0 && row < rowCount() ? games_[games_.size() - 1 - size_t(row)] : nullptr;
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(games_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kColumns;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kColumns)
      return heads_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const PlayedGame* g = GameAt(index.row());
    if (!g) return {};
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(index.column() == Date ? Qt::AlignLeft | Qt::AlignVCenter
                                                        : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case Date:
        // endedAt is read as seconds since the epoch and shown in local time, in the language's
        // short format.
        return locale_.toString(QDateTime::fromSecsSinceEpoch(g->endedAt).toLocalTime(),
                                QLocale::ShortFormat);
      case Score: return locale_.toString(qlonglong(g->score));
      case Lines: return locale_.toString(qlonglong(g->lines));
      case Level:
        // The level the game started at and the level it reached, such as "0 → 7".
        return QStringLiteral("%1 → %2").arg(locale_.toString(g->startLevel),
                                             locale_.toString(qlonglong(g->level)));
      case Pieces: return locale_.toString(qlonglong(g->pieces));
      case Time: return DurationText(g->playedMs);
      case BestTen: return g->bestTen ? QStringLiteral("✓") : QString();
    }
    return {};
  }

 private:
  QLocale locale_;
  std::array<QString, kColumns> heads_;
  std::vector<const PlayedGame*> games_;  // oldest first
};

frmHistory::frmHistory(GameHistory history, const std::array<double, kGameTypes + 1>& thresholds,
                       std::optional<Language> language, int gameType, QWidget* parent)
    : QDialog(parent),
      history_(std::move(history)),
      thresholds_(thresholds),
      language_(language),
      locale_(LocaleOf(language)) {
  setObjectName("frmHistory");
  setWindowTitle(OwnTextOf(OwnText::HistoryTitle, language_));
  setModal(true);
  const auto text = [this](OwnText t) { return OwnTextOf(t, language_); };

  auto* top = new QHBoxLayout;
  auto* typeLabel = new QLabel(text(OwnText::HistoryGameType), this);
  types_ = new QComboBox(this);
  types_->setObjectName("cboGameType");
  typeLabel->setBuddy(types_);
  // Each item's data is the type id, 1 to kGameTypes, which ChooseType finds again with findData.
  for (int t = 1; t <= kGameTypes; ++t) types_->addItem(QString::fromUtf8(GameTypeName(t)), t);
  top->addWidget(typeLabel);
  top->addWidget(types_);
  top->addStretch(1);
  top->addWidget(new QLabel(text(OwnText::HistoryShow), this));
  auto* group = new QButtonGroup(this);
  const OwnText shownTexts[] = {OwnText::HistoryLast50, OwnText::HistoryLast500,
                                OwnText::HistoryAll};
  for (std::size_t i = 0; i < kShownCounts.size(); ++i) {
    auto* button = new QRadioButton(text(shownTexts[i]), this);
    button->setObjectName(QStringLiteral("optShown%1").arg(kShownCounts[i]));
    group->addButton(button);
    top->addWidget(button);
    shown_[i] = button;
    // toggled fires for the button turned off as well as the one turned on; only the one turned on
    // passes its count to the chart. No toggle happens before chart_ is made, because the first
    // button is checked only at ChooseShown further down.
    connect(button, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) chart_->SetShown(kShownCounts[i]);
    });
  }

  chart_ = new HistoryChart(this);
  chart_->setObjectName("picHistory");
  chart_->SetTexts({text(OwnText::HistoryScore),
                    text(OwnText::HistoryRunningAverage).arg(kRunningAverageGames),
                    text(OwnText::HistoryThreshold), text(OwnText::HistoryNoGames)});
  // The chart's axis numbers carry no decimals and follow the player's locale.
  chart_->SetNumberFormat([this](double v) { return locale_.toString(v, 'f', 0); });

  figures_ = new QTableWidget(this);
  figures_->setObjectName("grdFigures");
  const OwnText figureHeads[] = {OwnText::HistoryType,           OwnText::HistoryGames,
                                 OwnText::HistoryTimePlayed,     OwnText::HistoryBest,
                                 OwnText::HistoryAverage,        OwnText::HistoryMedian,
                                 OwnText::HistoryLinesPerMinute, OwnText::HistoryPiecesPerMinute,
                                 OwnText::HistoryLongest,        OwnText::HistoryBestTenGames};
  figures_->setColumnCount(static_cast<int>(std::size(figureHeads)));
  QStringList heads;
  for (OwnText t : figureHeads) heads << text(t);
  figures_->setHorizontalHeaderLabels(heads);
  figures_->verticalHeader()->hide();
  figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  figures_->setSelectionBehavior(QAbstractItemView::SelectRows);
  figures_->setSelectionMode(QAbstractItemView::SingleSelection);
  figures_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  figures_->horizontalHeader()->setStretchLastSection(true);

  model_ = new HistoryGamesModel(locale_, language_, this);
  games_ = new QTableView(this);
  games_->setObjectName("grdGames");
  games_->setModel(model_);
  games_->verticalHeader()->hide();
  games_->setSelectionBehavior(QAbstractItemView::SelectRows);
  games_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Every row is as high as the first: the view need not measure 100,000 rows.
  games_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed height of one font line plus 6 pixels.
  games_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  games_->horizontalHeader()->setStretchLastSection(true);
  // The date column as wide as a date of the language: measuring the rows
  // themselves would read every one of 100,000.
  const QString sampleDate =
      locale_.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
  games_->setColumnWidth(Date,
                         fontMetrics().horizontalAdvance(sampleDate) + fontMetrics().height());
  // Every other column is as wide as the wider of its heading and "000,000", plus one font height
  // of margin.
  for (int c = Date + 1; c < kColumns; ++c)
    games_->setColumnWidth(
        c, std::max(fontMetrics().horizontalAdvance(
                        model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()),
                    fontMetrics().horizontalAdvance(QStringLiteral("000,000"))) +
               fontMetrics().height());

  note_ = new QLabel(this);
  note_->setObjectName("lblFolded");
  note_->setWordWrap(true);
  note_->setTextFormat(Qt::PlainText);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(chart_, 5);
  layout->addWidget(figures_, 3);
  layout->addWidget(games_, 4);
  layout->addWidget(note_);
  layout->addWidget(buttons);

  // Rows are inserted before the figures selection is connected, and before ChooseType needs a row
  // to select.
  FillFigures();
  connect(types_, &QComboBox::currentIndexChanged, this,
          [this](int index) { ChooseType(types_->itemData(index).toInt()); });
  connect(figures_, &QTableWidget::itemSelectionChanged, this, [this] {
    const auto rows = figures_->selectionModel()->selectedRows();
    // Every cell carries its row's type under Qt::UserRole, so column 0 is enough to find it.
    if (!rows.isEmpty())
      ChooseType(figures_->item(rows.front().row(), 0)->data(Qt::UserRole).toInt());
  });
  // Checking the 500 button runs its toggled handler, which passes 500 to the chart.
  ChooseShown(kShownAtFirst);
  ChooseType(GameTypeOf(gameType).id);

  // At the player's window size, and never larger than the screen.
  QSize size = QSize(kDesignedWidth, kDesignedHeight) * windows::WindowScale();
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.95);
  resize(size);
}

frmHistory::~frmHistory() = default;

// Null for any count other than 50, 500 or 0.
QAbstractButton* frmHistory::shownButton(std::size_t count) const {
  for (std::size_t i = 0; i < kShownCounts.size(); ++i)
    if (kShownCounts[i] == count) return shown_[i];
  return nullptr;
}

void frmHistory::ChooseShown(std::size_t count) {
  if (QAbstractButton* button = shownButton(count)) button->setChecked(true);
}

// type_ comes from GameTypeOf, so the widgets below follow whatever id that returns rather than
// the argument itself.
void frmHistory::ChooseType(int gameType) {
  type_ = GameTypeOf(gameType).id;
  const int index = types_->findData(type_);
  // The blocker keeps currentIndexChanged from calling ChooseType again while it is already
  // running.
  if (types_->currentIndex() != index) {
    const QSignalBlocker quiet(types_);
    types_->setCurrentIndex(index);
  }
  // A type with no games has no figures row, so nothing is selected for it. The blocker stops
  // itemSelectionChanged from coming back here.
  for (int row = 0; row < figures_->rowCount(); ++row)
    if (figures_->item(row, 0)->data(Qt::UserRole).toInt() == type_ &&
        !figures_->item(row, 0)->isSelected()) {
      const QSignalBlocker quiet(figures_);
      figures_->selectRow(row);
    }
  std::vector<const PlayedGame*> games = GamesOf(history_, type_);
  std::vector<int64_t> scores;
  scores.reserve(games.size());
  for (const PlayedGame* g : games) scores.push_back(g->score);
  // Games summed up by folding are no longer in the list, so the first game shown is numbered one
  // past them: with 120 folded, it is game 121.
  chart_->SetGames(std::move(scores), history_.folded[std::size_t(type_)].games + 1,
                   thresholds_[std::size_t(type_)]);
  // The model gets the same pointers in the same oldest-first order; scrolling to the top then
  // shows the newest game.
  model_->SetGames(std::move(games));
  games_->scrollToTop();
}

// Runs only from the constructor, since history_ does not change afterwards. setRowCount(0) clears
// any rows already in the table.
void frmHistory::FillFigures() {
  int64_t folded = 0;
  figures_->setRowCount(0);
  for (int type = 1; type <= kGameTypes; ++type) {
    const TypeFigures f = FiguresOf(history_, type);
    // Folded games are counted before the empty-type skip, so a type whose games were all folded
    // still counts toward the note.
    folded += history_.folded[std::size_t(type)].games;
    if (f.games == 0) continue;
    const int row = figures_->rowCount();
    figures_->insertRow(row);
    const QString cells[] = {QString::fromUtf8(GameTypeName(type)),
                             locale_.toString(qlonglong(f.games)),
                             DurationText(f.playedMs),
                             locale_.toString(qlonglong(f.best)),
                             locale_.toString(f.average, 'f', 0),
                             locale_.toString(f.median, 'f', 0),
                             locale_.toString(f.linesPerMinute, 'f', 1),
                             locale_.toString(f.piecesPerMinute, 'f', 1),
                             DurationText(f.longestMs),
                             locale_.toString(qlonglong(f.bestTen))};
    for (int c = 0; c < int(std::size(cells)); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // The type is set on every cell, not just the first, so any item of the row can tell which
      // type it belongs to.
      item->setData(Qt::UserRole, type);
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
      figures_->setItem(row, c, item);
    }
  }
  // The note stays hidden unless some type has folded games; its text then gives their total
  // across all types.
  note_->setVisible(folded > 0);
  if (folded > 0)
    note_->setText(
        OwnTextOf(OwnText::HistoryFolded, language_).arg(locale_.toString(qlonglong(folded))));
}

}  // namespace ostak
