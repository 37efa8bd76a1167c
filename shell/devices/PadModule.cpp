// The game-pad module: device 0 through SDL's joystick API.
#include <QObject>

#include "shell/devices/DeviceModules.h"
#include "shell/gamepad/GamePadDevice.h"

namespace ostak {
namespace {

class SdlGamePad : public IGamePad {
 public:
  PadStatus Open() override { return device_.Open(); }
  // Both axes report the same range, up to GamePadDevice::kAxisMax.
  int64_t XMax() const override { return GamePadDevice::kAxisMax; }
  int64_t YMax() const override { return GamePadDevice::kAxisMax; }
  Reading Read() override {
    const GamePadDevice::Reading r = device_.Read();
    // The fields are copied by position, so Reading's member order must stay x, y, button1,
    // button2, moreButtons.
    return {r.x, r.y, r.button1, r.button2, r.moreButtons};
  }

 private:
  GamePadDevice device_;
};

}  // namespace

class PadModule : public QObject, public IPadModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID OSTAK_PAD_MODULE_IID)
  Q_INTERFACES(ostak::IPadModule)
 public:
  // Each call makes a new pad around its own GamePadDevice.
  std::unique_ptr<IGamePad> CreateGamePad() override { return std::make_unique<SdlGamePad>(); }
};

}  // namespace ostak

#include "PadModule.moc"
