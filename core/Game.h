#pragma once
// The game: the record, the globals and the procedures shared by all engines.
// Plain C++ with no Qt; everything outside goes through Host.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameRecord.h"
#include "core/GameTypes.h"
#include "core/Host.h"
#include "core/Random.h"
#include "core/Recording.h"
#include "core/Scheduler.h"
#include "core/Settings.h"

namespace ostak {

inline constexpr const char* kProductName = "Orvane Stakkal Pro";
// "Orvane Stakkal Pro - Classic Quadrel": the window title of a game type.
std::string GameTypeTitle(int type);

class Game {
 public:
  using EngineFactory = std::unique_ptr<Engine> (*)(int gameType);
  // factory makes the engine of each game type (MakeEngine of engines/).
  Game(Host& host, const Clock& clock, EngineFactory factory);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // --- Read-only views of the game's state. Only the game's own rules (the
  // engines) and the tests' door (GameTestAccess.h) change it directly.
  const GameRecord& State() const { return state_; }
  const GameGlobals& Globals() const { return g_; }
  const GameSettings& Settings() const { return settings_; }

  Host& host() { return host_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }
  Engine& CurrentEngine();
  Engine& EngineFor(int gameType);

  // --- Commands from the window. They go through the input path: during a
  // blocking pause they are held back and delivered at the next yield.
  void ClickStart();
  void ClickPause();
  // The New Game command; the question is asked through Host::ConfirmNewGame.
  void NewGameCommand();
  // A Game Type command; the host hears GameEvent::TypeChanged.
  void SelectGameType(int type);
  void SelectStartLevel(int level);
  void ToggleHint();

  // --- Settings the shell's menus and its settings store change; they take
  // effect at once. The stored settings as loaded, or reset to their defaults:
  void ApplySettings(const GameSettings& settings);
  // A change during a game is a step of its recording.
  void SetSounds(bool on);
  void SetDisLines(bool on);
  void SetFillLines(bool on) { settings_.FillLines = on; }
  void SetTurning(Turning turning);
  void SetGamePadMode(int mode);
  void SetBindings(const Controls& controls) { settings_.Bindings = controls; }
  // The best-score check of this game has run (or the player was asked).
  void MarkHighScoreDone() { g_.HighScoreDone = true; }
  // A key went down: the action it is bound to, if any (Settings().Bindings).
  void KeyDown(int virtualKey);
  // One tick of the game-pad timer with the pad's raw reading. The drop button
  // acts once when it goes down; a direction (an edge zone) acts when it is
  // entered and, held, again after kPadRepeatDelayMs and then every
  // kPadRepeatEveryMs; the turn button likewise, every kPadTurnEveryMs.
  // A press or a repeat that falls due while the game is held by a pause is
  // kept and acts when the pause ends; a press refused (no game, paused) is lost.
  // The drop and turn buttons are the player's choice (Settings().Bindings).
  struct PadReading {
    int64_t x = 0, y = 0;
    // Buttons 1 and 2, which every pad has, by name; 3 to 32 as bits from bit 0.
    bool button1 = false, button2 = false;
    uint32_t moreButtons = 0;
    bool Pressed(int button) const {
      if (button == 1) return button1;
      if (button == 2) return button2;
      return button >= 3 && button <= kPadButtonCount && ((moreButtons >> (button - 3)) & 1U) != 0;
    }
  };
  struct PadScale {
    int64_t xScale = 1, yScale = 1;  // the pad's largest value / the client size
    int clientWidth = 0, clientHeight = 0;
  };
  void GamePadTick(const PadReading& reading, const PadScale& scale);
  // The pad is read again after a time unread (a game starts or resumes):
  // what this reading holds counts as held before, so a button acts only when
  // pressed anew and a held direction only when its repeat falls due.
  void GamePadRest(const PadReading& reading, const PadScale& scale);
  static constexpr int kPadRepeatDelayMs = 200;
  static constexpr int kPadRepeatEveryMs = 50;
  static constexpr int kPadTurnEveryMs = 150;
  void WindowStateChanged(bool minimised);
  // Another program took the focus from the game window: a running game
  // pauses as by its Pause button and stays paused until the player resumes.
  // A minimised window is left to WindowStateChanged, which resumes on restore.
  void FocusLost();
  // The program closes: every loop returns at once, nothing more is drawn or played.
  void Close();

  // --- Recording and replaying. Every game records what decides it; the
  // recording of the game that runs or ran last:
  const Recording& CurrentRecording() const { return recording_; }
  // Starts a game with a recording's settings and seed (a replay).
  void StartRecordedGame(const ReplayStart& start);
  // Delivers a recorded step the way its live input came; the clock must
  // stand at the step's moment.
  void ApplyStep(const RecordedStep& step);
  // A replay leaves out no time of its own while paused.
  void SetReplaying(bool replaying) { scheduler_.SetReplaying(replaying); }
  // The game clock from the start of the game that runs or ran last.
  int64_t GameTimeUs() const { return scheduler_.NowUs() - gameStartUs_; }

  // --- Driving the game from the event loop.
  void Pump() { scheduler_.Pump(); }
  std::optional<int64_t> NextDueUs() const { return scheduler_.NextDueUs(); }

  // --- Rendering and preview (also used by the window when pictures change).
  void RedrawChangedCells();
  void RedrawAllCells();
  void RefreshBlockPictures();
  void ShowLandingHint();
  void HideHints();
  const Preview& CurrentPreview() const { return preview_; }
  const std::array<bool, 10>& HintBars() const { return hints_; }
  // The start-up probe of the window's load handler: the classic operations
  // once each on a piece with no shape, which only redraws.
  void StartupProbe();

  // --- Waits and views the rules share.
  Task BlockingPause(int milliseconds);
  Task YieldToEvents();
  bool Aborted() const { return g_.AbortGame == 1; }
  // Cells of the falling piece in a given state, or nullptr when it has none.
  const Shape* PieceShape(int piece, int turn) const;
  using MoveResult = ostak::MoveResult;

 private:
  friend class Engine;
  friend struct GameTestAccess;

  // --- Procedures shared by the engines, which change the game's state.
  void Snapshot() { prev_ = state_; }
  // Chooses the game's seed (forced, or from the clock) and seeds with it.
  void SeedFromClock();
  // Seeds again with the game's seed: the loop's draws follow from it alone.
  void SeedAgain() { random_.Seed(gameSeed_); }
  void Record(RecordedStep::Kind kind, uint8_t what, int64_t value = 0);
  // Ends the recording with the game's result.
  void FinishRecording();
  int Uniform(int lo, int hi) { return random_.Uniform(lo, hi); }
  // A piece id drawn by the engine, unless a forced one is queued.
  int TakeForcedPiece(int drawn);
  int TakeForcedRoll(int drawn);
  void StartNewGame();
  Task WaitFallDelay(double seconds);
  Task ClearFullLines();
  Task PlaySoundWait(const std::string& file);
  void PlaySound(const std::string& file);
  void ShowTotals();  // Score, Level and Lines into their labels
  void ShowPreviewLayout(const PreviewLayout* layout, bool moveCells);
  // An empty preview grid, and no piece remembered as shown in it: the next
  // piece drawn is shown whatever it is.
  void ClearPreview();
  // What a game type shows before its first game: an empty well, no lines,
  // the start level and an empty preview.
  void ShowEmptyStart();
  // The move rule: move the falling piece to (x, y, turn) if every new cell is
  // inside the well and every newly covered cell is empty.
  MoveResult TryMove(int x, int y, int turn);
  // The drip block's action on the drop key.
  Task TriggerMagicPiece();
  // What a magic piece does in a fall step; sets NeedNewPiece when it ends.
  Task MagicFall(MagicKind kind);

  // Rows written before a game starts are applied after the well is cleared
  // (tests and the simulator, through GameTestAccess).
  void QueueStartRow(int row, const std::array<int32_t, kColumns>& cells);
  void WriteRow(int row, const std::array<int32_t, kColumns>& cells);

  // The input path needs its control mode (0 keys, 1 pad); gameNumber is the
  // game it was posted to: an input left over from an earlier game does nothing.
  Task KeyOperation(Action action, int gameNumber, int mode);
  Task ProbeOperation();
  // What one pad tick asks for, in the order it is done.
  struct PadActions {
    bool left = false, right = false, down = false, rotate = false, drop = false;
    bool Any() const { return left || right || down || rotate || drop; }
  };
  Task PadOperation(PadActions actions, int gameNumber, int mode);
  bool InputRefused(int mode) const;
  void EnterDropMode();
  void RecordDropStart();
  // Pauses a running game, or resumes a paused one; the host is told which.
  // A replayed resume brings the time the live game stood still.
  void TogglePause(std::optional<int64_t> replayedStillUs = std::nullopt);
  // Resumes a paused game, else starts a new one.
  void StartButtonAction();

  GameRecord state_;
  GameRecord prev_;
  GameGlobals g_;
  GameSettings settings_;
  bool minimised_ = false;

  Host& host_;
  Scheduler scheduler_;
  Random random_;
  std::optional<uint64_t> forcedSeed_;
  uint64_t gameSeed_ = 0;
  int gameNumber_ = 0;
  int64_t gameStartUs_ = 0;
  Recording recording_;
  std::optional<ReplayStart> replayStart_;
  // The time the game clock stood still while paused counts toward the fall
  // delay as it passed: a long pause ends the fall delay at once.
  int64_t pauseCreditUs_ = 0;
  int64_t stillAtPauseUs_ = 0;
  std::deque<int> forcedPieces_;
  std::deque<int> forcedRolls_;
  std::vector<std::pair<int, std::array<int32_t, kColumns>>> startRows_;
  Preview preview_;
  // The game type whose table drew NextPiece: another type's table would
  // read its id as a different piece.
  int pieceTableType_ = 0;
  std::array<bool, 10> hints_{};
  std::array<std::unique_ptr<Engine>, kGameTypes + 1> engines_;

  // The pad as last read: what is held, and what is due but not yet done.
  struct PadDirection {
    bool held = false;
    int64_t repeatDueUs = 0;
  };
  struct PadMemory {
    PadDirection left, right, down, rotate;
    bool dropHeld = false;
    PadActions pending;
  } pad_;
};

}  // namespace ostak
