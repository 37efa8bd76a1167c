#pragma once
// Start-up marks for scripts/bench-shell.sh: with OSTAK_BENCH set each mark goes
// to standard error with the wall clock in milliseconds, so the script can set
// them against the moment it launched the program, and the processor time of
// the calling thread.
namespace ostak {

bool BenchMarksOn();
// OSTAK_BENCH=2: a start-up run only; the program ends once its window is up.
bool BenchQuitWhenShown();
void BenchMark(const char* step);

}  // namespace ostak
