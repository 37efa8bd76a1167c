// A virtual pad, attached through SDL, steers a real game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "shell/gamepad/GamePadDevice.h"
#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// SDL's virtual joystick plugged in as device 0 for the length of a test.
class AttachedPad : public ::testing::Test {
 protected:
  // Subclasses fix the joystick type and its number of hats; every pad gets two axes and two
  // buttons.
  AttachedPad(SDL_JoystickType type, int hats) : type_(type), hats_(hats) {}
  void SetUp() override {
    // This hint keeps SDL from installing its own signal handlers in the test process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    index_ = SDL_JoystickAttachVirtual(type_, 2, 2, hats_);
    ASSERT_GE(index_, 0) << SDL_GetError();
    // Open is called only after the attach, so it has a pad to answer.
    ASSERT_EQ(device_.Open(), PadStatus::Answered);
    // The handle is taken after Open because SDL gives a handle from an instance id only for a
    // joystick that is open. Setting this handle's axes and buttons is what device_.Read then
    // sees.
    virtual_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
    ASSERT_NE(virtual_, nullptr);
  }
  void TearDown() override {
    SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  SDL_JoystickType type_;
  int hats_;
  int index_ = -1;
  SDL_Joystick* virtual_ = nullptr;
  GamePadDevice device_;
};

// The pad's range scaled to a 400 x 470 client area, as the window does.
constexpr Game::PadScale kScale{GamePadDevice::kAxisMax / 400, GamePadDevice::kAxisMax / 470, 400,
                                470};

class VirtualPad : public AttachedPad {
 protected:
  VirtualPad() : AttachedPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0) {}
  void Set(int16_t x, int16_t y, bool b1, bool b2) {
    SDL_JoystickSetVirtualAxis(virtual_, 0, x);
    SDL_JoystickSetVirtualAxis(virtual_, 1, y);
    SDL_JoystickSetVirtualButton(virtual_, 0, b1);
    SDL_JoystickSetVirtualButton(virtual_, 1, b2);
  }
  // One timer tick: the pad read now, scaled to a 400 x 470 client area.
  void Tick(SimGame& sim) {
    const auto r = device_.Read();
    // The reading goes in as one pad tick, and Pump runs whatever that tick made due.
    sim.game().GamePadTick({r.x, r.y, r.button1, r.button2}, kScale);
    sim.game().Pump();
    sim.Run("wait 0.2\n");  // past the pad's pauses
  }
};

TEST_F(VirtualPad, ReadsPositionAndButtons) {
  // The extremes of SDL's signed axis range map to the ends of the pad's range: -32768 reads 0 and
  // 32767 reads kAxisMax.
  Set(-32768, 32767, true, false);
  auto r = device_.Read();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, GamePadDevice::kAxisMax);
  EXPECT_TRUE(r.button1);
  EXPECT_FALSE(r.button2);
}

TEST_F(VirtualPad, SteersTurnsDropsAndDrips) {
  SimGame sim;
  sim.game().SetGamePadMode(1);
  // The script fixes the pieces to come so that 2 falls first and 3 after it, which the check
  // after the drop relies on.
  sim.Run("next 2 3 1\nstart\n");
  // One tick each, in order, on the same game.
  struct Step {
    const char* what;
    int16_t x, y;
    bool b1, b2;
    std::function<bool(const GameRecord&)> done;
  };
  const Step steps[] = {
      {"left edge", -32768, 0, false, false, [](auto& s) { return s.PieceX == 4; }},
      {"button 2 turns", 0, 0, false, true, [](auto& s) { return s.Turn == 2; }},
      {"bottom edge", 0, 32767, false, false, [](auto& s) { return s.PieceY >= 3; }},
  };
  // All steps act on one game, so each starts from the piece where the step before left it.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Set(step.x, step.y, step.b1, step.b2);
    Tick(sim);
    EXPECT_TRUE(step.done(sim.state()));
  }
  // Button 1 drops the piece, and the extra half second lets the landing finish.
  Set(0, 0, true, false);
  Tick(sim);
  sim.Run("wait 0.5\n");
  EXPECT_EQ(sim.state().Piece, 3);  // the dropped J landed; the next piece falls
  // Magic Quadrel's drip block drips on button 1 instead of dropping.
  SimGame magic;
  magic.game().SetGamePadMode(1);
  // Type 8 with piece 9 first gives a drip block; one press of button 1 must drip one block into
  // row 18 of column 5 rather than drop the whole piece.
  magic.Run("type 8\nnext 9 1\nstart\n");
  Set(0, 0, true, false);
  Tick(magic);
  EXPECT_EQ(magic.globals().DripCount, 1);
  EXPECT_NE(magic.state().Cell(5, 18), 0);
}

// Landings since the last call: each plays "Stop.wav".
int Landings(SimGame& sim) {
  const std::string s = sim.Sounds();
  int n = 0;
  // Searching again from one past each match counts every "Stop.wav" in the log once.
  for (size_t at = s.find("Stop.wav"); at != std::string::npos; at = s.find("Stop.wav", at + 1))
    ++n;
  return n;
}

// Reads the pad every 4 ms of the game's clock for `ms`, as the window's timer does.
void ReadFor(SimGame& sim, GamePadDevice& device, int ms) {
  // A span that is not a multiple of 4 rounds up: 30 ms gives reads at 0, 4 and so on up to 28,
  // eight reads covering 32 ms.
  for (int t = 0; t < ms; t += 4) {
    const auto r = device.Read();
    sim.game().GamePadTick({r.x, r.y, r.button1, r.button2}, kScale);
    sim.game().Pump();
    sim.Run("wait 0.004\n");
  }
}

TEST_F(VirtualPad, APressOfTheDropButtonDropsOnePiece) {
  // Presses run from three reads to many, and each must drop one piece, not one per read of the
  // held button.
  for (const int pressMs : {12, 30, 100, 150}) {
    SCOPED_TRACE("press " + std::to_string(pressMs) + " ms");
    SimGame sim;
    sim.game().SetGamePadMode(1);
    // Sounds are on so that landings show as "Stop.wav". The first Landings call clears whatever
    // start itself played.
    sim.Run("set SoundsOn true\nnext 2 3 4 5 6 1 2\nstart\n");
    Landings(sim);
    Set(0, 0, true, false);
    ReadFor(sim, device_, pressMs);
    Set(0, 0, false, false);
    // Half a second of release lets the drop land. One landing, with piece 3 still falling and the
    // game running, shows that no second drop followed.
    ReadFor(sim, device_, 500);
    EXPECT_EQ(Landings(sim), 1);
    EXPECT_EQ(sim.state().Piece, 3);
    EXPECT_TRUE(sim.state().IsRunning());
  }
}

// A pad SDL has no layout for: two axes, two buttons and a hat.
class RawPadWithHat : public AttachedPad {
 protected:
  RawPadWithHat() : AttachedPad(SDL_JOYSTICK_TYPE_UNKNOWN, 1) {}
};

TEST_F(RawPadWithHat, TheHatSteersLikeTheStick) {
  // A pad with no known layout is not treated as a controller, so its hat is read for steering.
  EXPECT_FALSE(device_.IsController());
  SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_LEFT);
  auto r = device_.Read();
  EXPECT_EQ(r.x, 0);
  // A centred hat axis reads kAxisMax/2 + 1, one above the kAxisMax/2 an unplugged pad reports.
  EXPECT_EQ(r.y, GamePadDevice::kAxisMax / 2 + 1);
  SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_RIGHTDOWN);
  r = device_.Read();
  EXPECT_EQ(r.x, GamePadDevice::kAxisMax);
  EXPECT_EQ(r.y, GamePadDevice::kAxisMax);

  SimGame sim;
  sim.game().SetGamePadMode(1);
  sim.Run("next 7 7\nstart\n");
  const int x = sim.state().PieceX, y = sim.state().PieceY;
  SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_LEFT);
  // The hat is held left for five reads and then centred, and the piece must move exactly one
  // column.
  ReadFor(sim, device_, 20);
  SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_CENTERED);
  ReadFor(sim, device_, 20);
  EXPECT_EQ(sim.state().PieceX, x - 1);
  SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_DOWN);
  ReadFor(sim, device_, 20);
  SDL_JoystickSetVirtualHat(virtual_, 0, SDL_HAT_CENTERED);
  // Five reads of hat-down move the piece down exactly one row.
  EXPECT_EQ(sim.state().PieceY, y + 1);
  // Its buttons 1 and 2 drop and turn, as ever.
  SDL_JoystickSetVirtualButton(virtual_, 1, 1);
  ReadFor(sim, device_, 20);
  // Button index 1 of a raw pad reads as button2, the turn button.
  EXPECT_TRUE(device_.Read().button2);
}

// A pad with SDL's standard layout: the D-pad steers, A drops and B turns.
TEST(ControllerPad, DpadSteersAndFaceButtonsDropAndTurn) {
  // This test builds its own pad instead of the fixture, since it needs a description with SDL's
  // full standard layout.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Declaring every standard axis and button gives SDL the whole controller layout.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual standard pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  {
    GamePadDevice device;
    ASSERT_EQ(device.Open(), PadStatus::Answered);
    // The handle is looked up again now that Open has opened the joystick; before Open the lookup
    // can give null.
    stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(device.IsController());
    struct Case {
      SDL_GameControllerButton button;
      int64_t x, y;
      bool drop, turn;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 32768, false, false},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamePadDevice::kAxisMax, 32768, false, false},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 32768, GamePadDevice::kAxisMax, false, false},
        {SDL_CONTROLLER_BUTTON_A, 32768, 32768, true, false},
        {SDL_CONTROLLER_BUTTON_B, 32768, 32768, false, true},
        {SDL_CONTROLLER_BUTTON_X, 32768, 32768, false, false},
    };
    // Each case presses one button, reads, and releases it before the next case. The D-pad moves x
    // or y to an edge, with the other axis at 32768. A reads as drop, B as turn, and X as neither.
    for (const Case& c : cases) {
      SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
      SDL_JoystickSetVirtualButton(stick, c.button, 1);
      const auto r = device.Read();
      SDL_JoystickSetVirtualButton(stick, c.button, 0);
      EXPECT_EQ(r.x, c.x);
      EXPECT_EQ(r.y, c.y);
      EXPECT_EQ(r.button1, c.drop);
      EXPECT_EQ(r.button2, c.turn);
    }
    // The left stick steers too.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(device.Read().x, 0);
  }
  // The device has already left its scope, so the pad is detached only after the device is done
  // with it.
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(LatePad, APadPluggedInLaterIsFoundWhenAskedAgain) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  GamePadDevice device;
  const PadStatus before = device.Open();
  // With nothing attached, either status is accepted, depending on whether the platform has a
  // joystick driver.
  EXPECT_TRUE(before == PadStatus::Unplugged || before == PadStatus::NoDriver);
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  EXPECT_EQ(device.Open(), PadStatus::Answered);
  EXPECT_EQ(device.Open(), PadStatus::Answered);  // kept, not opened twice
  // Unplugged again: the next question says so.
  SDL_JoystickDetachVirtual(index);
  // After the detach, Open reports the pad gone, and Read falls back to the centre, kAxisMax/2.
  EXPECT_EQ(device.Open(), PadStatus::Unplugged);
  EXPECT_EQ(device.Read().x, GamePadDevice::kAxisMax / 2);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(NoPad, StatusSaysUnplugged) {
  // The joystick subsystem is never started here, so Open must still answer with one of the two
  // no-pad statuses.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  GamePadDevice device;
  const PadStatus status = device.Open();
  EXPECT_TRUE(status == PadStatus::Unplugged || status == PadStatus::NoDriver);
  const auto r = device.Read();
  // With no pad, Read gives the centred position and no buttons held.
  EXPECT_EQ(r.x, GamePadDevice::kAxisMax / 2);
  EXPECT_FALSE(r.button1);
}

}  // namespace
}  // namespace ostak::testing
