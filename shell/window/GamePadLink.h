#pragma once
// The window's side of the game pad: the position query made once at load,
// the scaling of the pad's range to the client area, and tmrGamePad, which
// polls the pad every millisecond, and only while the game pad is the chosen
// control.
#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <memory>

#include "DeviceModules.h"
#include "Game.h"

namespace ostak {

class GameDriver;

class GamePadLink : public QObject {
  Q_OBJECT
 public:
  // Makes the pad's reader; null when there is none to be had (no driver).
  using Factory = std::function<std::unique_ptr<IGamePad>()>;
  GamePadLink(Game& game, GameDriver& driver, Factory factory, QObject* parent = nullptr);
  ~GamePadLink() override;

  // The query of the window's load: PadStatus, PadXScale and PadYScale for a
  // client area of this size. Asked once; a pad plugged in later is not seen.
  void Query(QSize client);
  bool Queried() const { return queried_; }
  int Status() const { return status_; }
  const Game::PadScale& Scale() const { return scale_; }

  // tmrGamePad on or off.
  void SetPolling(bool on);
  bool Polling() const { return timer_.isActive(); }

 private:
  void Tick();

  Game& game_;
  GameDriver& driver_;
  Factory factory_;
  std::unique_ptr<IGamePad> pad_;
  bool queried_ = false;
  int status_ = 6;
  Game::PadScale scale_;
  QTimer timer_;
};

}  // namespace ostak
