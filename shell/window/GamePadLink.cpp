/*
 * Connects a game pad to the game. Query opens the pad once through the factory and derives one
 * scale per axis from the pad's range and the client size. SetPolling runs a 1 ms timer whose Tick
 * reads the pad and passes the reading, with the scale, to the game through the driver.
 */
#include "GamePadLink.h"

#include <cmath>

#include "GameDriver.h"

namespace ostak {
namespace {
constexpr int kNoDriver = 6;

int64_t ScaleFor(int64_t largest, int pixels) {
  // Rounded to the nearest whole number: a range of 65535 over 400 pixels gives 164. A client size
  // of zero or less leaves the scale at 1.
  return pixels > 0 ? std::llround(static_cast<double>(largest) / pixels) : 1;
}
}  // namespace

GamePadLink::GamePadLink(Game& game, GameDriver& driver, Factory factory, QObject* parent)
    : QObject(parent), game_(game), driver_(driver), factory_(std::move(factory)) {
  timer_.setInterval(1);
  connect(&timer_, &QTimer::timeout, this, &GamePadLink::Tick);
}

GamePadLink::~GamePadLink() = default;

void GamePadLink::Query(QSize client) {
  if (queried_) return;
  queried_ = true;
  if (factory_) pad_ = factory_();
  status_ = pad_ ? pad_->Open() : kNoDriver;
  // A failed Open drops the pad, so SetPolling(true) never starts the timer and Tick does nothing.
  if (status_ != 0) pad_.reset();
  scale_.clientWidth = client.width();
  scale_.clientHeight = client.height();
  if (pad_) {
    scale_.xScale = ScaleFor(pad_->XMax(), client.width());
    scale_.yScale = ScaleFor(pad_->YMax(), client.height());
  }
}

void GamePadLink::SetPolling(bool on) {
  if (on && pad_)
    timer_.start();
  else
    timer_.stop();
}

void GamePadLink::Tick() {
  // A question or an open menu holds the game; the ticks meanwhile are lost,
  // as the original's coalesced.
  if (!pad_ || driver_.Busy()) return;
  const IGamePad::Reading r = pad_->Read();
  driver_.Command([&] { game_.GamePadTick({r.x, r.y, r.button1, r.button2}, scale_); });
}

}  // namespace ostak
