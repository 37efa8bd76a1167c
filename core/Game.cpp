#include "Game.h"

#include "LangLines.h"
#include <cmath>

namespace ostak {

namespace {
constexpr const char* kTypeNames[kGameTypes + 1] = {
    "",          "Classic Quadrel", "Advanced Quadrel", "Real Quintel",
    "Advanced Real Quintel", "Quintel", "Advanced Quintel", "Kids Quadrel",
    "Magic Quadrel", "Magic Quintel", "Magic Real Quintel"};

}  // namespace

const char* GameTypeName(int type) {
  return (type >= 1 && type <= kGameTypes) ? kTypeNames[type] : kTypeNames[1];
}

std::string GameTypeTitle(int type) {
  return std::string(kProductName) + " - " + GameTypeName(type);
}

Game::Game(Host& host, const Clock& clock, EngineFactory factory)
    : host_(host), scheduler_(clock) {
  for (int type = 1; type <= kGameTypes; ++type) engines_[type] = factory(type);
}

Game::~Game() { scheduler_.AbandonAll(); }

Engine& Game::EngineFor(int gameType) {
  if (gameType < 1 || gameType > kGameTypes) gameType = 1;
  return *engines_[gameType];
}

Engine& Game::CurrentEngine() { return EngineFor(g.GameType); }

// ---------------------------------------------------------------- rendering

void Game::RedrawChangedCells() {
  for (int col = 1; col <= kColumns; ++col)
    for (int row = 1; row <= kRows; ++row)
      if (GameState.Cell(col, row) != PrevState.Cell(col, row))
        host_.DrawCell(col, row, GameState.Cell(col, row));
  host_.PresentWell();
}

void Game::RedrawAllCells() {
  for (int col = 1; col <= kColumns; ++col)
    for (int row = 1; row <= kRows; ++row) host_.DrawCell(col, row, GameState.Cell(col, row));
  host_.PresentWell();
}

void Game::RefreshBlockPictures() {
  for (int col = 1; col <= kColumns; ++col)
    for (int row = 1; row <= kRows; ++row) host_.DrawCell(col, row, GameState.Cell(col, row));
  if (pieceTableType_ == g.GameType) {
    if (g.ShownPreviewPiece != GameState.NextPiece) CurrentEngine().ShowNextPiece(*this);
    ShowPreviewLayout(CurrentEngine().PreviewOf(GameState.NextPiece), false);
  } else {
    // The last game was of another type: its next piece means nothing here.
    ShowPreviewLayout(nullptr, false);
  }
  RedrawChangedCells();
  Snapshot();
}

void Game::ShowPreviewLayout(const PreviewLayout* layout, bool moveCells) {
  preview_.Pictures.fill(0);
  if (moveCells) {
    preview_.ShiftX = layout ? layout->shiftX : 0;
    preview_.ShiftY = layout ? layout->shiftY : 0;
  }
  if (layout)
    for (auto [cell, picture] : layout->cells)
      if (cell >= 0 && cell < 15) preview_.Pictures[cell] = picture;
  host_.ShowPreview(preview_);
}

void Game::ShowLandingHint() {
  hints_.fill(false);
  if (const Shape* shape = PieceShape(GameState.Piece, GameState.Turn))
    for (const Block& b : *shape) {
      const int col = GameState.PieceX + b.dx;
      if (col >= 1 && col <= kColumns) hints_[col - 1] = true;
    }
  host_.SetHintBars(hints_);
}

void Game::HideHints() {
  hints_.fill(false);
  host_.SetHintBars(hints_);
}

void Game::ShowTotals() {
  host_.SetLabel(Label::Score, GameState.Score);
  host_.SetLabel(Label::Level, GameState.Level);
  host_.SetLabel(Label::Lines, GameState.Lines);
}

// ---------------------------------------------------------------- pieces

const Shape* Game::PieceShape(int piece, int turn) const {
  return const_cast<Game*>(this)->CurrentEngine().ShapeOf(piece, turn, settings.LeftTurning());
}

Game::MoveResult Game::TryMove(int x, int y, int turn) {
  const Shape* from = PieceShape(GameState.Piece, GameState.Turn);
  const Shape* to = PieceShape(GameState.Piece, turn);
  if (!from || !to) return MoveResult::NoShape;
  const int oldX = GameState.PieceX, oldY = GameState.PieceY;
  auto coveredBefore = [&](int col, int row) {
    for (const Block& b : *from)
      if (oldX + b.dx == col && oldY + b.dy == row) return true;
    return false;
  };
  // The edge comes first: no cell outside the well is ever read.
  for (const Block& b : *to)
    if (!GameRecord::InWell(x + b.dx, y + b.dy)) return MoveResult::Refused;
  for (const Block& b : *to)
    if (!coveredBefore(x + b.dx, y + b.dy) && GameState.Cell(x + b.dx, y + b.dy) != 0)
      return MoveResult::Refused;
  auto coveredAfter = [&](int col, int row) {
    for (const Block& b : *to)
      if (x + b.dx == col && y + b.dy == row) return true;
    return false;
  };
  for (const Block& b : *from)
    if (!coveredAfter(oldX + b.dx, oldY + b.dy)) GameState.Cell(oldX + b.dx, oldY + b.dy) = 0;
  for (const Block& b : *to) GameState.Cell(x + b.dx, y + b.dy) = b.picture;
  GameState.PieceX = static_cast<int16_t>(x);
  GameState.PieceY = static_cast<int16_t>(y);
  GameState.Turn = static_cast<int16_t>(turn);
  return MoveResult::Moved;
}

int Game::TakeForcedPiece(int drawn) {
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
  random_.Seed(forcedSeed_ ? *forcedSeed_ : static_cast<uint64_t>(scheduler_.NowUs()));
}

void Game::QueueStartRow(int row, const std::array<int32_t, kColumns>& cells) {
  startRows_.emplace_back(row, cells);
}

void Game::WriteRow(int row, const std::array<int32_t, kColumns>& cells) {
  for (int col = 1; col <= kColumns; ++col) GameState.Cell(col, row) = cells[col - 1];
}

// ---------------------------------------------------------------- sounds and waits

void Game::PlaySound(const std::string& file) {
  if (settings.Sounds()) host_.PlaySound(file);
}

Task Game::PlaySoundWait(const std::string& file) {
  if (!settings.Sounds()) co_return;
  const int64_t us = host_.PlaySoundWait(file);
  if (us > 0) co_await scheduler_.Pause(us);
}

Task Game::BlockingPause(int milliseconds) {
  co_await scheduler_.Pause(int64_t{milliseconds} * 1000);
}

Task Game::YieldToEvents() { co_await scheduler_.YieldToEvents(); }

Task Game::WaitFallDelay(double seconds) {
  if (g.DropMode) co_return;
  const int64_t start = scheduler_.NowUs();
  const int64_t length = std::llround(seconds * 1e6);
  bool minimised = host_.WindowMinimised();
  for (;;) {
    const int64_t now = scheduler_.NowUs();
    if (!(g.Paused || now - start < length)) break;
    if (g.GameOver || g.DropMode) co_return;
    if (g.Paused) {
      const std::string pauseTitle = host_.LangText(LangLine::PausedTitle);
      if (host_.WindowTitle() != pauseTitle) host_.SetWindowTitle(pauseTitle);
      if (host_.WindowMinimised() != minimised) {
        host_.PresentWell();
        minimised = host_.WindowMinimised();
      }
    }
    // The spin of the original becomes a wait that wakes at the deadline or
    // after any handled event, which is when its conditions can change.
    co_await scheduler_.YieldUntil(g.Paused ? kNever : start + length);
    if (Aborted()) co_return;
  }
  if (host_.WindowTitle() == host_.LangText(LangLine::PausedTitle))
    host_.SetWindowTitle(GameTypeTitle(g.GameType));
}

// ---------------------------------------------------------------- line clearing

Task Game::ClearFullLines() {
  Snapshot();
  int count = 0;
  std::array<int, 4> clearedRows{};
  std::array<bool, kRows + 1> fullRow{};
  for (int row = kRows; row >= 1; --row) {
    bool full = true;
    for (int col = 1; col <= kColumns && full; ++col) full = GameState.Cell(col, row) != 0;
    if (!full) continue;
    fullRow[row] = true;
    for (int& slot : clearedRows)
      if (slot == 0) {
        slot = row;
        break;
      }
    ++count;
    for (int col = 1; col <= kColumns; ++col) GameState.Cell(col, row) = 0;
  }

  if (settings.DisLines() && clearedRows[0] != 0) {
    for (int s = 1; s < 4; ++s)
      if (clearedRows[s] == 0) clearedRows[s] = clearedRows[0];
    auto paint = [&](int value) {
      for (int s = 3; s >= 0; --s)
        for (int col = 1; col <= kColumns; ++col) GameState.Cell(col, clearedRows[s]) = value;
      RedrawChangedCells();
    };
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
  if (settings.Sounds() && count >= 1 && count <= 4) PlaySound(kRowSounds[count - 1]);

  // Each removed row lets everything above it come down one row.
  for (int q = kRows; q >= 2;) {
    if (!fullRow[q]) {
      --q;
      continue;
    }
    Snapshot();
    for (int i = q; i >= 2; --i) {
      for (int col = 1; col <= kColumns; ++col) GameState.Cell(col, i) = GameState.Cell(col, i - 1);
      fullRow[i] = fullRow[i - 1];
    }
    for (int col = 1; col <= kColumns; ++col) GameState.Cell(col, 1) = 0;
    fullRow[1] = false;
    co_await WaitFallDelay(0.1);
    RedrawChangedCells();
  }
  RedrawChangedCells();

  if ((GameState.Lines + count) / 10 > GameState.Lines / 10) {
    if (GameState.Level < 9 && settings.Sounds()) co_await PlaySoundWait("Level.wav");
    co_await YieldToEvents();
    if (GameState.Level < 9) ++GameState.Level;
    if (GameState.Level <= 8) g.FallDelay -= 0.0472;
  }
  GameState.Lines = static_cast<int16_t>(GameState.Lines + count);
  static constexpr int kBasePoints[] = {50, 150, 500, 1000};
  if (count >= 1 && count <= 4) GameState.Score += int64_t{kBasePoints[count - 1]} * (GameState.Level + 1);
  if (GameState.Score > 1000000) GameState.Score = 0;
}

// ---------------------------------------------------------------- starting a game

void Game::StartNewGame() {
  host_.EnableIdleRepaint(false);
  host_.EnableMenuItem(MenuItem::RotateRight, false);
  host_.EnableMenuItem(MenuItem::RotateLeft, false);
  SeedFromClock();
  Snapshot();
  GameState.Cells.fill(0);
  GameState.Lines = GameState.Piece = GameState.NextPiece = 0;
  GameState.Turn = GameState.PieceX = GameState.PieceY = 0;
  GameState.Score = 0;
  GameState.Level = g.StartLevel;
  GameState.Running = kTrue;
  pieceTableType_ = g.GameType;
  g.DropMode = false;
  g.Paused = false;
  host_.SetLabel(Label::Score, 0);
  host_.SetLabel(Label::Lines, 0);
  host_.SetLabel(Label::Level, g.StartLevel);
  g.FallDelay = 0.5 - 0.0472 * g.StartLevel;
  g.DropStartRow = 0;
  if (settings.FillLines()) {
    for (int col = 1; col <= kColumns; ++col)
      for (int row = 1; row <= kRows; ++row) {
        if (row < 10) continue;
        if (Uniform(0, 29) <= g.StartLevel) {
          GameState.Cell(col, row) = Uniform(1, 7);
          RedrawChangedCells();
          Snapshot();
        }
      }
  }
  for (const auto& [row, cells] : startRows_) WriteRow(row, cells);
  startRows_.clear();
  RedrawChangedCells();
  Snapshot();
  scheduler_.StartRoot(CurrentEngine().RunGame(*this));
}

// ---------------------------------------------------------------- commands

void Game::StartButtonAction() {
  host_.ShowPausePicture(false);
  host_.ShowGameOverPicture(false);
  host_.ShowStartButton(CurrentPair(), false);
  host_.FocusWell();
  if (GameState.IsRunning())
    g.Paused = !g.Paused;
  else
    StartNewGame();
}

void Game::PauseButtonAction() {
  host_.ShowPausePicture(true);
  host_.ShowStartButton(CurrentPair(), true);
  g.Paused = !g.Paused;
}

void Game::ClickStart() {
  scheduler_.Post(Scheduler::Input::Command([this] { StartButtonAction(); }));
}

void Game::ClickPause() {
  scheduler_.Post(Scheduler::Input::Command([this] { PauseButtonAction(); }));
}

void Game::NewGameCommand() {
  scheduler_.Post(Scheduler::Input::Command([this] {
    if (GameState.IsRunning()) {
      if (!host_.ConfirmNewGame()) return;
      g.GameOver = true;  // the running game is abandoned
    }
    host_.ShowPausePicture(false);
    host_.ShowGameOverPicture(false);
    host_.ShowStartButton(CurrentPair(), false);
    StartNewGame();
  }));
}

void Game::SelectGameType(int type) {
  scheduler_.Post(Scheduler::Input::Command([this, type] {
    const bool wasRunning = GameState.IsRunning();
    if (wasRunning) {
      if (!host_.ConfirmNewGame()) return;
      g.GameOver = true;
    }
    g.GameType = static_cast<int16_t>((type >= 1 && type <= kGameTypes) ? type : 1);
    host_.ShowPausePicture(false);
    host_.ShowGameOverPicture(false);
    host_.SetWindowTitle(GameTypeTitle(g.GameType));
    host_.GameTypeApplied(g.GameType);
    host_.SetLabel(Label::Score, 0);
    const bool rotates = CurrentEngine().Rotates();
    host_.EnableMenuItem(MenuItem::RotateRight, rotates);
    host_.EnableMenuItem(MenuItem::RotateLeft, rotates);
    if (!wasRunning) return;
    host_.ShowPausePicture(false);
    host_.ShowGameOverPicture(false);
    host_.ShowStartButton(CurrentPair(), false);
    StartNewGame();
  }));
}

void Game::SelectStartLevel(int level) {
  if (level >= 0 && level <= 9) g.StartLevel = static_cast<int16_t>(level);
}

void Game::ToggleHint() {
  scheduler_.Post(Scheduler::Input::Command([this] {
    if (!settings.Hint()) {
      settings.HintOn = "true";
      if (GameState.IsRunning()) ShowLandingHint();
    } else {
      settings.HintOn = "false";
      HideHints();
    }
  }));
}

void Game::WindowStateChanged(bool minimised) {
  scheduler_.Post(Scheduler::Input::Command([this, minimised] {
    if (minimised) {
      if (GameState.IsRunning() && !host_.StartButtonVisible(CurrentPair())) {
        g.MinimisePaused = 1;
        PauseButtonAction();
      }
    } else if (g.MinimisePaused == 1) {
      g.MinimisePaused = 0;
      StartButtonAction();
    }
  }));
}

void Game::KeyDown(int virtualKey) {
  scheduler_.Post(Scheduler::Input::Operation([this, virtualKey] { return KeyOperation(virtualKey); }));
}

void Game::RecordDropStart() {
  if (g.DropStartRow == 0) g.DropStartRow = GameState.PieceY;
}

bool Game::InputRefused(int mode) const {
  return g.GamePadMode != mode || g.Paused || g.NeedNewPiece || !GameState.IsRunning();
}

Task Game::KeyOperation(int virtualKey) {
  if (InputRefused(0)) co_return;
  Engine& engine = CurrentEngine();
  switch (virtualKey) {
    case vk::Up:
    case vk::Clear:
      if (engine.Rotates()) engine.RotatePiece(*this);
      break;
    case vk::Left:
      if (!g.PieceSplit) engine.MoveLeft(*this);
      break;
    case vk::Right:
      if (!g.PieceSplit) engine.MoveRight(*this);
      break;
    case vk::Down:
      co_await engine.FallStep(*this);
      RecordDropStart();
      break;
    case vk::Space:
      if (engine.DripPiece() != 0 && GameState.Piece == engine.DripPiece()) {
        co_await TriggerMagicPiece();
      } else {
        g.DropMode = true;
        RecordDropStart();
      }
      break;
    case vk::P:
      PauseButtonAction();
      break;
    default:
      break;
  }
}

void Game::Close() {
  g.AbortGame = 1;
  g.GameOver = true;
  scheduler_.AbandonAll();
}

void Game::StartupProbe() {
  GameState.Piece = 5;
  GameState.PieceX = 5;
  GameState.PieceY = 4;
  scheduler_.Post(Scheduler::Input::Operation([this] { return ProbeOperation(); }));
}

Task Game::ProbeOperation() {
  Engine& classic = EngineFor(1);
  co_await classic.FallStep(*this);
  classic.MoveLeft(*this);
  classic.MoveRight(*this);
  classic.RotatePiece(*this);
}

}  // namespace ostak
