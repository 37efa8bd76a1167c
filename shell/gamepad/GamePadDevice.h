#pragma once
// The first game pad of the system (device 0), read through SDL. A pad that
// SDL knows the layout of is read as a game controller: the left stick and
// the D-pad steer, the bottom face button (A) drops and the right one (B)
// turns. Any other pad is read as a plain joystick: axes 0 and 1 and the
// first hat steer, buttons 1 and 2 drop and turn. The player may choose
// other buttons: a controller's are numbered A 1, B 2, X 3, Y 4, Back 5,
// Guide 6, Start 7, the sticks 8 and 9, the shoulders 10 and 11, then the
// rest in SDL's order; a joystick's as SDL counts them, from 1.
#include <cstdint>

#include "shell/devices/PadStatus.h"

namespace ostak {

class GamePadDevice {
 public:
  // Positions run from 0 to this on both axes, the middle at rest.
  static constexpr int64_t kAxisMax = 65535;

  GamePadDevice() = default;
  ~GamePadDevice();
  GamePadDevice(const GamePadDevice&) = delete;
  GamePadDevice& operator=(const GamePadDevice&) = delete;

  // Looks for device 0 and returns the status. Asked again, it keeps a pad
  // that is still there and otherwise looks anew, so a pad plugged in after
  // the start is found.
  PadStatus Open();
  PadStatus Status() const { return status_; }
  // True when the pad answered as a game controller (a known layout).
  bool IsController() const { return controller_ != nullptr; }

  struct Reading {
    int64_t x = kAxisMax / 2, y = kAxisMax / 2;
    bool button1 = false, button2 = false;
    uint32_t moreButtons = 0;  // buttons 3 to 32, button 3 in bit 0
  };
  // The current position and buttons; a D-pad direction puts the position at
  // that edge. The centre and no buttons without a pad.
  Reading Read();

 private:
  void Close();
  bool StillThere() const;

  void* joystick_ = nullptr;    // SDL_Joystick*, also the controller's own
  void* controller_ = nullptr;  // SDL_GameController*
  bool sdlStarted_ = false;
  PadStatus status_ = PadStatus::OtherFailure;
};

}  // namespace ostak
