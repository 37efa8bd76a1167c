/*
 * Owns one game: the well and its counters, the settings, a scheduler and one engine per game
 * type, and it draws through the host. The window's calls mostly post commands or operations to
 * the scheduler instead of acting at once. Operations carry the game number current when they were
 * posted, so those left over from an earlier game are refused. Drawing compares the cells with
 * prev_, the copy kept at the last Snapshot, so the cells change between a Snapshot and a redraw.
 * Recording stores inputs and setting changes with times from the game's start, and ApplyStep
 * replays them by posting the same inputs again.
 */
#include "core/Game.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ostak {

std::string GameTypeTitle(int type) {
  return std::string(kProductName) + " - " + GameTypeName(type);
}

Game::Game(Host& host, const Clock& clock, EngineFactory factory) : host_(host), scheduler_(clock) {
  // One engine is made for each game type 1..kGameTypes and indexed by that number.
  for (int type = 1; type <= kGameTypes; ++type) engines_[type] = factory(type);
}

Game::~Game() { scheduler_.AbandonAll(); }

Engine& Game::EngineFor(int gameType) { return *engines_[GameTypeOf(gameType).id]; }

Engine& Game::CurrentEngine() { return EngineFor(settings_.GameType); }

// ---------------------------------------------------------------- rendering

void Game::RedrawChangedCells() {
  // Only cells that differ from prev_ are drawn, so a change made before the last Snapshot is
  // never drawn here.
  for (int col = 1; col <= kColumns; ++col)
    for (int row = 1; row <= kRows; ++row)
      if (state_.Cell(col, row) != prev_.Cell(col, row))
        host_.DrawCell(col, row, state_.Cell(col, row));
  host_.PresentWell();
}

void Game::RedrawAllCells() {
  // Every cell is drawn whatever prev_ holds.
  for (int col = 1; col <= kColumns; ++col)
    for (int row = 1; row <= kRows; ++row) host_.DrawCell(col, row, state_.Cell(col, row));
  host_.PresentWell();
}

void Game::RefreshBlockPictures() {
  for (int col = 1; col <= kColumns; ++col)
    for (int row = 1; row <= kRows; ++row) host_.DrawCell(col, row, state_.Cell(col, row));
  if (pieceTableType_ == settings_.GameType) {
    // The preview is first shown with its shift moved into place, when needed, then redrawn
    // keeping that shift, so both paths end with the same preview.
    if (g_.ShownPreviewPiece != state_.NextPiece) CurrentEngine().ShowNextPiece(*this);
    ShowPreviewLayout(CurrentEngine().PreviewOf(state_.NextPiece), false);
  } else {
    // The last game was of another type: its next piece means nothing here.
    ShowPreviewLayout(nullptr, false);
  }
  RedrawChangedCells();
  // prev_ is made to match what is on screen now.
  Snapshot();
}

void Game::ShowPreviewLayout(const PreviewLayout* layout, bool moveCells) {
  preview_.Pictures.fill(0);
  // With moveCells false the preview keeps its last shift and only the pictures change.
  if (moveCells) {
    preview_.ShiftX = layout ? layout->shiftX : 0;
    preview_.ShiftY = layout ? layout->shiftY : 0;
  }
  if (layout)
    for (auto [cell, picture] : layout->cells)
      if (cell >= 0 && cell < 15) preview_.Pictures[cell] = picture;
  host_.ShowPreview(preview_);
}

void Game::ClearPreview() {
  ShowPreviewLayout(nullptr, true);
  g_.ShownPreviewPiece = 0;
}

void Game::ShowEmptyStart() {
  // The snapshot is taken before clearing so that the redraw erases every drawn block; the second
  // one makes prev_ match the now empty well.
  Snapshot();
  state_.Cells.fill(0);
  state_.Lines = state_.Piece = state_.NextPiece = 0;
  state_.Turn = state_.PieceX = state_.PieceY = 0;
  RedrawChangedCells();
  Snapshot();
  HideHints();
  ClearPreview();
  host_.SetLabel(Label::Lines, 0);
  host_.SetLabel(Label::Level, settings_.StartLevel);
}

void Game::ShowLandingHint() {
  hints_.fill(false);
  if (const Shape* shape = PieceShape(state_.Piece, state_.Turn))
    for (const Block& b : *shape) {
      const int col = state_.PieceX + b.dx;
      // Columns outside the well are dropped, so a hint never marks a missing bar.
      if (col >= 1 && col <= kColumns) hints_[col - 1] = true;
    }
  host_.SetHintBars(hints_);
}

void Game::HideHints() {
  hints_.fill(false);
  host_.SetHintBars(hints_);
}

void Game::ShowTotals() {
  host_.SetLabel(Label::Score, state_.Score);
  host_.SetLabel(Label::Level, state_.Level);
  host_.SetLabel(Label::Lines, state_.Lines);
}

// ---------------------------------------------------------------- pieces

const Shape* Game::PieceShape(int piece, int turn) const {
  // CurrentEngine is not const, while ShapeOf itself only reads.
  return const_cast<Game*>(this)->CurrentEngine().ShapeOf(piece, turn, settings_.LeftTurning());
}

Game::MoveResult Game::TryMove(int x, int y, int turn) {
  // Turn 0, which means no piece, gives no shape, so the move returns NoShape and nothing changes.
  const Shape* from = PieceShape(state_.Piece, state_.Turn);
  const Shape* to = PieceShape(state_.Piece, turn);
  if (!from || !to) return MoveResult::NoShape;
  const int oldX = state_.PieceX, oldY = state_.PieceY;
  // The piece's own cells do not block it. When moving down one row, the cells it covered both
  // before and after count as free.
  auto coveredBefore = [&](int col, int row) {
    for (const Block& b : *from)
      if (oldX + b.dx == col && oldY + b.dy == row) return true;
    return false;
  };
  // The edge comes first: no cell outside the well is ever read.
  for (const Block& b : *to)
    if (!GameRecord::InWell(x + b.dx, y + b.dy)) return MoveResult::Refused;
  for (const Block& b : *to)
    if (!coveredBefore(x + b.dx, y + b.dy) && state_.Cell(x + b.dx, y + b.dy) != 0)
      return MoveResult::Refused;
  auto coveredAfter = [&](int col, int row) {
    for (const Block& b : *to)
      if (x + b.dx == col && y + b.dy == row) return true;
    return false;
  };
  // The old cells are erased only where the new shape does not cover them, and the new cells are
  // then written with their pictures.
  for (const Block& b : *from)
    if (!coveredAfter(oldX + b.dx, oldY + b.dy)) state_.Cell(oldX + b.dx, oldY + b.dy) = 0;
  for (const Block& b : *to) state_.Cell(x + b.dx, y + b.dy) = b.picture;
  state_.PieceX = static_cast<int16_t>(x);
  state_.PieceY = static_cast<int16_t>(y);
  state_.Turn = static_cast<int16_t>(turn);
  return MoveResult::Moved;
}

int Game::TakeForcedPiece(int drawn) {
  // Forced ids are used once each, in the order queued. The caller has already made its draw, so
  // the random sequence stays the same either way.
  if (forcedPieces_.empty()) return drawn;
  const int forced = forcedPieces_.front();
  forcedPieces_.pop_front();
  return forced;
}

int Game::TakeForcedRoll(int drawn) {
  if (forcedRolls_.empty()) return drawn;
  const int forced = forcedRolls_.front();
  forcedRolls_.pop_front();
  return forced;
}

void Game::SeedFromClock() {
  // A replayed game takes the recorded seed, then a forced seed is used if one is set, and
  // otherwise the clock time.
  if (replayStart_)
    gameSeed_ = replayStart_->Seed;
  else
    gameSeed_ = forcedSeed_ ? *forcedSeed_ : static_cast<uint64_t>(scheduler_.NowUs());
  random_.Seed(gameSeed_);
}

// ---------------------------------------------------------------- recording

void Game::Record(RecordedStep::Kind kind, uint8_t what, int64_t value) {
  // Nothing is recorded outside a running game or after FinishRecording.
  if (!state_.IsRunning() || recording_.Finished) return;
  // An input counts from when it was posted (or from the start of a game
  // that started after it); a setting from now.
  const int64_t posted =
      kind == RecordedStep::Kind::Setting ? scheduler_.NowUs() : scheduler_.InputPostedAtUs();
  // An input posted 200 µs before the game started is stored at time 0.
  const int64_t at = std::max<int64_t>(posted, gameStartUs_);
  // Steps stand in the order they were posted: an input held back during a
  // blocking pause acts after a setting changed meanwhile, yet the replay must
  // post it first, to be held back the same way.
  const RecordedStep step{at - gameStartUs_, kind, what, value};
  auto& steps = recording_.Steps;
  auto place = steps.end();
  while (place != steps.begin() && std::prev(place)->AtUs > step.AtUs) --place;
  steps.insert(place, step);
}

void Game::FinishRecording() {
  recording_.Result = {state_.Score, state_.Lines, state_.Level, g_.PiecesDealt};
  recording_.LengthUs = scheduler_.NowUs() - gameStartUs_;
  recording_.Finished = true;
}

void Game::StartRecordedGame(const ReplayStart& start) {
  // Posted as a command so that it runs in order with the inputs around it.
  scheduler_.Post(Scheduler::Input::Command([this, start] {
    settings_.GameType = static_cast<int16_t>(GameTypeOf(start.GameType).id);
    settings_.StartLevel = start.StartLevel;
    settings_.FillLines = start.FillLines;
    settings_.DisLines = start.DisLines;
    settings_.Sounds = start.Sounds;
    settings_.Turn = start.Turn;
    settings_.GamePadMode = start.GamePadMode;
    // replayStart_ is set only while StartNewGame runs, so SeedFromClock takes the recorded seed
    // and later games do not.
    replayStart_ = start;
    g_.GameOver = true;  // a game that runs is abandoned
    StartNewGame();
    replayStart_.reset();
  }));
}

void Game::ApplyStep(const RecordedStep& step) {
  using Kind = RecordedStep::Kind;
  switch (step.StepKind) {
    case Kind::Key: {
      const auto action = static_cast<Action>(step.What);
      scheduler_.Post(Scheduler::Input::Operation(
          [this, action, n = gameNumber_] { return KeyOperation(action, n, 0); }));
      break;
    }
    case Kind::Pad: {
      PadActions actions;
      actions.left = (step.What & kPadLeft) != 0;
      actions.right = (step.What & kPadRight) != 0;
      actions.down = (step.What & kPadDown) != 0;
      actions.rotate = (step.What & kPadTurn) != 0;
      actions.drop = (step.What & kPadDrop) != 0;
      scheduler_.Post(Scheduler::Input::Operation(
          [this, actions, n = gameNumber_] { return PadOperation(actions, n, 1); }));
      break;
    }
    case Kind::Setting:
      switch (static_cast<LiveSetting>(step.What)) {
        case LiveSetting::Sounds: SetSounds(step.Value != 0); break;
        case LiveSetting::DisLines: SetDisLines(step.Value != 0); break;
        case LiveSetting::Turn: SetTurning(static_cast<Turning>(step.Value)); break;
        case LiveSetting::GamePadMode: SetGamePadMode(static_cast<int>(step.Value)); break;
      }
      break;
    case Kind::Pause:
    case Kind::Resume: {
      const bool pause = step.StepKind == Kind::Pause;
      // A replayed resume carries the stood-still time that was recorded, so the pause credit
      // matches the recording. A step that would not change the pause state does nothing.
      scheduler_.Post(Scheduler::Input::Command([this, pause, still = step.Value] {
        if (state_.IsRunning() && g_.Paused != pause)
          TogglePause(pause ? std::nullopt : std::optional<int64_t>(still));
      }));
      break;
    }
  }
}

void Game::SetSounds(bool on) {
  scheduler_.Pump();  // what was due before the change runs under the old value
  // Only real changes are recorded, and the setting is recorded before it takes effect.
  if (settings_.Sounds != on) Record(RecordedStep::Kind::Setting, uint8_t(LiveSetting::Sounds), on);
  settings_.Sounds = on;
}

void Game::SetDisLines(bool on) {
  scheduler_.Pump();
  if (settings_.DisLines != on)
    Record(RecordedStep::Kind::Setting, uint8_t(LiveSetting::DisLines), on);
  settings_.DisLines = on;
}

void Game::SetGamePadMode(int mode) {
  scheduler_.Pump();
  if (settings_.GamePadMode != mode)
    Record(RecordedStep::Kind::Setting, uint8_t(LiveSetting::GamePadMode), mode);
  settings_.GamePadMode = static_cast<int16_t>(mode);
}

void Game::SetTurning(Turning turning) {
  scheduler_.Pump();
  if (settings_.Turn != turning)
    Record(RecordedStep::Kind::Setting, uint8_t(LiveSetting::Turn), int64_t(turning));
  settings_.Turn = turning;
}

void Game::QueueStartRow(int row, const std::array<int32_t, kColumns>& cells) {
  // Queued rows are written at the next StartNewGame after any random fill, then dropped.
  startRows_.emplace_back(row, cells);
}

void Game::WriteRow(int row, const std::array<int32_t, kColumns>& cells) {
  for (int col = 1; col <= kColumns; ++col) state_.Cell(col, row) = cells[col - 1];
}

// ---------------------------------------------------------------- sounds and waits

void Game::PlaySound(const std::string& file) {
  if (settings_.Sounds) host_.PlaySound(file);
}

Task Game::PlaySoundWait(const std::string& file) {
  if (!settings_.Sounds) co_return;
  host_.PlaySound(file);
  // The hold happens only when sounds are on, so turning sounds off also removes the wait.
  co_await scheduler_.Pause(kLevelSoundHoldUs);
}

Task Game::BlockingPause(int milliseconds) {
  // Milliseconds become microseconds: 200 ms is a 200000 µs pause.
  co_await scheduler_.Pause(int64_t{milliseconds} * 1000);
}

Task Game::YieldToEvents() { co_await scheduler_.YieldToEvents(); }

Task Game::WaitFallDelay(double seconds) {
  if (g_.DropMode) co_return;
  const int64_t start = scheduler_.NowUs();
  const int64_t length = std::llround(seconds * 1e6);
  // Pause credit gained during this wait moves the deadline earlier. With 500000 µs to wait and
  // 100000 µs of credit, the wait ends 400000 µs after it started.
  const int64_t creditAtStart = pauseCreditUs_;
  bool minimised = minimised_;
  for (;;) {
    const int64_t credit = pauseCreditUs_ - creditAtStart;
    const int64_t now = scheduler_.NowUs() + credit;
    if (!(g_.Paused || now - start < length)) break;
    if (g_.GameOver || g_.DropMode) co_return;
    // While paused, the well is shown again when the window is minimised or restored.
    if (g_.Paused && minimised_ != minimised) {
      host_.PresentWell();
      minimised = minimised_;
    }
    // No spinning: wake at the deadline or after any handled event, the only
    // moments when the conditions above can change.
    co_await scheduler_.YieldUntil(g_.Paused ? kNever : start + length - credit);
    if (Aborted()) co_return;
  }
}

// ---------------------------------------------------------------- line clearing

Task Game::ClearFullLines() {
  Snapshot();
  int count = 0;
  std::array<int, 4> clearedRows{};
  std::array<bool, kRows + 1> fullRow{};
  // Rows are scanned from the bottom up. Full rows are emptied at once, but they are not drawn
  // until later, and at most the first four are kept for the flash.
  for (int row = kRows; row >= 1; --row) {
    bool full = true;
    for (int col = 1; col <= kColumns && full; ++col) full = state_.Cell(col, row) != 0;
    if (!full) continue;
    fullRow[row] = true;
    for (int& slot : clearedRows)
      if (slot == 0) {
        slot = row;
        break;
      }
    ++count;
    for (int col = 1; col <= kColumns; ++col) state_.Cell(col, row) = 0;
  }

  if (settings_.DisLines && clearedRows[0] != 0) {
    // Unused slots repeat the first cleared row, so rows 18 and 17 become {18, 17, 18, 18} and the
    // flash touches only real rows.
    for (int s = 1; s < 4; ++s)
      if (clearedRows[s] == 0) clearedRows[s] = clearedRows[0];
    auto paint = [&](int value) {
      for (int s = 3; s >= 0; --s)
        for (int col = 1; col <= kColumns; ++col) state_.Cell(col, clearedRows[s]) = value;
      RedrawChangedCells();
    };
    // Draws the cleared rows as empty before the flash paints them.
    RedrawChangedCells();
    co_await BlockingPause(200);
    for (int value : kFlashSequence) {
      paint(value);
      co_await BlockingPause(200);
    }
    paint(0);
    co_await BlockingPause(100);
  }

  RedrawChangedCells();
  co_await WaitFallDelay(0.1);
  static constexpr const char* kRowSounds[] = {"One.wav", "Two.wav", "Three.wav", "Four.wav"};
  // One sound for each number of lines from one to four.
  if (settings_.Sounds && count >= 1 && count <= 4) PlaySound(kRowSounds[count - 1]);

  // Each removed row lets everything above it come down one row.
  for (int q = kRows; q >= 2;) {
    if (!fullRow[q]) {
      --q;
      continue;
    }
    Snapshot();
    // Everything above q moves down one row, and fullRow moves with it. q is not lowered, so when
    // rows 19 and 18 are full, row 19 is checked again and shifted a second time.
    for (int i = q; i >= 2; --i) {
      for (int col = 1; col <= kColumns; ++col) state_.Cell(col, i) = state_.Cell(col, i - 1);
      fullRow[i] = fullRow[i - 1];
    }
    for (int col = 1; col <= kColumns; ++col) state_.Cell(col, 1) = 0;
    fullRow[1] = false;
    co_await WaitFallDelay(0.1);
    RedrawChangedCells();
  }
  RedrawChangedCells();

  // A level is gained when the line total passes a multiple of ten: 8 lines plus 3 cleared crosses
  // 10.
  if ((state_.Lines + count) / 10 > state_.Lines / 10) {
    if (state_.Level < 9 && settings_.Sounds) co_await PlaySoundWait("Level.wav");
    co_await YieldToEvents();
    if (state_.Level < 9) ++state_.Level;
    // The level stops at 9. The delay shrinks only when the new level is 8 or lower.
    if (state_.Level <= 8) g_.FallDelay -= 0.0472;
  }
  state_.Lines = static_cast<int16_t>(state_.Lines + count);
  static constexpr int kBasePoints[] = {50, 150, 500, 1000};
  if (count >= 1 && count <= 4)
    state_.Score += int64_t{kBasePoints[count - 1]} * (state_.Level + 1);
  // A score above 1000000 goes back to 0.
  if (state_.Score > 1000000) state_.Score = 0;
}

// ---------------------------------------------------------------- starting a game

void Game::StartNewGame() {
  // The game number goes up first, so operations posted for the previous game are refused.
  ++gameNumber_;
  // Seeding comes before the recording's start is written, so that start holds this game's seed.
  SeedFromClock();
  gameStartUs_ = scheduler_.NowUs();
  recording_ = {};
  recording_.Start = {
      settings_.GameType, settings_.StartLevel, settings_.FillLines,   settings_.DisLines,
      settings_.Sounds,   settings_.Turn,       settings_.GamePadMode, gameSeed_};
  g_.PiecesDealt = 0;
  // The snapshot is taken before the well is cleared so that the redraw erases the old game's
  // blocks.
  Snapshot();
  state_.Cells.fill(0);
  state_.Lines = state_.Piece = state_.NextPiece = 0;
  state_.Turn = state_.PieceX = state_.PieceY = 0;
  state_.Score = 0;
  state_.Level = settings_.StartLevel;
  state_.Running = kTrue;
  pieceTableType_ = settings_.GameType;
  // The last game's next piece may be of another type: its picture must not
  // stay up because the new game happens to draw the same number.
  ClearPreview();
  g_.DropMode = false;
  g_.Paused = false;
  scheduler_.SetGamePaused(false);
  host_.SetLabel(Label::Score, 0);
  host_.SetLabel(Label::Lines, 0);
  host_.SetLabel(Label::Level, settings_.StartLevel);
  // At start level 9 the delay is 0.5 − 0.4248 = 0.0752 s.
  g_.FallDelay = 0.5 - 0.0472 * settings_.StartLevel;
  g_.DropStartRow = 0;
  if (settings_.FillLines) {
    for (int col = 1; col <= kColumns; ++col)
      for (int row = 1; row <= kRows; ++row) {
        if (row < 10) continue;
        // Each cell of rows 10 and below is filled with chance (StartLevel + 1)/30, three in
        // thirty at level 2. The game's random draws are used, so a replay with the same seed
        // fills the same cells.
        if (Uniform(0, 29) <= settings_.StartLevel) {
          state_.Cell(col, row) = Uniform(1, 7);
          RedrawChangedCells();
          Snapshot();
        }
      }
  }
  for (const auto& [row, cells] : startRows_) WriteRow(row, cells);
  startRows_.clear();
  RedrawChangedCells();
  Snapshot();
  host_.Happened(GameEvent::Started);
  // The loop of the current type's engine becomes the scheduler's root task.
  scheduler_.StartRoot(CurrentEngine().RunGame(*this));
}

// ---------------------------------------------------------------- commands

void Game::ApplySettings(const GameSettings& settings) {
  // The setters run first so that changes are recorded; the whole struct, bindings included, is
  // then copied.
  SetSounds(settings.Sounds);
  SetDisLines(settings.DisLines);
  SetTurning(settings.Turn);
  SetGamePadMode(settings.GamePadMode);
  settings_ = settings;
}

void Game::StartButtonAction() {
  if (state_.IsRunning())
    TogglePause();
  else
    StartNewGame();
}

void Game::TogglePause(std::optional<int64_t> replayedStillUs) {
  g_.Paused = !g_.Paused;
  scheduler_.SetGamePaused(g_.Paused);
  if (g_.Paused) {
    // The stood-still time at pausing is kept so that resuming can add only what passed during
    // this pause.
    stillAtPauseUs_ = scheduler_.StoodStillUs();
    Record(RecordedStep::Kind::Pause, 0);
  } else {
    // A replay passes the recorded amount, so the credit added matches the recording.
    const int64_t still = replayedStillUs.value_or(scheduler_.StoodStillUs() - stillAtPauseUs_);
    pauseCreditUs_ += still;
    Record(RecordedStep::Kind::Resume, 0, still);
  }
  host_.Happened(g_.Paused ? GameEvent::Paused : GameEvent::Resumed);
}

void Game::ClickStart() {
  scheduler_.Post(Scheduler::Input::Command([this] { StartButtonAction(); }));
}

void Game::ClickPause() {
  scheduler_.Post(Scheduler::Input::Command([this] { TogglePause(); }));
}

void Game::NewGameCommand() {
  scheduler_.Post(Scheduler::Input::Command([this] {
    if (state_.IsRunning()) {
      // If the host does not confirm, the running game carries on unchanged.
      if (!host_.ConfirmNewGame()) return;
      g_.GameOver = true;  // the running game is abandoned
    }
    StartNewGame();
  }));
}

void Game::SelectGameType(int type) {
  scheduler_.Post(Scheduler::Input::Command([this, type] {
    const bool wasRunning = state_.IsRunning();
    if (wasRunning) {
      if (!host_.ConfirmNewGame()) return;
      g_.GameOver = true;
    }
    settings_.GameType = static_cast<int16_t>(GameTypeOf(type).id);
    host_.Happened(GameEvent::TypeChanged);
    host_.SetLabel(Label::Score, 0);
    // With no game running, the well is emptied, since its blocks and preview belong to the old
    // type.
    if (!wasRunning) {
      // The ended game's blocks and next piece belong to the old type.
      ShowEmptyStart();
      return;
    }
    StartNewGame();
  }));
}

void Game::SelectStartLevel(int level) {
  // An out-of-range level is ignored. The value is not posted, and it applies from the next start.
  if (level >= 0 && level <= 9) settings_.StartLevel = static_cast<int16_t>(level);
}

void Game::ToggleHint() {
  scheduler_.Post(Scheduler::Input::Command([this] {
    settings_.Hint = !settings_.Hint;
    if (!settings_.Hint)
      HideHints();
    else if (state_.IsRunning())
      ShowLandingHint();
  }));
}

void Game::FocusLost() {
  scheduler_.Post(Scheduler::Input::Command([this] {
    // Pauses only a running, unpaused game in a window that is not minimised.
    if (!minimised_ && state_.IsRunning() && !g_.Paused) TogglePause();
  }));
}

void Game::WindowStateChanged(bool minimised) {
  // At once, as the window's own state changes: a pause loop that wakes
  // before the command runs already sees it.
  minimised_ = minimised;
  scheduler_.Post(Scheduler::Input::Command([this, minimised] {
    if (minimised) {
      if (state_.IsRunning() && !g_.Paused) {
        // Marks this pause as the minimise's own, so that restoring the window resumes only a
        // pause it made.
        g_.MinimisePaused = 1;
        TogglePause();
      }
    } else if (g_.MinimisePaused == 1) {
      g_.MinimisePaused = 0;
      // The game is running and paused here, so StartButtonAction toggles the pause off.
      StartButtonAction();
    }
  }));
}

void Game::KeyDown(int virtualKey) {
  // The binding in force when the key goes down, as the player pressed it.
  const auto action = settings_.Bindings.ActionOfKey(virtualKey);
  if (!action) return;
  scheduler_.Post(Scheduler::Input::Operation(
      [this, a = *action, n = gameNumber_] { return KeyOperation(a, n, 0); }));
}

void Game::RecordDropStart() {
  if (g_.DropStartRow == 0) g_.DropStartRow = state_.PieceY;
}

bool Game::InputRefused(int mode) const {
  // Input is refused in the wrong input mode, while paused, between pieces or outside a running
  // game.
  return settings_.GamePadMode != mode || g_.Paused || g_.NeedNewPiece || !state_.IsRunning();
}

Task Game::KeyOperation(Action action, int gameNumber, int mode) {
  // An operation posted for an earlier game does nothing.
  if (InputRefused(mode) || gameNumber != gameNumber_) co_return;
  // Pause is not recorded as a key, because TogglePause records Pause and Resume itself.
  if (action != Action::Pause) Record(RecordedStep::Kind::Key, static_cast<uint8_t>(action));
  Engine& engine = CurrentEngine();
  switch (action) {
    case Action::Turn:
      if (engine.Rotates()) engine.RotatePiece(*this);
      break;
    case Action::MoveLeft:
      // A piece that has split into columns cannot move sideways.
      if (!g_.PieceSplit) engine.MoveLeft(*this);
      break;
    case Action::MoveRight:
      if (!g_.PieceSplit) engine.MoveRight(*this);
      break;
    case Action::MoveDown:
      co_await engine.FallStep(*this);
      // Only the first row is kept, since RecordDropStart writes only while DropStartRow is 0.
      RecordDropStart();
      break;
    case Action::Drop:
      // On the drip block, Space triggers it instead of dropping.
      if (engine.DripPiece() != 0 && state_.Piece == engine.DripPiece()) {
        co_await TriggerMagicPiece();
      } else {
        g_.DropMode = true;
        RecordDropStart();
      }
      break;
    case Action::Pause: TogglePause(); break;
  }
}

void Game::Close() {
  // GameOver ends the loop's while condition, and the scheduler's tasks are abandoned at once.
  g_.AbortGame = 1;
  g_.GameOver = true;
  scheduler_.AbandonAll();
}

void Game::StartupProbe() {
  // Places piece 5 at column 5, row 4, for the probe operation.
  state_.Piece = 5;
  state_.PieceX = 5;
  state_.PieceY = 4;
  scheduler_.Post(Scheduler::Input::Operation([this] { return ProbeOperation(); }));
}

Task Game::ProbeOperation() {
  // Runs the type-1 engine whatever game type is selected.
  Engine& classic = EngineFor(1);
  co_await classic.FallStep(*this);
  classic.MoveLeft(*this);
  classic.MoveRight(*this);
  classic.RotatePiece(*this);
}

}  // namespace ostak
