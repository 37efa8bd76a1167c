#pragma once
// The history file in the player's data folder ("history.tsv" beside the
// best-ten tables). A finished game is appended as one line; the file is
// written whole (to a new file renamed over the old one) only when it is
// repaired or when its oldest games are summed up past the bound.
#include <QString>

#include "shell/history/GameHistory.h"

namespace ostak {

inline constexpr const char* kHistoryFileName = "history.tsv";

// What the last load or append found, for the player to be told once.
struct HistoryReport {
  // Repaired: lines that could not be read were left out, the old file is
  // kept as `copy`. Unreadable: there but not to be read or written (its
  // mode, a folder or a pipe in its place, a link out of the folder); it is
  // left as it is. NotSaved: a game could not be noted.
  enum Kind { Fine, Repaired, Unreadable, NotSaved } kind = Fine;
  QString file;
  QString copy;
  QString reason;  // the system's words
  std::size_t damagedLines = 0;
};

class HistoryFile {
 public:
  explicit HistoryFile(QString folder);

  QString Path() const;
  // Everything the file holds that can be read. A damaged line costs only
  // itself: the old file is kept beside it and the file written whole
  // without it; a file past its bound is read as far as the bound, the same
  // way. More games than the bound are summed up and written back.
  GameHistory Load();
  // Notes a finished game at the end of the file, in one write that reaches
  // the disk before it returns; a line cut off by an earlier write is ended
  // first, so that it costs only itself. Past the bound the oldest games are
  // summed up. False when the game could not be noted (Report says why).
  bool Append(const PlayedGame& game);
  const HistoryReport& Report() const { return report_; }

 private:
  bool WriteWhole(const GameHistory& history);
  bool Fail(HistoryReport::Kind kind, const QString& why);

  QString folder_;
  HistoryReport report_;
};

}  // namespace ostak
