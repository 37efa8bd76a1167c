// Reads a screenshot the way a player looks at it: where the well is (the
// largest area of the well's colour that is ten cells wide), the lowest row
// with a block in it, how much of the screen is a dialog's light face and how
// much is black (the backdrop's).
//   screen-probe FILE RRGGBB
// prints "well X Y WIDTH HEIGHT lowest ROW light COUNT dark COUNT", or
// "well none lowest 0 light COUNT dark COUNT".
#include <QImage>
#include <cstdio>
#include <vector>

namespace {

bool Near(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) <= 4 && qAbs(qGreen(a) - qGreen(b)) <= 4 &&
         qAbs(qBlue(a) - qBlue(b)) <= 4;
}

// The longest run of indexes whose count reaches `least`.
std::pair<int, int> LongestRun(const std::vector<int>& counts, int least) {
  int best = 0, bestStart = -1, start = -1;
  for (int i = 0; i <= int(counts.size()); ++i) {
    const bool in = i < int(counts.size()) && counts[size_t(i)] >= least;
    if (in && start < 0) start = i;
    if (!in && start >= 0) {
      if (i - start > best) best = i - start, bestStart = start;
      start = -1;
    }
  }
  return {bestStart, best};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screen-probe FILE RRGGBB\n");
    return 2;
  }
  const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) {
    std::fprintf(stderr, "screen-probe: cannot read %s\n", argv[1]);
    return 2;
  }
  const QRgb well = QColor(QStringLiteral("#") + QString::fromLatin1(argv[2])).rgb();

  long light = 0, dark = 0;
  std::vector<int> columns(size_t(shot.width()), 0);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      const int lo = qMin(qRed(p), qMin(qGreen(p), qBlue(p)));
      const int hi = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
      light += lo >= 225 && hi <= 250 && hi - lo <= 4;
      dark += hi < 16;
      columns[size_t(x)] += Near(p, well);
    }

  // The well is far taller than the preview beside it, which has its colour too.
  const auto [x0, width] = LongestRun(columns, shot.height() / 4);
  if (width < 50) {
    std::printf("well none lowest 0 light %ld dark %ld\n", light, dark);
    return 0;
  }
  std::vector<int> rows(size_t(shot.height()), 0);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = x0; x < x0 + width; ++x) rows[size_t(y)] += Near(shot.pixel(x, y), well);
  // A row with a piece in it still shows the colour over most of its width.
  const auto [y0, height] = LongestRun(rows, width / 2);
  const int cell = width / 10;
  if (y0 < 0 || cell <= 0 || qAbs(height - 18 * cell) > cell) {
    std::printf("well none lowest 0 light %ld dark %ld\n", light, dark);
    return 0;
  }
  int lowest = 0;
  for (int row = 1; row <= 18; ++row)
    for (int col = 1; col <= 10; ++col) {
      const QPoint centre(x0 + (col - 1) * cell + cell / 2, y0 + (row - 1) * cell + cell / 2);
      if (!Near(shot.pixel(centre), well)) lowest = row;
    }
  std::printf("well %d %d %d %d lowest %d light %ld dark %ld\n", x0, y0, width, height, lowest,
              light, dark);
  return 0;
}
