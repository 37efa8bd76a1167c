#include "shell/mainwindow/GameDriver.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "core/Game.h"

namespace ostak {

GameDriver::GameDriver(Game& game, QObject* parent) : QObject(parent), game_(game) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &GameDriver::Settle);
}

void GameDriver::Command(const std::function<void()>& f) {
  if (stopped_) return;
  ++depth_;
  f();
  --depth_;
  Settle();
  if (!stopped_) emit Settled();
}

void GameDriver::Hold() {
  ++holds_;
  // The game clock stands still too: a replay shows the play, not the holds.
  game_.scheduler().Hold();
  timer_.stop();
}

void GameDriver::Release() {
  if (holds_ > 0) {
    --holds_;
    game_.scheduler().Release();
  }
  Settle();
}

namespace {
// Lets go of one hold when its window hides or goes, then goes itself.
class HoldWatch : public QObject {
 public:
  HoldWatch(QWidget* window, std::function<void()> release)
      : QObject(window), release_(std::move(release)) {
    window->installEventFilter(this);
  }
  ~HoldWatch() override { Let(); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Minimised, the window is still open (the desktop hides it, spontaneously).
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
      Let();
      deleteLater();
    }
    return false;
  }

 private:
  void Let() {
    if (release_) std::exchange(release_, nullptr)();
  }
  std::function<void()> release_;
};
}  // namespace

void GameDriver::HoldUntilHidden(QWidget* window) {
  Hold();
  new HoldWatch(window, [guard = QPointer<GameDriver>(this)] {
    if (guard) guard->Release();
  });
}

void GameDriver::Stop() {
  stopped_ = true;
  timer_.stop();
}

void GameDriver::Settle() {
  // A modal dialog inside a command runs the event loop; the game must not
  // move underneath the command that is still on the stack.
  if (stopped_ || depth_ > 0 || holds_ > 0) return;
  ++depth_;
  ++pumps_;
  game_.Pump();
  --depth_;
  Arm();
  if (depth_ == 0) emit Settled();
}

void GameDriver::Arm() {
  if (stopped_) return;
  const auto due = game_.NextDueUs();
  if (!due) {
    timer_.stop();
    return;
  }
  const int64_t waitUs = std::max<int64_t>(0, *due - game_.scheduler().ClockNowUs());
  // Round up: waking early would only cost an empty pump and another arm.
  const int64_t ms = std::min<int64_t>((waitUs + 999) / 1000, 24LL * 3600 * 1000);
  timer_.start(static_cast<int>(ms));
}

}  // namespace ostak
