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
  const bool wasHeld = Held();
  ++depth_;
  ++commands_;
  HeldFrom(wasHeld);
  f();
  const bool stillHeld = Held();
  --depth_;
  --commands_;
  HeldFrom(stillHeld);
  Settle();
  if (!stopped_) emit Settled();
}

void GameDriver::Hold() {
  const bool wasHeld = Held();
  ++holds_;
  HeldFrom(wasHeld);
  timer_.stop();
}

void GameDriver::Release() {
  const bool wasHeld = Held();
  if (holds_ > 0) --holds_;
  HeldFrom(wasHeld);
  Settle();
}

void GameDriver::HeldFrom(bool wasHeld) {
  const int64_t now = game_.scheduler().NowUs();
  if (!wasHeld && Held()) heldSinceUs_ = now;
  if (wasHeld && !Held()) heldUs_ += now - heldSinceUs_;
}

int64_t GameDriver::HeldUs() const {
  return heldUs_ + (Held() ? game_.scheduler().NowUs() - heldSinceUs_ : 0);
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
  const int64_t waitUs = std::max<int64_t>(0, *due - game_.scheduler().NowUs());
  // Round up: waking early would only cost an empty pump and another arm.
  const int64_t ms = std::min<int64_t>((waitUs + 999) / 1000, 24LL * 3600 * 1000);
  timer_.start(static_cast<int>(ms));
}

}  // namespace ostak
