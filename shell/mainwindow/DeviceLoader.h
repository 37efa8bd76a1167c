#pragma once
// Finds the device modules beside the program and loads them: at once when a
// device is needed now, or on a helper thread, so that the libraries they pull
// in (the synthesiser, the audio layer, SDL) do not delay the game window.
#include <QObject>
#include <QString>
#include <functional>
#include <mutex>
#include <thread>

#include "shell/devices/DeviceModules.h"

class QPluginLoader;

namespace ostak {

class DeviceLoader : public QObject {
  Q_OBJECT
 public:
  // folder: where the modules lie; empty takes the program's own folder.
  explicit DeviceLoader(QString folder = {}, QObject* parent = nullptr);
  ~DeviceLoader() override;

  // The modules, loaded now if need be; null when one is missing or broken.
  IPadModule* PadModule();
  IMediaModule* MediaModule();

  // Reads both modules' libraries into memory on a helper thread; `done` then
  // runs on this object's thread. Harmless to call twice.
  void Preload(std::function<void()> done);

  static QString ModuleFile(const QString& folder, const char* name);

 private:
  QObject* Instance(QPluginLoader*& loader, const char* name);
  void JoinWorker();

  QString folder_;
  QPluginLoader* pad_ = nullptr;
  QPluginLoader* media_ = nullptr;
  std::thread worker_;
  bool preloaded_ = false;
};

}  // namespace ostak
