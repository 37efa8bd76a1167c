#pragma once
// The start-up of the program, each step after the ones it needs: version
// check, resolution (which chooses the pictures and layout), splash,
// settings, the hidden windows, then the game window's own load.
#include <QString>
#include <QStringList>
#include <memory>

#include "core/Clock.h"
#include "core/Game.h"

namespace ostak {

class Dialogs;
class MainWindow;
class SettingsStore;
class SplashScreen;
class frmBackGround;

struct StartupOptions {
  QString programFolder;                  // where pics/, sound/, ... lie (the data folder)
  int dpiOverride = 0;                    // tests: pretend the screen has this resolution
  SettingsStore* store = nullptr;         // tests: a store in a temporary folder
  Dialogs* dialogs = nullptr;             // tests: answered message boxes
  const Clock* clock = nullptr;           // the game's time; tests: a virtual clock
  Game::EngineFactory engines = nullptr;  // the game types' engines
};

class Startup {
 public:
  explicit Startup(StartupOptions options);
  ~Startup();

  // False when the program must end at once (unsupported resolution).
  bool Run();

  // What happened, step by step ("version", "register", "dpi 96", ...).
  const QStringList& Trace() const { return trace_; }
  bool Registered() const { return registered_; }
  QString StoredVersion() const { return storedVersion_; }
  MainWindow* Main() const { return main_.get(); }
  // Made when first shown; null until then.
  frmBackGround* BackdropWindow() const;

  // The logical dots per inch of the desktop, as Qt reports them.
  static int DetectScreenDpi();

 private:
  void RegisterComponents();

  StartupOptions options_;
  std::unique_ptr<SettingsStore> ownStore_;
  std::unique_ptr<Dialogs> ownDialogs_;
  SettingsStore* store_ = nullptr;
  Dialogs* dialogs_ = nullptr;
  SteadyClock steadyClock_;
  std::unique_ptr<SplashScreen> splash_;
  std::unique_ptr<MainWindow> main_;
  QStringList trace_;
  QString storedVersion_;
  bool registered_ = false;
};

}  // namespace ostak
