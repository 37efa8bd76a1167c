#pragma once
// Drives the game from the event loop: one single-shot timer armed for the
// moment the game next falls due, and a pump after every command. Nothing
// polls. While a command (a modal question, the colour chooser) or an open
// menu holds the game, it stands still: nothing falls while the player is
// answering or reading a menu.
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace ostak {

class Game;

class GameDriver : public QObject {
  Q_OBJECT
 public:
  explicit GameDriver(Game& game, QObject* parent = nullptr);

  // Runs f (which talks to the game), then lets the game catch up and re-arms.
  void Command(const std::function<void()>& f);
  // Holds the game while something is open on top of it; counted.
  void Hold();
  void Release();
  // Holds the game until `window` (a window of ours opened over the game) is
  // hidden or deleted.
  void HoldUntilHidden(QWidget* window);
  // For good: shutdown.
  void Stop();
  // Runs what has fallen due, as the timer would: for a game on a virtual
  // clock, which the real timer cannot follow.
  void CatchUp() { Settle(); }

  bool Busy() const { return depth_ > 0 || holds_ > 0; }
  bool Armed() const { return timer_.isActive(); }
  int RemainingMs() const { return timer_.remainingTime(); }
  // Pumps counted so far (benchmarks and tests).
  uint64_t Pumps() const { return pumps_; }

 signals:
  // A command ran or the game was pumped: it may have started, paused or ended.
  void Settled();

 private:
  void Settle();
  void Arm();

  Game& game_;
  QTimer timer_;
  int depth_ = 0;
  int holds_ = 0;
  bool stopped_ = false;
  uint64_t pumps_ = 0;
};

}  // namespace ostak
