/*
 * Draws one game type's scores as a chart. Each game is a point at its number, the running average
 * a line and the best-ten threshold a dashed line, with a legend above. SetGames, SetShown and
 * SetTexts only store their data and request a repaint, and paintEvent works out the scale from
 * the shown scores each time. Averages are computed once over all scores, so FirstShown cuts
 * scores_ and averages_ at the same index.
 */
#include "shell/history/HistoryChart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "shell/history/GameHistory.h"

namespace ostak {
namespace {

const QColor kPointColour(40, 90, 200);
const QColor kAverageColour(230, 130, 0);
const QColor kThresholdColour(200, 0, 0);
const QColor kGridColour(225, 225, 225);

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `parts`.
double NiceStep(double range, int parts) {
  // A range that is zero or negative gets step 1, and no step is below 1, so the grid loop always
  // advances. A range of 730 in 5 parts is roughly 146 with power 100, and 200 is the first of
  // 100, 200 and 500 not below it.
  if (range <= 0) return 1;
  const double rough = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (rough <= factor * power) return std::max(1.0, factor * power);
  return std::max(1.0, 10 * power);
}

}  // namespace

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent) {
  // paintEvent fills its whole rect white first, so Qt need not clear the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumHeight(120);
  // Labels default to whole numbers with no decimals.
  format_ = [](double v) { return QString::number(v, 'f', 0); };
}

void HistoryChart::SetGames(std::vector<int64_t> scores, int64_t firstNumber, double threshold) {
  scores_ = std::move(scores);
  // Averaged over all scores, so the first shown average still counts games before the shown ones.
  averages_ = RunningAverage(scores_, kRunningAverageGames);
  firstNumber_ = firstNumber;
  threshold_ = threshold;
  update();
}

void HistoryChart::SetShown(std::size_t count) {
  shown_ = count;
  update();
}

void HistoryChart::SetTexts(const Texts& texts) {
  texts_ = texts;
  update();
}

std::size_t HistoryChart::FirstShown() const {
  // Zero, or a count at least the number of scores, shows everything; 100 scores with shown_ 30
  // start at index 70.
  return shown_ == 0 || shown_ >= scores_.size() ? 0 : scores_.size() - shown_;
}

std::vector<int64_t> HistoryChart::ShownScores() const {
  return {scores_.begin() + static_cast<std::ptrdiff_t>(FirstShown()), scores_.end()};
}

std::vector<double> HistoryChart::ShownAverages() const {
  return {averages_.begin() + static_cast<std::ptrdiff_t>(FirstShown()), averages_.end()};
}

QSize HistoryChart::sizeHint() const { return {600, 240}; }

void HistoryChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QFontMetrics fm(font());
  if (scores_.empty()) {
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect(), Qt::AlignCenter, texts_.empty);
    return;
  }
  const std::size_t first = FirstShown();
  const std::size_t count = scores_.size() - first;
  // The scale covers both the highest shown score and the threshold, so the dashed line always
  // fits.
  double top = threshold_;
  for (std::size_t i = first; i < scores_.size(); ++i)
    top = std::max(top, static_cast<double>(scores_[i]));
  const double step = NiceStep(top, 5);
  // Adds about 5% headroom, rounded up to a whole step: top 730 gives step 200, and 766.5 rounds
  // up to 800.
  top = std::max(step, std::ceil(top * 1.05 / step) * step);

  // The plot area: the score labels on the left, the game numbers below and
  // the legend above.
  int labelWidth = fm.horizontalAdvance(format_(top));
  const int gap = fm.height() / 2;
  const QRect plot =
      rect().adjusted(labelWidth + 2 * gap, fm.height() + gap,
                      -gap - fm.horizontalAdvance(QLatin1Char('0')) * 3, -fm.height() - gap);
  // A widget too small for a plot shows only its background and frame.
  if (plot.width() < 10 || plot.height() < 10) return;
  const auto yOf = [&](double value) { return plot.bottom() - value / top * plot.height(); };
  // With one game shown, span is 1 and xOf puts that game in the middle.
  const double span = count > 1 ? static_cast<double>(count - 1) : 1.0;
  const auto xOf = [&](std::size_t i) {
    return plot.left() +
           (count > 1 ? static_cast<double>(i - first) / span * plot.width() : plot.width() / 2.0);
  };

  // The grid and its scale.
  for (double v = 0; v <= top + step / 2; v += step) {
    const double y = yOf(v);
    p.setPen(kGridColour);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(palette().color(QPalette::Text));
    const QString label = format_(v);
    p.drawText(QRectF(0, y - fm.height() / 2.0, plot.left() - gap, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, label);
  }
  // Each game-number label is given three times the width of the largest number, and the step cuts
  // the span into at least two parts.
  const double numberStep = NiceStep(
      span, std::max(2, plot.width() / (fm.horizontalAdvance(format_(
                                            firstNumber_ + static_cast<double>(scores_.size()))) *
                                        3)));
  const int64_t firstNumber = firstNumber_ + static_cast<int64_t>(first);
  const int64_t lastNumber = firstNumber_ + static_cast<int64_t>(scores_.size()) - 1;
  // Ticks fall on multiples of numberStep, so games 1 to 95 with step 20 get ticks at 20, 40, 60
  // and 80.
  for (double n = std::ceil(static_cast<double>(firstNumber) / numberStep) * numberStep;
       n <= static_cast<double>(lastNumber); n += numberStep) {
    // Turns a game number back into its index by its offset from the first shown number.
    const double x = xOf(first + static_cast<std::size_t>(n - static_cast<double>(firstNumber)));
    p.setPen(palette().color(QPalette::Text));
    p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + gap / 2.0));
    p.drawText(QRectF(x - 100, plot.bottom() + gap / 2.0, 200, fm.height()), Qt::AlignHCenter,
               format_(n));
  }

  // Antialiasing is used only while at most 2000 games are shown.
  p.setRenderHint(QPainter::Antialiasing, count <= 2000);
  // The points: one column of pixels at a time once they are denser than
  // that, as the lowest and highest score of the column.
  const double dot = std::max(3.0, fm.height() / 2.5);
  p.setPen(QPen(kPointColour, dot, Qt::SolidLine, Qt::RoundCap));
  QList<QPointF> points;
  // While each game has its own pixel column, the points are drawn one by one.
  if (count <= static_cast<std::size_t>(plot.width())) {
    for (std::size_t i = first; i < scores_.size(); ++i)
      points.append(QPointF(xOf(i), yOf(static_cast<double>(scores_[i]))));
    p.drawPoints(points.constData(), static_cast<int>(points.size()));
  } else {
    int column = -1;
    int64_t low = 0, high = 0;
    // flush draws the column gathered so far as a line from its lowest score to its highest;
    // column -1 means none has been gathered yet.
    auto flush = [&] {
      if (column < 0) return;
      p.drawLine(QPointF(column, yOf(static_cast<double>(low))),
                 QPointF(column, yOf(static_cast<double>(high))));
    };
    for (std::size_t i = first; i < scores_.size(); ++i) {
      const int x = static_cast<int>(xOf(i));
      if (x != column) {
        flush();
        column = x;
        low = high = scores_[i];
      }
      low = std::min(low, scores_[i]);
      high = std::max(high, scores_[i]);
    }
    flush();
  }

  // The running average, a point a column at most.
  QPolygonF average;
  int lastColumn = -1;
  for (std::size_t i = first; i < scores_.size(); ++i) {
    const double x = xOf(i);
    // Games in a column already used are skipped, except the last, so the line ends at the newest
    // average.
    if (static_cast<int>(x) == lastColumn && i + 1 < scores_.size()) continue;
    lastColumn = static_cast<int>(x);
    average << QPointF(x, yOf(averages_[i]));
  }
  p.setPen(QPen(kAverageColour, std::max(1.5, dot * 0.4)));
  p.drawPolyline(average);

  // The best-ten threshold.
  p.setPen(QPen(kThresholdColour, std::max(1.0, dot * 0.3), Qt::DashLine));
  p.drawLine(QPointF(plot.left(), yOf(threshold_)), QPointF(plot.right(), yOf(threshold_)));

  // The legend, above the plot on the right.
  p.setRenderHint(QPainter::Antialiasing, true);
  struct Entry {
    QColor colour;
    QString text;
    int kind;  // 0 a point, 1 a line, 2 a dashed line
  };
  const Entry entries[] = {{kPointColour, texts_.score, 0},
                           {kAverageColour, texts_.average, 1},
                           {kThresholdColour, texts_.threshold, 2}};
  int x = plot.right();
  const int y = gap / 2 + fm.height() / 2;
  // Entries are placed backwards from the plot's right edge, so they read left to right in list
  // order. Each takes its text width, then two font heights for its mark, then one height of gap.
  for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) {
    const int w = fm.horizontalAdvance(it->text);
    x -= w;
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(x, y - fm.height() / 2, w, fm.height()), Qt::AlignVCenter, it->text);
    x -= fm.height() * 2;
    const int mark = fm.height() * 3 / 2;
    if (it->kind == 0) {
      p.setPen(QPen(it->colour, dot, Qt::SolidLine, Qt::RoundCap));
      p.drawPoint(QPointF(x + mark / 2.0, y));
    } else {
      p.setPen(QPen(it->colour, it->kind == 1 ? std::max(1.5, dot * 0.4) : std::max(1.0, dot * 0.3),
                    it->kind == 1 ? Qt::SolidLine : Qt::DashLine));
      p.drawLine(QPointF(x, y), QPointF(x + mark, y));
    }
    x -= fm.height();
  }
}

}  // namespace ostak
