// Orvane Stakkal Pro: the desktop program.
#include <QApplication>
#include <QTimer>

#include "shell/Logging.h"
#include "shell/Startup.h"
#include "shell/mainwindow/BenchMark.h"
#include "shell/mainwindow/MainWindow.h"

int main(int argc, char* argv[]) {
  ostak::BenchMark("main");
  // Quiet by default: --verbose or OSTAKPRO_VERBOSE=1 shows the toolkit's
  // messages and our own diagnostics on standard error.
  ostak::InstallLogging(ostak::VerboseRequested(argc, argv));
  // Whole logical dots per inch: 120 must read as 120, not as 96 at 1.25 scale.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Orvane Group");
  QApplication::setApplicationName("Orvane Stakkal Pro");
  ostak::BenchMark("app");

  ostak::Startup startup({});
  if (!startup.Run()) return 1;
  QObject::connect(startup.Main(), &ostak::MainWindow::Closed, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  // The benchmark reads when the window is up: the first turn of the event loop.
  // For tests of the real program: OSTAK_QUIT_AFTER_MS=n ends it n ms after the
  // device modules are in, as Exit would (counted from then, so that a slow
  // start on a busy machine still shows what the modules do).
  if (const int quitAfter = qEnvironmentVariableIntValue("OSTAK_QUIT_AFTER_MS"); quitAfter > 0)
    QObject::connect(
        startup.Main(), &ostak::MainWindow::DevicesIn, startup.Main(), [&startup, quitAfter] {
          QTimer::singleShot(quitAfter, startup.Main(), [&startup] { startup.Main()->close(); });
        });
  if (ostak::BenchMarksOn()) {
    QTimer::singleShot(0, [] {
      ostak::BenchMark("shown");
      if (ostak::BenchQuitWhenShown()) QApplication::quit();
    });
  }
  return app.exec();
}
