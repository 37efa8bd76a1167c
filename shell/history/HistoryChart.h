#pragma once
// The picture of the History window: the scores of one game type over the
// games played, as points, with the running average of the last 20 as a line
// and the lowest score of the best-ten table as a dashed line. Painted by
// hand: a few thousand lines of painting where a chart library would load a
// scene of its own for 100,000 points.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace ostak {

inline constexpr std::size_t kRunningAverageGames = 20;

class HistoryChart : public QWidget {
 public:
  struct Texts {
    QString score, average, threshold, empty;
  };
  explicit HistoryChart(QWidget* parent = nullptr);

  // The scores in the order played; the first is game number firstNumber.
  void SetGames(std::vector<int64_t> scores, int64_t firstNumber, double threshold);
  // The last `count` games, or all for 0.
  void SetShown(std::size_t count);
  void SetTexts(const Texts& texts);
  void SetNumberFormat(std::function<QString(double)> format) { format_ = std::move(format); }

  // What the picture shows now (tests).
  std::vector<int64_t> ShownScores() const;
  std::vector<double> ShownAverages() const;
  double Threshold() const { return threshold_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::size_t FirstShown() const;

  std::vector<int64_t> scores_;
  std::vector<double> averages_;
  int64_t firstNumber_ = 1;
  double threshold_ = 0;
  std::size_t shown_ = 0;
  Texts texts_;
  std::function<QString(double)> format_;
};

}  // namespace ostak
