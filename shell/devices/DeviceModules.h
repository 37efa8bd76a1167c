#pragma once
// The devices that pull in large libraries (the game pad through SDL, the MIDI
// synthesiser, the effect player) live in modules beside the program, loaded
// after the game window is up. These are the interfaces the program sees;
// nothing here depends on the libraries behind them.
#include <QString>
#include <QtPlugin>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/devices/PadStatus.h"
#include "shell/media/EffectSounds.h"

namespace ostak {

// The first game pad of the system.
class IGamePad {
 public:
  struct Reading {
    int64_t x = 0, y = 0;
    bool button1 = false, button2 = false;
    uint32_t moreButtons = 0;  // buttons 3 to 32, button 3 in bit 0
  };
  virtual ~IGamePad() = default;
  // The position query made when the game window loads.
  virtual PadStatus Open() = 0;
  // The largest x and y the pad reports (both start at 0).
  virtual int64_t XMax() const = 0;
  virtual int64_t YMax() const = 0;
  virtual Reading Read() = 0;
};

// A MIDI sequencer: one file at a time, played from its start; `ended` runs on
// the thread that made the device when the file has played to its end,
// `refused` when the synthesiser would not play the file it opened.
class IMusicDevice {
 public:
  virtual ~IMusicDevice() = default;
  virtual bool Open(const QString& path, QString* error) = 0;
  virtual bool Play(QString* error) = 0;
  virtual void Close() = 0;
  virtual void OnTrackEnded(std::function<void()> ended) = 0;
  virtual void OnTrackRefused(std::function<void(const QString& why)> refused) = 0;
};

// The effect sounds of the sound folder (shell/media/EffectSounds.h).
class IEffectPlayer {
 public:
  virtual ~IEffectPlayer() = default;
  virtual void PlaySound(EffectSound sound) = 0;
  // Starts the sound; how long the game must be held for it, in microseconds.
  virtual int64_t PlaySoundWait(EffectSound sound) = 0;
};

class IPadModule {
 public:
  virtual ~IPadModule() = default;
  virtual std::unique_ptr<IGamePad> CreateGamePad() = 0;
};

class IMediaModule {
 public:
  virtual ~IMediaModule() = default;
  // Both are made on the user interface thread, which then owns them.
  virtual std::unique_ptr<IMusicDevice> CreateMusicDevice() = 0;
  // soundsOn: the "Play Sounds" setting; effects play while it is on.
  virtual std::unique_ptr<IEffectPlayer> CreateEffectPlayer(std::function<bool()> soundsOn,
                                                            const QString& soundFolder) = 0;
};

}  // namespace ostak

// The interfaces' versions: a module built against another interface is
// refused by the loader rather than called with the wrong arguments.
#define OSTAK_PAD_MODULE_IID "org.orvanegroup.OrvaneStakkalPro.PadModule/1.1"
#define OSTAK_MEDIA_MODULE_IID "org.orvanegroup.OrvaneStakkalPro.MediaModule/1.2"
Q_DECLARE_INTERFACE(ostak::IPadModule, OSTAK_PAD_MODULE_IID)
Q_DECLARE_INTERFACE(ostak::IMediaModule, OSTAK_MEDIA_MODULE_IID)
