#include "GamePadDevice.h"

#include <SDL.h>

namespace ostak {

namespace {
int64_t AxisPosition(SDL_Joystick* stick, int axis) {
  // SDL gives -32768..32767; the game counts 0..65535 from the left and the top.
  return static_cast<int64_t>(SDL_JoystickGetAxis(stick, axis)) + 32768;
}
}  // namespace

GamePadDevice::~GamePadDevice() {
  if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int GamePadDevice::Open() {
  if (!sdlStarted_) {
    // The program's own handlers of Ctrl+C and termination stay in charge.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return status_ = kNoDriver;
    sdlStarted_ = true;
  }
  if (SDL_NumJoysticks() < 1) return status_ = kUnplugged;
  joystick_ = SDL_JoystickOpen(0);
  if (!joystick_) return status_ = kOtherFailure;
  SDL_Joystick* stick = static_cast<SDL_Joystick*>(joystick_);
  if (SDL_JoystickNumAxes(stick) < 2 || SDL_JoystickNumButtons(stick) < 2) return status_ = kOtherFailure;
  return status_ = kAnswered;
}

GamePadDevice::Reading GamePadDevice::Read() {
  Reading r;
  if (status_ != kAnswered || !joystick_) return r;
  SDL_Joystick* stick = static_cast<SDL_Joystick*>(joystick_);
  SDL_JoystickUpdate();
  r.x = AxisPosition(stick, 0);
  r.y = AxisPosition(stick, 1);
  r.button1 = SDL_JoystickGetButton(stick, 0) != 0;
  r.button2 = SDL_JoystickGetButton(stick, 1) != 0;
  return r;
}

}  // namespace ostak
