#include "shell/Startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "engines/EngineFactory.h"
#include "shell/dialogs/WindowParts.h"
#include "shell/files/ProgramFolders.h"
#include "shell/mainwindow/BenchMark.h"
#include "shell/mainwindow/Dialogs.h"
#include "shell/mainwindow/MainCommands.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/SplashScreen.h"
#include "shell/settings/SettingsStore.h"

namespace ostak {

Startup::Startup(StartupOptions options) : options_(std::move(options)) {
  windows::UseScaledStyle();
  if (options_.programFolder.isEmpty()) options_.programFolder = ProgramDataFolder();
  store_ = options_.store;
  if (!store_) {
    ownStore_ = std::make_unique<SettingsStore>();
    store_ = ownStore_.get();
  }
  dialogs_ = options_.dialogs;
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<Dialogs>();
    dialogs_ = ownDialogs_.get();
  }
  // The program's own: real time, and the engines of the game types.
  if (!options_.clock) options_.clock = &steadyClock_;
  if (!options_.engines) options_.engines = &MakeEngine;
}

Startup::~Startup() {
  // The game window goes last, as at shutdown.
  splash_.reset();
  main_.reset();
}

int Startup::DetectScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
}

void Startup::RegisterComponents() {
  // Component registration does not exist on this platform: libraries are
  // found by the loader and plugins beside the program. Nothing to start.
  registered_ = true;
  trace_ << "register";
}

frmBackGround* Startup::BackdropWindow() const { return main_ ? main_->backdrop() : nullptr; }

bool Startup::Run() {
  auto yield = [] { QCoreApplication::processEvents(); };
  auto mark = [](const char* step) { BenchMark(step); };

  // 1-2. The stored version; another one would have had the components registered.
  storedVersion_ = store_->ReadSetting(Setting::VersionOfGame);
  trace_ << "version " + storedVersion_;
  if (storedVersion_ != QLatin1String(kGameVersion)) RegisterComponents();

  // 3-4.
  splash_ = std::make_unique<SplashScreen>();
  splash_->CentreOnScreen();
  yield();

  // 5-6. The resolution fixes the layout; other values end the program in the
  // game window's load, after its message.
  const int dpi = options_.dpiOverride > 0 ? options_.dpiOverride : DetectScreenDpi();
  trace_ << QStringLiteral("dpi %1").arg(dpi);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const Metrics metrics = Metrics::For(dpi, screen ? int(screen->devicePixelRatio()) : 1);
  if (metrics.Supported()) {
    splash_->SetMetrics(metrics);
    splash_->CentreOnScreen();
    splash_->LoadPicture(
        metrics.PictureFile(options_.programFolder + "/pics/" + metrics.prefix + "splash.jpg"));
  }

  // 7.
  yield();
  splash_->show();
  trace_ << "splash";
  mark("splash");
  yield();

  // 8. The game window object holds the game and its globals; it is only
  // loaded (laid out and shown) at step 10.
  main_ = std::make_unique<MainWindow>(*store_, options_.programFolder, *dialogs_, *options_.clock,
                                       options_.engines);
  main_->SetMetrics(metrics);
  main_->commands().LoadSettings();
  // An enlarged window: the windows below are made at its size.
  if (main_->shellSettings().WindowSize != 100) main_->ApplyWindowSize();
  trace_ << "settings";
  mark("settings");

  // 9. The other windows, hidden.
  main_->LoadMusicWindow();
  trace_ << "frmMusic";
  mark("frmMusic");
  yield();
  main_->pictures().Load(main_->shellSettings().SkinNumber);
  trace_ << "frmPics";
  mark("frmPics");
  main_->LoadHighScoreWindow();
  trace_ << "frmHighScore";
  mark("frmHighScore");
  // The About box and the full-screen backdrop are made when first shown.

  // 10. The game window's load runs to its end here.
  yield();
  trace_ << "frmMain";
  const bool ok = main_->Load([this] {
    splash_->close();
    splash_.reset();
    trace_ << "splash unloaded";
  });
  if (!ok) {
    trace_ << "unsupported resolution";
    if (splash_) splash_->close();
    return false;
  }
  mark("frmMain");
  // 11.
  yield();
  trace_ << "ready";
  mark("ready");
  return true;
}

}  // namespace ostak
