#pragma once
// The first game pad of the system (device 0), read through SDL's joystick API.
#include <cstdint>

namespace ostak {

class GamePadDevice {
 public:
  // Status codes of the position query made when the main window loads.
  static constexpr int kAnswered = 0;
  static constexpr int kUnplugged = 167;
  static constexpr int kNoDriver = 6;
  static constexpr int kOtherFailure = 165;
  // Positions run from 0 to this on both axes, the middle at rest.
  static constexpr int64_t kAxisMax = 65535;

  GamePadDevice() = default;
  ~GamePadDevice();
  GamePadDevice(const GamePadDevice&) = delete;
  GamePadDevice& operator=(const GamePadDevice&) = delete;

  // Opens device 0 and returns the status; a later pad is not seen before the next start.
  int Open();
  int Status() const { return status_; }

  struct Reading {
    int64_t x = kAxisMax / 2, y = kAxisMax / 2;
    bool button1 = false, button2 = false;
  };
  // The current position and buttons; the centre and no buttons without a pad.
  Reading Read();

 private:
  void* joystick_ = nullptr;  // SDL_Joystick*
  bool sdlStarted_ = false;
  int status_ = kOtherFailure;
};

}  // namespace ostak
