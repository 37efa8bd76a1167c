#pragma once
// The window's side of the game pad: the position query, the scaling of the
// pad's range to the client area, and tmrGamePad, which reads the pad while
// the game pad is the chosen control and a game runs (not paused). With no
// game running the pad costs nothing: no timer runs.
#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/Game.h"
#include "shell/devices/DeviceModules.h"

namespace ostak {

class GameDriver;

class GamePadLink : public QObject {
  Q_OBJECT
 public:
  // Makes the pad's reader; null when there is none to be had (no driver).
  using Factory = std::function<std::unique_ptr<IGamePad>()>;
  GamePadLink(Game& game, GameDriver& driver, Factory factory, QObject* parent = nullptr);
  ~GamePadLink() override;

  // Reads are this far apart while a game runs: often enough to see the
  // shortest press a player makes, rare enough to cost next to nothing.
  static constexpr int kReadEveryMs = 4;

  // The position query: PadStatus, PadXScale and PadYScale for a client area
  // of this size. Asked again (the Game Pad command), it looks for a pad
  // plugged in since, or keeps the one it has.
  void Query(QSize client);
  bool Queried() const { return queried_; }
  PadStatus Status() const { return status_; }
  const Game::PadScale& Scale() const { return scale_; }

  // tmrGamePad enabled or not: the game pad chosen as the control. It reads
  // the pad only while a game runs.
  void SetPolling(bool on);
  bool Polling() const { return padMode_; }
  // Whether tmrGamePad is reading the pad now.
  bool Reading() const { return timer_.isActive(); }
  const QTimer& ReadTimer() const { return timer_; }
  // The game may have started, paused, resumed or ended.
  void GameChanged();
  // The buttons held now, button n in bit n - 1, for the player to choose the
  // pad's buttons by pressing them; a pad plugged in since is looked for.
  // Nothing when no pad answers.
  std::optional<uint32_t> ButtonsNow();

 private:
  void Tick();
  Game::PadReading ReadPad();

  Game& game_;
  GameDriver& driver_;
  Factory factory_;
  std::unique_ptr<IGamePad> pad_;
  bool queried_ = false;
  bool padMode_ = false;
  PadStatus status_ = PadStatus::NoDriver;
  Game::PadScale scale_;
  QTimer timer_;
};

}  // namespace ostak
