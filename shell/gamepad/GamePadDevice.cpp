/*
 * Opens device 0 through SDL's game controller subsystem and turns its state into a Reading on
 * demand. Open starts the subsystem once, with the event queues switched off. It then keeps a pad
 * that is still attached, or closes it and looks anew, preferring the controller view. It falls
 * back to a raw joystick that can steer and has at least two buttons. Read polls SDL itself on
 * each call and answers only after an Open that returned Answered. The handles and status_ are
 * shared by Open, Read, Close and the destructor.
 */
#include "shell/gamepad/GamePadDevice.h"

#include <SDL.h>

#include <algorithm>

namespace ostak {

namespace {
// SDL gives -32768..32767; the game counts 0..65535 from the left and the top.
int64_t Position(Sint16 value) { return static_cast<int64_t>(value) + 32768; }

// Sets button n (1..32) of a reading.
void SetButton(GamePadDevice::Reading& r, int n, bool down) {
  // Buttons 1 and 2 have their own fields, and buttons 3 to 32 land in bits 0 to 29 of
  // moreButtons, so button 5 held sets bit 2. A release never clears a bit, since each Reading
  // starts at zero. Numbers past 32 are dropped.
  if (n == 1)
    r.button1 = down;
  else if (n == 2)
    r.button2 = down;
  else if (n >= 3 && n <= 32 && down)
    r.moreButtons |= 1U << (n - 3);
}

// A controller's buttons in their numbers' order; the D-pad steers.
constexpr SDL_GameControllerButton kControllerButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                           SDL_CONTROLLER_BUTTON_B,
                                                           SDL_CONTROLLER_BUTTON_X,
                                                           SDL_CONTROLLER_BUTTON_Y,
                                                           SDL_CONTROLLER_BUTTON_BACK,
                                                           SDL_CONTROLLER_BUTTON_GUIDE,
                                                           SDL_CONTROLLER_BUTTON_START,
                                                           SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                           SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                           SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                           SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                           SDL_CONTROLLER_BUTTON_MISC1,
                                                           SDL_CONTROLLER_BUTTON_PADDLE1,
                                                           SDL_CONTROLLER_BUTTON_PADDLE2,
                                                           SDL_CONTROLLER_BUTTON_PADDLE3,
                                                           SDL_CONTROLLER_BUTTON_PADDLE4,
                                                           SDL_CONTROLLER_BUTTON_TOUCHPAD};

// A D-pad pressed towards an edge wins over the stick on that axis.
void ApplyDpad(GamePadDevice::Reading& r, bool left, bool right, bool up, bool down) {
  // With both sides or neither pressed, the stick's value stays. Left alone puts x at 0, and right
  // alone puts it at kAxisMax.
  if (left != right) r.x = left ? 0 : GamePadDevice::kAxisMax;
  if (up != down) r.y = up ? 0 : GamePadDevice::kAxisMax;
}
}  // namespace

GamePadDevice::~GamePadDevice() {
  // The handles are closed before the subsystem is quit, as they belong to it.
  Close();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePadDevice::Close() {
  // A controller owns the joystick that joystick_ points at. So that joystick is closed on its own
  // only when no controller was opened; closing it as well would release it twice.
  if (controller_)
    SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  else if (joystick_)
    SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
  controller_ = nullptr;
  joystick_ = nullptr;
}

bool GamePadDevice::StillThere() const {
  return joystick_ && SDL_JoystickGetAttached(static_cast<SDL_Joystick*>(joystick_));
}

PadStatus GamePadDevice::Open() {
  if (!sdlStarted_) {
    // The program's own handlers of Ctrl+C and termination stay in charge.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Keeps the pad's state coming while the program's window is not in front.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failed start leaves sdlStarted_ false, so the next Open tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return status_ = PadStatus::NoDriver;
    sdlStarted_ = true;
    // The pad is read, never waited on: nothing may pile up in SDL's queue
    // while no game reads it.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
  }
  // Lets SDL notice pads plugged in or out since it last looked.
  SDL_JoystickUpdate();
  // A pad that answered and is still attached is kept, so a repeated Open costs one update.
  if (status_ == PadStatus::Answered && StillThere()) return status_;
  Close();
  if (SDL_NumJoysticks() < 1) return status_ = PadStatus::Unplugged;
  // A pad with a known layout is opened as a controller. If that open fails, it is still tried
  // below as a plain joystick.
  if (SDL_IsGameController(0)) {
    if (auto* pad = SDL_GameControllerOpen(0)) {
      controller_ = pad;
      joystick_ = SDL_GameControllerGetJoystick(pad);
      return status_ = PadStatus::Answered;
    }
  }
  auto* stick = SDL_JoystickOpen(0);
  if (!stick) return status_ = PadStatus::OtherFailure;
  joystick_ = stick;
  // A raw joystick must steer by two axes or a hat and must have two buttons. Otherwise it is
  // closed and reported as OtherFailure.
  const bool steers = SDL_JoystickNumAxes(stick) >= 2 || SDL_JoystickNumHats(stick) >= 1;
  if (!steers || SDL_JoystickNumButtons(stick) < 2) {
    Close();
    return status_ = PadStatus::OtherFailure;
  }
  return status_ = PadStatus::Answered;
}

GamePadDevice::Reading GamePadDevice::Read() {
  Reading r;
  if (status_ != PadStatus::Answered || !joystick_) return r;
  // With events ignored, SDL refreshes its state only when asked, so each Read updates it first.
  SDL_JoystickUpdate();
  if (auto* pad = static_cast<SDL_GameController*>(controller_)) {
    auto button = [pad](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) != 0;
    };
    // Position maps -32768 to 0, 0 to 32768 and 32767 to 65535, so a stick at rest reads the
    // middle.
    r.x = Position(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    r.y = Position(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    int n = 1;
    // The 17 entries become buttons 1 to 17: A is button 1, B is button 2, and X sets bit 0 of
    // moreButtons.
    for (SDL_GameControllerButton b : kControllerButtons) SetButton(r, n++, button(b));
    // Applied after the stick, so that a held D-pad direction overrides the stick on its axis.
    ApplyDpad(r, button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              button(SDL_CONTROLLER_BUTTON_DPAD_UP), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    return r;
  }
  auto* stick = static_cast<SDL_Joystick*>(joystick_);
  // With fewer than two axes the position stays at the centre, and only the hat can move it.
  if (SDL_JoystickNumAxes(stick) >= 2) {
    r.x = Position(SDL_JoystickGetAxis(stick, 0));
    r.y = Position(SDL_JoystickGetAxis(stick, 1));
  }
  // Buttons past 32 have no place in a Reading, so they are not read.
  const int buttons = std::min(SDL_JoystickNumButtons(stick), 32);
  for (int i = 0; i < buttons; ++i) SetButton(r, i + 1, SDL_JoystickGetButton(stick, i) != 0);
  if (SDL_JoystickNumHats(stick) >= 1) {
    const Uint8 hat = SDL_JoystickGetHat(stick, 0);
    // Each mask is nonzero while its direction is held and turns into a bool for ApplyDpad.
    ApplyDpad(r, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN);
  }
  return r;
}

}  // namespace ostak
