// Orvane Stakkal Pro: the desktop program.
#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "MainWindow.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
  const bool bench = qEnvironmentVariableIntValue("OSTAK_BENCH") == 1;
  if (bench) std::fprintf(stderr, "OSTAK_BENCH main at %lld\n", QDateTime::currentMSecsSinceEpoch());
  // Whole logical dots per inch: 120 must read as 120, not as 96 at 1.25 scale.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Orvane Group");
  QApplication::setApplicationName("Orvane Stakkal Pro");
  if (bench) std::fprintf(stderr, "OSTAK_BENCH app at %lld\n", QDateTime::currentMSecsSinceEpoch());
  QApplication::setWindowIcon(QIcon(QApplication::applicationDirPath() + "/pics/ostakpro.png"));

  ostak::Startup startup({});
  if (!startup.Run()) return 1;
  QObject::connect(startup.Main(), &ostak::MainWindow::Closed, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  if (bench) {
    // The benchmark reads when the window is up, on the wall clock.
    QTimer::singleShot(0, [] {
      std::printf("OSTAK_BENCH shown %lld\n", QDateTime::currentMSecsSinceEpoch());
      std::fflush(stdout);
    });
  }
  return app.exec();
}
