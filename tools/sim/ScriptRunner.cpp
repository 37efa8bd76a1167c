/*
 * Drives one game from a line-based script, with no window. The runner's game talks to a host
 * object that collects sounds, hint columns and the preview, and to a clock that moves only when
 * Advance sets it. Run reads the lines one at a time. Execute applies each line as a command,
 * through GameTestAccess or the game's own calls, and then pumps the game. After each line
 * WriteRecordingIfEnded saves the finished game's recording once. The first error stops the run
 * with status 2 and a message that names the line.
 */
#include "tools/sim/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/GameTestAccess.h"
#include "core/ReplayFile.h"
#include "engines/EngineFactory.h"

namespace ostak {

// Values 1–9 become digits and 10–20 become 'a'–'k'; anything higher prints as '?'. CellValue
// reads these back and returns −1 for any other character.
char CellChar(int value) {
  if (value <= 0) return '.';
  if (value <= 9) return static_cast<char>('0' + value);
  if (value <= 20) return static_cast<char>('a' + value - 10);
  return '?';
}

int CellValue(char c) {
  if (c == '.') return 0;
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'k') return c - 'a' + 10;
  return -1;
}

namespace {

// Splits on whitespace; runs of spaces or tabs never give empty words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Accepts only a decimal integer that fills the whole text: "12" and "-3" pass, while "12x",
// "+12", "" and values out of range fail.
bool ParseLong(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseInRange(const std::string& text, long long lo, long long hi, long long& value) {
  return ParseLong(text, value) && value >= lo && value <= hi;
}

// Seconds as a decimal ("0.5", "12", ".25"), to whole microseconds.
bool ParseSeconds(const std::string& text, int64_t& us) {
  // Only digits and at most one dot get through, so signs, exponents and "inf" never reach stod.
  // The cap of 1e9 seconds keeps the result at or below 1e15 µs; "0.5" gives 500000.
  if (text.empty() || text.size() > 20) return false;
  size_t digits = 0, dots = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++dots;
    else
      return false;
  }
  if (digits == 0 || dots > 1) return false;
  const double seconds = std::stod(text);
  if (!(seconds <= 1e9)) return false;
  us = std::llround(seconds * 1e6);
  return true;
}

const std::pair<const char*, int> kKeyNames[] = {
    {"left", vk::Left},   {"right", vk::Right}, {"up", vk::Up},      {"down", vk::Down},
    {"space", vk::Space}, {"p", vk::P},         {"clear", vk::Clear}};

// A key by name, by a single letter or digit (its key's code), or by code.
int KeyCode(const std::string& word) {
  for (auto& [name, value] : kKeyNames)
    if (word == name) return value;
  // A single lower-case letter maps to its upper-case code ("z" gives 90) and a single digit to
  // its character code ("5" gives 53). Longer numbers up to 255 are codes, so "12" gives 12.
  if (word.size() == 1 && word[0] >= 'a' && word[0] <= 'z') return word[0] - 'a' + 'A';
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') return word[0];
  long long n = 0;
  if (ParseInRange(word, 0, 255, n)) return static_cast<int>(n);
  return -1;
}

template <typename T>
std::string Joined(const T& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ',';
    out += item;
  }
  return out.empty() ? "-" : out;
}

}  // namespace

// Scripts start from the plain rules: no landing hint, no flashing rows,
// turning right; they switch on what they test ("set HintOn true").
ScriptRunner::ScriptRunner() : game_(host_, clock_, &MakeEngine) {
  GameSettings& s = GameTestAccess::Settings(game_);
  s.Hint = false;
  s.DisLines = false;
  s.Turn = Turning::Right;
}

// Runs each due event up to target in order, setting the clock to that event's time, so every
// event fires at its own moment and not all at target. The clock never goes back: an event already
// past is pumped at the current time. At the end the clock lands on target and is pumped once
// more, so Advance(0) just lets pending work run.
void ScriptRunner::Advance(int64_t us) {
  const int64_t target = clock_.NowUs() + us;
  // A bound on the steps, so that a fault can never hang the simulator.
  for (long steps = 0; steps < 50'000'000; ++steps) {
    auto due = game_.NextDueUs();
    if (!due || *due > target) break;
    if (*due > clock_.NowUs()) clock_.Set(*due);
    game_.Pump();
  }
  clock_.Set(target);
  game_.Pump();
}

std::string ScriptRunner::Execute(const std::string& line, std::ostream& out) {
  const auto w = Words(line);
  // Words are never empty, so w[0][0] exists; a first word starting with '#' marks a comment line.
  if (w.empty() || w[0][0] == '#') return {};
  const std::string& cmd = w[0];
  long long n = 0;
  // True when the command has exactly `count` arguments after it.
  auto argCount = [&](size_t count) { return w.size() == count + 1; };
  GameSettings& s = GameTestAccess::Settings(game_);

  if (cmd == "type") {
    if (!argCount(1) || !ParseInRange(w[1], 1, kGameTypes, n))
      return "type needs a game type 1 to 10";
    // As with a plain newgame, the host answers OK to any question this selection raises.
    host_.answerOk = true;
    game_.SelectGameType(static_cast<int>(n));
  } else if (cmd == "level") {
    if (!argCount(1) || !ParseInRange(w[1], 0, 9, n)) return "level needs a start level 0 to 9";
    game_.SelectStartLevel(static_cast<int>(n));
  } else if (cmd == "set") {
    if (!argCount(2)) return "set needs a setting name and a value";
    // The values as the settings file holds them.
    const std::pair<const char*, bool GameSettings::*> flags[] = {
        {"SoundsOn", &GameSettings::Sounds},
        {"HintOn", &GameSettings::Hint},
        {"DisLinesOn", &GameSettings::DisLines},
        {"FillLinesAtStart", &GameSettings::FillLines}};
    bool known = false;
    for (auto& [name, field] : flags)
      if (w[1] == name) {
        // A change the rules read during a game is a step of its recording.
        if (field == &GameSettings::Sounds)
          game_.SetSounds(FlagOn(w[2]));
        else if (field == &GameSettings::DisLines)
          game_.SetDisLines(FlagOn(w[2]));
        else
          s.*field = FlagOn(w[2]);
        known = true;
      }
    if (w[1] == "RotateDirection") {
      // Text that is not a known direction turns into Turning::Unchosen instead of giving an
      // error.
      game_.SetTurning(TurningFromText(w[2]).value_or(Turning::Unchosen));
      known = true;
    }
    if (!known) return "unknown setting '" + w[1] + "'";
  } else if (cmd == "seed") {
    // A negative seed is refused because it is cast to an unsigned number.
    if (!argCount(1) || !ParseLong(w[1], n) || n < 0) return "seed needs a whole number";
    GameTestAccess::ForceSeed(game_, static_cast<uint64_t>(n));
  } else if (cmd == "next" || cmd == "roll") {
    if (w.size() < 2) return cmd + " needs at least one number";
    std::vector<int> values;
    for (size_t i = 1; i < w.size(); ++i) {
      if (!ParseInRange(w[i], 0, 32767, n)) return "'" + w[i] + "' is not a whole number";
      values.push_back(static_cast<int>(n));
    }
    // Forced pieces or rolls mean the game cannot be replayed from its recording;
    // WriteRecordingIfEnded checks this flag.
    setByHand_ = true;
    auto& queue =
        cmd == "next" ? GameTestAccess::ForcedPieces(game_) : GameTestAccess::ForcedRolls(game_);
    // Values are appended, so several next or roll lines queue up in order.
    queue.insert(queue.end(), values.begin(), values.end());
  } else if (cmd == "row") {
    if (!argCount(2) || !ParseInRange(w[1], 1, kRows, n))
      return "row needs a row 1 to 18 and 10 cells";
    if (w[2].size() != kColumns) return "row needs exactly 10 cell characters";
    std::array<int32_t, kColumns> cells{};
    for (int i = 0; i < kColumns; ++i) {
      cells[i] = CellValue(w[2][i]);
      if (cells[i] < 0) return std::string("'") + w[2][i] + "' is not a cell (use . 1-9 a-k)";
    }
    setByHand_ = true;
    // While a game runs, the row goes into the well at once; otherwise it is queued for the next
    // start.
    if (game_.State().IsRunning())
      GameTestAccess::WriteRow(game_, static_cast<int>(n), cells);
    else
      GameTestAccess::QueueStartRow(game_, static_cast<int>(n), cells);
  } else if (cmd == "score" || cmd == "lines") {
    // The caps keep each value within its field: Lines is an int16_t, so 32767.
    if (!argCount(1) || !ParseInRange(w[1], 0, cmd == "score" ? 2'000'000'000LL : 32767, n))
      return cmd + " needs a whole number";
    setByHand_ = true;
    GameRecord& record = GameTestAccess::Record(game_);
    if (cmd == "score")
      record.Score = n;
    else
      record.Lines = static_cast<int16_t>(n);
  } else if (cmd == "start" && argCount(0)) {
    game_.ClickStart();
  } else if (cmd == "pause" && argCount(0)) {
    game_.ClickPause();
  } else if (cmd == "newgame") {
    if (argCount(0))
      host_.answerOk = true;
    else if (argCount(1) && w[1] == "cancel")
      host_.answerOk = false;
    else
      return "newgame takes nothing or 'cancel'";
    game_.NewGameCommand();
  } else if ((cmd == "minimise" || cmd == "restore") && argCount(0)) {
    host_.minimised = cmd == "minimise";
    game_.WindowStateChanged(host_.minimised);
  } else if (cmd == "key") {
    if (!argCount(1)) return "key needs a key name, a code or an action";
    // An action presses the first key the player gave it.
    const auto action = ActionNamed(w[1]);
    // An action name is checked before key names, and pressing it presses the action's first bound
    // key.
    const int code = action ? game_.Settings().Bindings.KeysOf(*action)[0] : KeyCode(w[1]);
    if (code < 0) return "unknown key '" + w[1] + "'";
    game_.KeyDown(code);
  } else if (cmd == "bind") {
    // bind ACTION KEY [KEY]: the action's keys, as the Controls dialog sets them.
    if (w.size() < 3 || w.size() > 4) return "bind needs an action and one or two keys";
    const auto action = ActionNamed(w[1]);
    if (!action) return "unknown action '" + w[1] + "'";
    // When only one key is given, the second stays kNoKey.
    Controls::Keys keys{kNoKey, kNoKey};
    for (size_t i = 2; i < w.size(); ++i) {
      keys[i - 2] = KeyCode(w[i]);
      // Both −1 (unknown) and 0 are refused as keys.
      if (keys[i - 2] <= 0) return "unknown key '" + w[i] + "'";
      const auto holder = game_.Settings().Bindings.ActionOfKey(keys[i - 2]);
      // A key already held by this same action is allowed, so an action can be rebound to the keys
      // it has.
      if (holder && *holder != *action)
        return "key '" + w[i] + "' is taken by " + std::string(ActionName(*holder));
    }
    Controls bindings = game_.Settings().Bindings;
    // The work is done on a copy, so a refused binding leaves the game's bindings unchanged.
    if (!bindings.AssignKeys(*action, keys)) return "bind needs two different keys";
    game_.SetBindings(bindings);
  } else if (cmd == "wait") {
    int64_t us = 0;
    if (!argCount(1) || !ParseSeconds(w[1], us)) return "wait needs seconds, such as 0.5";
    // wait returns straight after its own advance and skips the zero-length one at the end.
    Advance(us);
    return {};
  } else if (cmd == "record") {
    if (!argCount(1)) return "record needs a file name";
    recordPath_ = w[1];
    // A new path makes the next finished game write again.
    recordWritten_ = false;
  } else if (cmd == "print" && argCount(0)) {
    PrintState(out);
  } else {
    // The message quotes the line from its first non-blank character.
    return "unknown command '" + line.substr(line.find_first_not_of(" \t")) + "'";
  }
  // After each command a zero-length advance lets anything that became due now run before the next
  // line.
  Advance(0);
  return {};
}

void ScriptRunner::PrintState(std::ostream& out) {
  const GameRecord& r = game_.State();
  const GameGlobals& g = game_.Globals();
  std::vector<std::string> hintColumns;
  for (int c = 0; c < kColumns; ++c)
    if (host_.hints[c]) hintColumns.push_back(std::to_string(c + 1));
  out << "score=" << r.Score << " lines=" << r.Lines << " level=" << r.Level << " piece=" << r.Piece
      << " x=" << r.PieceX << " y=" << r.PieceY << " turn=" << r.Turn << " next=" << r.NextPiece
      << " running=" << (r.IsRunning() ? 1 : 0) << " paused=" << (g.Paused ? 1 : 0)
      << " gameover=" << (g.GameOver ? 1 : 0) << " drop=" << (g.DropMode ? 1 : 0)
      << " delay=" << std::llround(g.FallDelay * 1e6) << " hint=" << Joined(hintColumns) << '\n';

  // Only the sounds played since the last print are listed.
  std::vector<std::string> sounds(host_.sounds.begin() + static_cast<long>(soundsPrinted_),
                                  host_.sounds.end());
  soundsPrinted_ = host_.sounds.size();
  out << "sounds=" << Joined(sounds) << '\n';

  std::vector<std::string> cells;
  const Preview& p = host_.preview;
  // Each of the 15 preview cells with a nonzero picture is printed as index:picture.
  for (int i = 0; i < 15; ++i)
    if (p.Pictures[i] != 0)
      cells.push_back(std::to_string(i) + ':' + std::to_string(p.Pictures[i]));
  out << "preview=" << Joined(cells) << " shift=" << p.ShiftX << ',' << p.ShiftY << '\n';

  // One line per row, row 1 first, with columns 1 to kColumns as cell characters.
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) out << CellChar(r.Cell(col, row));
    out << '\n';
  }
}

std::string ScriptRunner::WriteRecordingIfEnded() {
  const Recording& rec = game_.CurrentRecording();
  // Writes at most once for each record command, and only after the recording is marked finished.
  if (recordPath_.empty() || recordWritten_ || !rec.Finished) return {};
  recordWritten_ = true;
  // Any piece, row or total set by hand earlier in the script makes the recording unusable as a
  // replay, so it is refused.
  if (setByHand_)
    return "record: the script set pieces, rows or totals by hand, so its game cannot be "
           "replayed";
  // Written whole to a new file that then takes the name, or not at all.
  const std::string part = recordPath_ + ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file << EncodeReplay(rec);
    // The flush makes a failed write show up here, while the stream is still open; on failure the
    // .part file is removed so no partial file remains.
    file.flush();
    if (!file) {
      std::remove(part.c_str());
      return "record: cannot write " + recordPath_;
    }
  }
  if (std::rename(part.c_str(), recordPath_.c_str()) != 0) {
    std::remove(part.c_str());
    return "record: cannot write " + recordPath_;
  }
  return {};
}

int ScriptRunner::Run(std::istream& script, std::ostream& out, std::ostream& errors) {
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    // Drops a trailing carriage return, so scripts with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string error = Execute(line, out);
    // The recording is checked only after a line that succeeded.
    if (error.empty()) error = WriteRecordingIfEnded();
    if (!error.empty()) {
      // Output is flushed first, so any state already printed comes before the error message.
      out.flush();
      errors << "ostakpro-sim: line " << number << ": " << error << '\n';
      return 2;
    }
  }
  return 0;
}

}  // namespace ostak
