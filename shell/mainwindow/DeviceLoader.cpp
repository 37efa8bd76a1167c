#include "shell/mainwindow/DeviceLoader.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPluginLoader>

#include <dlfcn.h>

#include "shell/files/ProgramFolders.h"

namespace ostak {
namespace {
// Silent unless the program runs verbose (Logging.h).
Q_LOGGING_CATEGORY(lcDevices, "ostak.devices")
constexpr const char* kPadModule = "ostakpad";
constexpr const char* kMediaModule = "ostakmedia";
}  // namespace

DeviceLoader::DeviceLoader(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
  if (folder_.isEmpty()) folder_ = ProgramModuleFolder();
}

DeviceLoader::~DeviceLoader() {
  JoinWorker();
  // The modules stay in memory: objects they made may outlive this loader.
}

QString DeviceLoader::ModuleFile(const QString& folder, const char* name) {
  return folder + QStringLiteral("/lib%1.so").arg(QLatin1String(name));
}

void DeviceLoader::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

QObject* DeviceLoader::Instance(QPluginLoader*& loader, const char* name) {
  if (!loader) {
    // A helper thread may still be reading the same library: let it finish.
    JoinWorker();
    loader = new QPluginLoader(ModuleFile(folder_, name), this);
    QObject* instance = loader->instance();
    // The reason a module does not load (missing, a library it needs, a wrong
    // interface) is the loader's own text.
    if (!instance)
      qCWarning(lcDevices).noquote()
          << "device module" << loader->fileName() << "cannot be loaded:" << loader->errorString();
    else
      qCDebug(lcDevices).noquote() << "device module loaded:" << loader->fileName();
    return instance;
  }
  return loader->instance();
}

IPadModule* DeviceLoader::PadModule() {
  return qobject_cast<IPadModule*>(Instance(pad_, kPadModule));
}

IMediaModule* DeviceLoader::MediaModule() {
  return qobject_cast<IMediaModule*>(Instance(media_, kMediaModule));
}

void DeviceLoader::Preload(std::function<void()> done) {
  if (worker_.joinable() || preloaded_) {
    if (done) QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
    return;
  }
  const QStringList files = {ModuleFile(folder_, kMediaModule), ModuleFile(folder_, kPadModule)};
  worker_ = std::thread([this, files, done = std::move(done)] {
    // Mapping and relocating the libraries is the slow part; the plugin
    // objects are made later, on the user interface thread, whose loader then
    // finds them in memory. The handles are never closed, as the loader's are not.
    for (const QString& file : files)
      if (!dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL)) {
        const char* why = dlerror();
        qCWarning(lcDevices) << "device module" << file << "cannot be read:" << (why ? why : "?");
      }
    QMetaObject::invokeMethod(
        this,
        [this, done] {
          JoinWorker();
          preloaded_ = true;
          if (done) done();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace ostak
