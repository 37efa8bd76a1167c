#pragma once
// The player's history: one line a finished game, and per game type the sums
// of the oldest games once the table passes its bound. Plain C++, so that the
// reader's fuzz target and the benchmark need no toolkit.
//
// The file is text, one line a game or a sum, its fields apart by tabs (runs
// of blanks are read too, for a file edited by hand):
//   game  <ended, UTC: 2026-12-13T21:03:36Z> <type> <start level> <score>
//         <lines> <level reached> <pieces> <time played, ms> <best ten: yes|no>
//   total <type> <games> <time played, ms> <sum of scores> <best score> <lines>
//         <pieces> <longest game, ms> <games that entered the best ten>
// Lines starting with '#' and empty lines are notes; any other line is damaged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"

namespace ostak {

// Past this many games the oldest are summed into their type's totals, down to
// kHistoryKeptAfterFold: the whole file is then written once every few
// thousand games rather than after each.
inline constexpr std::size_t kHistoryMaxGames = 100000;
inline constexpr std::size_t kHistoryKeptAfterFold = 95000;
// The shortest line a game can take: a file shorter than the bound times this
// cannot hold too many games, and need not be counted.
inline constexpr std::size_t kShortestGameLine = 40;

struct PlayedGame {
  int64_t endedAt = 0;  // seconds since 1970-01-01 UTC
  int type = 1;
  int startLevel = 0;
  int64_t score = 0;
  int64_t lines = 0;
  int64_t level = 0;  // reached
  int64_t pieces = 0;
  int64_t playedMs = 0;  // pauses and holds left out
  bool bestTen = false;  // the game entered its type's best-ten table
  bool operator==(const PlayedGame&) const = default;
};

// Games of one type summed up.
struct TypeTotals {
  int64_t games = 0;
  int64_t playedMs = 0;
  int64_t scoreSum = 0;
  int64_t best = 0;
  int64_t lines = 0;
  int64_t pieces = 0;
  int64_t longestMs = 0;
  int64_t bestTen = 0;
  bool operator==(const TypeTotals&) const = default;
  void Add(const PlayedGame& game);
  void Add(const TypeTotals& other);
};

struct GameHistory {
  std::array<TypeTotals, kGameTypes + 1> folded{};  // by type; 0 unused
  std::vector<PlayedGame> games;                    // in the order played
  bool operator==(const GameHistory&) const = default;
};

// "2026-12-13T21:03:36Z"; nothing for a text that is not exactly that.
std::string UtcText(int64_t secondsSince1970);
std::optional<int64_t> ParseUtc(std::string_view text);

std::string HistoryHeader();
std::string GameLine(const PlayedGame& game);  // with its line end
std::string TotalsLine(int type, const TypeTotals& totals);
// The whole file: header, the totals of each type that has any, the games.
std::string HistoryText(const GameHistory& history);

struct HistoryRead {
  GameHistory history;
  std::size_t damagedLines = 0;  // lines that were neither a game, a sum nor a note
};
// Everything that can be read; a damaged line costs only itself.
HistoryRead ReadHistory(std::string_view bytes);
// How many game lines the text holds, counted without reading them.
std::size_t CountGameLines(std::string_view bytes);

// Sums the oldest games into their types' totals until `keep` are left.
void FoldOldest(GameHistory& history, std::size_t keep);

// What the History window shows of one game type, the summed games included
// (the median only of the games kept one by one).
struct TypeFigures {
  int64_t games = 0;
  int64_t playedMs = 0;
  int64_t best = 0;
  double average = 0;
  double median = 0;
  double linesPerMinute = 0;
  double piecesPerMinute = 0;
  int64_t longestMs = 0;
  int64_t bestTen = 0;
};
TypeFigures FiguresOf(const GameHistory& history, int type);

// The games of a type, in the order played.
std::vector<const PlayedGame*> GamesOf(const GameHistory& history, int type);
// The mean of each score and the (up to) window-1 before it.
std::vector<double> RunningAverage(const std::vector<int64_t>& scores, std::size_t window);

}  // namespace ostak
