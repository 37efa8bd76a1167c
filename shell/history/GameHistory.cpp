/*
 * Writes and reads the history text and computes what the History window shows of it. ReadHistory
 * splits the bytes into lines and fields and checks each game or total line against hard bounds.
 * It counts any other line that is not a note as damaged. HistoryText writes the same format back,
 * totals before games. FoldOldest moves the oldest games into the per-type TypeTotals, whose Add
 * saturates at kMaxSum, and FiguresOf joins those totals with the games kept one by one. Times are
 * whole seconds since 1970 UTC, converted by pure day arithmetic.
 */
#include "shell/history/GameHistory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ostak {
namespace {

// What a line may hold: a real game stays far below these, and sums of up to
// many million games of them stay far below the range of the numbers.
constexpr int64_t kMaxScore = 1'000'000'000;
constexpr int64_t kMaxCount = 1'000'000'000;                            // lines, levels, pieces
constexpr int64_t kMaxPlayedMs = int64_t{10} * 366 * 24 * 3600 * 1000;  // ten years
constexpr int64_t kMaxSum = int64_t{1} << 62;

// Saturates at kMaxSum instead of overflowing, so AddCapped(kMaxSum - 1, 5) gives kMaxSum. Every
// caller shown passes a b that is not negative.
int64_t AddCapped(int64_t a, int64_t b) { return a > kMaxSum - b ? kMaxSum : a + b; }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March so that the leap day falls at its end. An era is a 400-year
  // block of 146097 days, and the final shift puts day 0 at 1970-01-01, so 2000-03-01 gives 11017.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: day 0 gives 1970, 1, 1, and day 11017 gives 2000, 3, 1.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A whole number of ASCII digits only (no sign, no blanks), at most `most`.
std::optional<int64_t> Number(std::string_view text, int64_t most) {
  // More than 19 digits cannot fit an int64_t. The end check rejects trailing text such as "12a",
  // and the sign check rejects negative values.
  if (text.empty() || text.size() > 19) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most)
    return std::nullopt;
  return value;
}

// The fields of a line: apart by tabs or blanks, any number of them.
constexpr std::size_t kMostFields = 11;
std::size_t SplitFields(std::string_view line, std::array<std::string_view, kMostFields + 1>& out) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == '\t' || line[i] == ' ')) ++i;
    if (i == line.size()) break;
    std::size_t j = i;
    while (j < line.size() && line[j] != '\t' && line[j] != ' ') ++j;
    // The array holds one more field than kMostFields. Past that, the count becomes out.size() + 1
    // and splitting stops; ReadHistory wants exactly 10 fields, so such a line is damaged.
    if (count == out.size()) return count + 1;  // too many: the line is no line of ours
    out[count++] = line.substr(i, j - i);
    i = j;
  }
  return count;
}

std::optional<PlayedGame> ReadGame(const std::array<std::string_view, kMostFields + 1>& f) {
  PlayedGame g;
  // Every field is parsed before any is checked, and g is filled only when all of them pass. The
  // type must run 1 to kGameTypes and the start level 0 to 9.
  const auto when = ParseUtc(f[1]);
  const auto type = Number(f[2], kGameTypes);
  const auto start = Number(f[3], 9);
  const auto score = Number(f[4], kMaxScore);
  const auto lines = Number(f[5], kMaxCount);
  const auto level = Number(f[6], kMaxCount);
  const auto pieces = Number(f[7], kMaxCount);
  const auto played = Number(f[8], kMaxPlayedMs);
  // Only the exact words "yes" and "no" are accepted for the best-ten field.
  const bool yes = f[9] == "yes";
  if (!when || !type || *type < 1 || !start || !score || !lines || !level || !pieces || !played ||
      (!yes && f[9] != "no"))
    return std::nullopt;
  g.endedAt = *when;
  g.type = static_cast<int>(*type);
  g.startLevel = static_cast<int>(*start);
  g.score = *score;
  g.lines = *lines;
  g.level = *level;
  g.pieces = *pieces;
  g.playedMs = *played;
  g.bestTen = yes;
  return g;
}

bool ReadTotals(const std::array<std::string_view, kMostFields + 1>& f, GameHistory& history) {
  const auto type = Number(f[1], kGameTypes);
  if (!type || *type < 1) return false;
  // The eight sums in file order: games, ms played, score sum, best, lines, pieces, longest ms and
  // best ten.
  std::array<int64_t, 8> v{};
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto n = Number(f[i + 2], kMaxSum);
    if (!n) return false;
    v[i] = *n;
  }
  const TypeTotals t{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  // A best or a longest game beyond what any one game can hold, or more
  // best-ten games than games, is no sum we wrote.
  if (t.games == 0 || t.best > kMaxScore || t.longestMs > kMaxPlayedMs || t.bestTen > t.games ||
      t.longestMs > t.playedMs || t.best > t.scoreSum)
    return false;
  // Added rather than assigned, so two total lines of one type sum up. The type was checked to lie
  // in 1..kGameTypes, inside folded.
  history.folded[static_cast<std::size_t>(*type)].Add(t);
  return true;
}

template <typename... Numbers>
std::string Joined(const char* keyword, Numbers... numbers) {
  std::string line = keyword;
  ((line += '\t', line += std::to_string(numbers)), ...);
  return line;
}

}  // namespace

void TypeTotals::Add(const PlayedGame& game) {
  games = AddCapped(games, 1);
  playedMs = AddCapped(playedMs, game.playedMs);
  scoreSum = AddCapped(scoreSum, game.score);
  // best and longestMs keep the larger value; the other fields add up under the cap.
  best = std::max(best, game.score);
  lines = AddCapped(lines, game.lines);
  pieces = AddCapped(pieces, game.pieces);
  longestMs = std::max(longestMs, game.playedMs);
  bestTen = AddCapped(bestTen, game.bestTen ? 1 : 0);
}

void TypeTotals::Add(const TypeTotals& other) {
  games = AddCapped(games, other.games);
  playedMs = AddCapped(playedMs, other.playedMs);
  scoreSum = AddCapped(scoreSum, other.scoreSum);
  best = std::max(best, other.best);
  lines = AddCapped(lines, other.lines);
  pieces = AddCapped(pieces, other.pieces);
  longestMs = std::max(longestMs, other.longestMs);
  bestTen = AddCapped(bestTen, other.bestTen);
}

std::string UtcText(int64_t seconds) {
  // Rounds toward minus infinity, so rest always lies in 0..86399. For example, -1 gives days -1
  // and rest 86399, printed as 1969-12-31T23:59:59Z.
  const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int64_t rest = seconds - days * 86400;
  int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m,
                d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return text;
}

std::optional<int64_t> ParseUtc(std::string_view t) {
  // YYYY-MM-DDTHH:MM:SSZ, nothing more or less.
  if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':' || t[19] != 'Z')
    return std::nullopt;
  const auto y = Number(t.substr(0, 4), 9999);
  const auto mo = Number(t.substr(5, 2), 12);
  const auto d = Number(t.substr(8, 2), 31);
  const auto h = Number(t.substr(11, 2), 23);
  const auto mi = Number(t.substr(14, 2), 59);
  const auto s = Number(t.substr(17, 2), 59);
  // Years before 1970 are refused, so a parsed time is never negative.
  if (!y || !mo || !d || !h || !mi || !s || *y < 1970 || *mo < 1 || *d < 1) return std::nullopt;
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const unsigned month = static_cast<unsigned>(*mo);
  // February gets 29 days only in a leap year, so 2024-02-29 is read and 2023-02-29 is not. 1900
  // is no leap year; 2000 is.
  const unsigned last = kDays[month - 1] + (month == 2 && IsLeap(*y) ? 1 : 0);
  if (*d > last) return std::nullopt;
  return DaysFromCivil(*y, month, static_cast<unsigned>(*d)) * 86400 + *h * 3600 + *mi * 60 + *s;
}

std::string HistoryHeader() {
  // The header begins with '#', so ReadHistory skips it as a note when the file is read back.
  return "# Orvane Stakkal Pro history 1: one line a finished game (game, ended UTC, type, "
         "start level, score, lines, level reached, pieces, ms played, best ten), and the sums "
         "of older games (total, type, games, ms played, scores, best, lines, pieces, longest "
         "ms, best ten)\n";
}

std::string GameLine(const PlayedGame& g) {
  std::string line = "game\t" + UtcText(g.endedAt);
  line += Joined("", g.type, g.startLevel, g.score, g.lines, g.level, g.pieces, g.playedMs);
  line += g.bestTen ? "\tyes\n" : "\tno\n";
  return line;
}

std::string TotalsLine(int type, const TypeTotals& t) {
  return Joined("total", type, t.games, t.playedMs, t.scoreSum, t.best, t.lines, t.pieces,
                t.longestMs, t.bestTen) +
         '\n';
}

std::string HistoryText(const GameHistory& history) {
  std::string text = HistoryHeader();
  // About 64 bytes a game line are reserved ahead to spare reallocations.
  text.reserve(text.size() + history.games.size() * 64);
  // Types without folded games write no total line, matching ReadTotals, which refuses a line with
  // zero games.
  for (int type = 1; type <= kGameTypes; ++type)
    if (history.folded[static_cast<std::size_t>(type)].games > 0)
      text += TotalsLine(type, history.folded[static_cast<std::size_t>(type)]);
  for (const PlayedGame& game : history.games) text += GameLine(game);
  return text;
}

HistoryRead ReadHistory(std::string_view bytes) {
  HistoryRead read;
  // Three leading bytes equal to this prefix are dropped before the first line is split.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // The reserve is bounded by the games the bytes could hold at kShortestGameLine bytes each, and
  // by four times kHistoryMaxGames.
  read.history.games.reserve(
      std::min<std::size_t>(bytes.size() / kShortestGameLine + 1, kHistoryMaxGames * 4));
  std::array<std::string_view, kMostFields + 1> fields;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // A last line without '\n' is taken whole and empties bytes, which ends the loop.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t count = SplitFields(line, fields);
    // Empty and blank lines have no fields, so front() is called only on a nonempty field.
    if (count == 0 || fields[0].front() == '#') continue;
    if (fields[0] == "game" && count == 10) {
      if (auto game = ReadGame(fields)) {
        read.history.games.push_back(*game);
        continue;
      }
    } else if (fields[0] == "total" && count == 10 && ReadTotals(fields, read.history)) {
      continue;
    }
    ++read.damagedLines;
  }
  return read;
}

std::size_t CountGameLines(std::string_view bytes) {
  std::size_t count = 0;
  // A match counts only at the text's start or right after '\n'. Any line that begins with those
  // four letters counts, so the result can exceed what ReadHistory accepts.
  for (std::size_t at = bytes.find("game"); at != std::string_view::npos;
       at = bytes.find("game", at + 4))
    if (at == 0 || bytes[at - 1] == '\n') ++count;
  return count;
}

void FoldOldest(GameHistory& history, std::size_t keep) {
  if (history.games.size() <= keep) return;
  // games is kept in play order, so the first size - keep entries are the oldest: 100000 games
  // with keep 95000 fold 5000.
  const auto firstKept = history.games.end() - static_cast<std::ptrdiff_t>(keep);
  for (auto it = history.games.begin(); it != firstKept; ++it)
    history.folded[static_cast<std::size_t>(it->type)].Add(*it);
  history.games.erase(history.games.begin(), firstKept);
}

TypeFigures FiguresOf(const GameHistory& history, int type) {
  TypeFigures f;
  if (type < 1 || type > kGameTypes) return f;
  // Starts from the folded sums and adds each kept game of the type. So games, best and average
  // cover both, while scores holds only the kept games.
  TypeTotals all = history.folded[static_cast<std::size_t>(type)];
  std::vector<int64_t> scores;
  for (const PlayedGame& game : history.games)
    if (game.type == type) {
      all.Add(game);
      scores.push_back(game.score);
    }
  f.games = all.games;
  f.playedMs = all.playedMs;
  f.best = all.best;
  f.longestMs = all.longestMs;
  f.bestTen = all.bestTen;
  if (all.games > 0) f.average = static_cast<double>(all.scoreSum) / static_cast<double>(all.games);
  if (!scores.empty()) {
    const std::size_t mid = scores.size() / 2;
    // nth_element puts the middle value at mid with no larger value before it, so for an even
    // count the lower middle is the largest of the first half. Scores 4, 1, 3, 2 put 3 at mid 2
    // with 2 below it, giving a median of 2.5.
    std::nth_element(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(mid),
                     scores.end());
    double median = static_cast<double>(scores[mid]);
    if (scores.size() % 2 == 0) {
      const int64_t below =
          *std::max_element(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(mid));
      median = (median + static_cast<double>(below)) / 2;
    }
    f.median = median;
  }
  if (all.playedMs > 0) {
    // Rates use the total ms played, so 300 lines in 600000 ms is 30 lines a minute.
    const double minutes = static_cast<double>(all.playedMs) / 60000.0;
    f.linesPerMinute = static_cast<double>(all.lines) / minutes;
    f.piecesPerMinute = static_cast<double>(all.pieces) / minutes;
  }
  return f;
}

std::vector<const PlayedGame*> GamesOf(const GameHistory& history, int type) {
  std::vector<const PlayedGame*> games;
  for (const PlayedGame& game : history.games)
    if (game.type == type) games.push_back(&game);
  return games;
}

std::vector<double> RunningAverage(const std::vector<int64_t>& scores, std::size_t window) {
  std::vector<double> averages;
  averages.reserve(scores.size());
  // A zero window gives an empty result instead of dividing by zero.
  if (window == 0) return averages;
  double sum = 0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    sum += static_cast<double>(scores[i]);
    // sum holds only the last window scores, and until window is reached the divisor is i + 1.
    // Scores 3, 6, 9, 12 with window 3 give 3, 4.5, 6 and 9.
    if (i >= window) sum -= static_cast<double>(scores[i - window]);
    averages.push_back(sum / static_cast<double>(std::min(i + 1, window)));
  }
  return averages;
}

}  // namespace ostak
