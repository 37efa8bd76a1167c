// A virtual pad, attached through SDL, steers a real game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "GamePadDevice.h"
#include "../core/SimFixture.h"

namespace ostak::testing {
namespace {

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    ASSERT_EQ(device_.Open(), GamePadDevice::kAnswered);
    virtual_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
    ASSERT_NE(virtual_, nullptr);
  }
  void TearDown() override {
    SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  void Set(int16_t x, int16_t y, bool b1, bool b2) {
    SDL_JoystickSetVirtualAxis(virtual_, 0, x);
    SDL_JoystickSetVirtualAxis(virtual_, 1, y);
    SDL_JoystickSetVirtualButton(virtual_, 0, b1);
    SDL_JoystickSetVirtualButton(virtual_, 1, b2);
  }
  // One timer tick: the pad read now, scaled to a 400 x 470 client area.
  void Tick(Sim& sim) {
    const auto r = device_.Read();
    sim.game().GamePadTick({r.x, r.y, r.button1, r.button2},
                           {GamePadDevice::kAxisMax / 400, GamePadDevice::kAxisMax / 470, 400, 470});
    sim.game().Pump();
    sim.Run("wait 0.2\n");  // past the pad's pauses
  }

  int index_ = -1;
  SDL_Joystick* virtual_ = nullptr;
  GamePadDevice device_;
};

TEST_F(VirtualPad, ReadsPositionAndButtons) {
  Set(-32768, 32767, true, false);
  auto r = device_.Read();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, GamePadDevice::kAxisMax);
  EXPECT_TRUE(r.button1);
  EXPECT_FALSE(r.button2);
}

TEST_F(VirtualPad, SteersTurnsDropsAndDrips) {
  Sim sim;
  sim.game().g.GamePadMode = 1;
  sim.Run("next 2 3 1\nstart\n");
  Set(-32768, 0, false, false);
  Tick(sim);
  EXPECT_EQ(sim.state().PieceX, 4);
  Set(0, 0, false, true);
  Tick(sim);
  EXPECT_EQ(sim.state().Turn, 2);
  Set(0, 32767, false, false);
  Tick(sim);
  EXPECT_GE(sim.state().PieceY, 3);
  Set(0, 0, true, false);
  Tick(sim);
  sim.Run("wait 0.5\n");
  EXPECT_EQ(sim.state().Piece, 3);  // the dropped J landed; the next piece falls
  // Magic Quadrel's drip block drips on button 1 instead of dropping.
  Sim magic;
  magic.game().g.GamePadMode = 1;
  magic.Run("type 8\nnext 9 1\nstart\n");
  Set(0, 0, true, false);
  Tick(magic);
  EXPECT_EQ(magic.game().g.DripCount, 1);
  EXPECT_NE(magic.state().Cell(5, 18), 0);
}

TEST(NoPad, StatusSaysUnplugged) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  GamePadDevice device;
  const int status = device.Open();
  EXPECT_TRUE(status == GamePadDevice::kUnplugged || status == GamePadDevice::kNoDriver);
  const auto r = device.Read();
  EXPECT_EQ(r.x, GamePadDevice::kAxisMax / 2);
  EXPECT_FALSE(r.button1);
}

}  // namespace
}  // namespace ostak::testing
