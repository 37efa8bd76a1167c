#include "shell/mainwindow/BenchMark.h"

#include <QDateTime>
#include <QtGlobal>
#include <cstdio>
#include <ctime>

namespace ostak {

namespace {
int BenchMode() {
  static const int mode = qEnvironmentVariableIntValue("OSTAK_BENCH");
  return mode;
}
}  // namespace

bool BenchMarksOn() { return BenchMode() == 1 || BenchMode() == 2; }
bool BenchQuitWhenShown() { return BenchMode() == 2; }

void BenchMark(const char* step) {
  if (!BenchMarksOn()) return;
  // Then the user interface thread's own processor time, which a busy machine
  // does not stretch as it stretches the wall clock.
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  std::fprintf(stderr, "OSTAK_BENCH %s %lld %.1f\n", step, QDateTime::currentMSecsSinceEpoch(),
               cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
}

}  // namespace ostak
