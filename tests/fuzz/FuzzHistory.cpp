// The history reader on any bytes: whatever it reads, written out again, reads
// back the same with nothing damaged, and the figures of every type stay sane.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/history/GameHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostak;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  HistoryRead read = ReadHistory(bytes);
  const HistoryRead again = ReadHistory(HistoryText(read.history));
  if (again.damagedLines != 0 || !(again.history == read.history)) std::abort();
  FoldOldest(read.history, read.history.games.size() / 2);
  for (int type = 1; type <= kGameTypes; ++type) {
    const TypeFigures f = FiguresOf(read.history, type);
    if (f.games < 0 || f.best < 0 || f.longestMs > f.playedMs || !std::isfinite(f.average) ||
        !std::isfinite(f.linesPerMinute) || f.median > static_cast<double>(f.best))
      std::abort();
  }
  return 0;
}
