#pragma once
// The window's side of the player's history: the time each game is played
// (on the game clock, which leaves holds out; pauses left out here), the note of every finished
// game once its best-ten check has run, and Game > History.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/Host.h"
#include "shell/history/HistoryFile.h"
#include "shell/history/frmHistory.h"

namespace ostak {

class GameDriver;
class ScoresLink;
class ScoresWindow;

class HistoryLink {
 public:
  HistoryLink(ScoresWindow& window, ScoresLink& scores, GameDriver& driver, QString folder);
  ~HistoryLink();

  // What happened in the game, as GameHost hears it: the play time runs
  // from a start or a resumption to a pause or the end.
  void Follow(GameEvent event);
  // The ended game's best-ten check has run: the game is noted.
  void NoteEnded(bool enteredBestTen);
  // The program closes: a game that ended but was not noted yet is noted now.
  void Shutdown();
  // Game > History, modal over the window.
  void ShowHistory();

  // The time the current or last game has been played, in microseconds.
  int64_t PlayedUs() const;
  HistoryFile& file() { return file_; }
  frmHistory* window() const { return window_; }
  // Seconds since 1970 when a game ends (the system's clock unless a test sets one).
  void SetWallClock(std::function<int64_t()> clock) { wallClock_ = std::move(clock); }

 private:
  void Playing(bool on);
  void Note(PlayedGame game);
  void Tell(const HistoryReport& report);

  ScoresWindow& face_;
  ScoresLink& scores_;
  GameDriver& driver_;
  HistoryFile file_;
  std::function<int64_t()> wallClock_;
  bool playing_ = false;
  int64_t playedUs_ = 0;
  int64_t playingSinceUs_ = 0;
  int startLevel_ = 0;
  int type_ = 1;
  std::optional<PlayedGame> ended_;  // ended, its best-ten check still to come
  QPointer<frmHistory> window_;
};

}  // namespace ostak
