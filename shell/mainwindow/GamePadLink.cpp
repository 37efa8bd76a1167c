#include "shell/mainwindow/GamePadLink.h"

#include <cmath>

#include "shell/mainwindow/GameDriver.h"

namespace ostak {
namespace {
int64_t ScaleFor(int64_t largest, int pixels) {
  return pixels > 0 ? std::llround(static_cast<double>(largest) / pixels) : 1;
}
}  // namespace

GamePadLink::GamePadLink(Game& game, GameDriver& driver, Factory factory, QObject* parent)
    : QObject(parent), game_(game), driver_(driver), factory_(std::move(factory)) {
  timer_.setInterval(kReadEveryMs);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &GamePadLink::Tick);
  connect(&driver_, &GameDriver::Settled, this, &GamePadLink::GameChanged);
}

GamePadLink::~GamePadLink() = default;

void GamePadLink::Query(QSize client) {
  if (!queried_ && factory_) pad_ = factory_();
  queried_ = true;
  status_ = pad_ ? pad_->Open() : PadStatus::NoDriver;
  scale_.clientWidth = client.width();
  scale_.clientHeight = client.height();
  if (status_ == PadStatus::Answered) {
    scale_.xScale = ScaleFor(pad_->XMax(), client.width());
    scale_.yScale = ScaleFor(pad_->YMax(), client.height());
  }
  GameChanged();
}

void GamePadLink::SetPolling(bool on) {
  padMode_ = on;
  GameChanged();
}

void GamePadLink::GameChanged() {
  const bool wanted = padMode_ && pad_ && status_ == PadStatus::Answered &&
                      game_.Settings().GamePadMode == 1 && game_.State().IsRunning() &&
                      !game_.Globals().Paused && !game_.Globals().GameOver;
  if (wanted == timer_.isActive()) return;
  if (!wanted) {
    timer_.stop();
    return;
  }
  // Whatever is held as reading starts was pressed before: it waits for a new press.
  game_.GamePadRest(ReadPad(), scale_);
  timer_.start();
}

Game::PadReading GamePadLink::ReadPad() {
  const IGamePad::Reading r = pad_->Read();
  return {r.x, r.y, r.button1, r.button2, r.moreButtons};
}

std::optional<uint32_t> GamePadLink::ButtonsNow() {
  // Before the pad's module is there, there is nothing to ask.
  if (!queried_) return std::nullopt;
  if (status_ != PadStatus::Answered) Query(QSize(scale_.clientWidth, scale_.clientHeight));
  if (!pad_ || status_ != PadStatus::Answered) return std::nullopt;
  const Game::PadReading r = ReadPad();
  uint32_t held = 0;
  for (int button = 1; button <= kPadButtonCount; ++button)
    if (r.Pressed(button)) held |= 1U << (button - 1);
  return held;
}

void GamePadLink::Tick() {
  // A question or an open menu holds the game; the ticks meanwhile are
  // dropped, not queued, so the piece does not make the held-back moves at
  // once when the game goes on.
  if (!pad_ || driver_.Busy()) return;
  const Game::PadReading r = ReadPad();
  driver_.Command([&] { game_.GamePadTick(r, scale_); });
}

}  // namespace ostak
