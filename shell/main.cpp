// Orvane Stakkal Pro: the desktop program.
#include <QApplication>
#include <QTimer>

#include "BenchMark.h"
#include "MainWindow.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
  ostak::BenchMark("main");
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
  if (ostak::BenchMarksOn()) {
    QTimer::singleShot(0, [] {
      ostak::BenchMark("shown");
      if (ostak::BenchQuitWhenShown()) QApplication::quit();
    });
  }
  return app.exec();
}
