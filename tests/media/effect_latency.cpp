// The effect sounds' latency into the sound server, as the game plays them:
// from the moment the game asks for an effect to the moment its first sample
// comes out of the sink's monitor. That includes the monitor's own delay, so
// it is an upper bound of the time to the sink's mix. Optionally with the music's stream playing
// (silence, so that only the effect is heard on the monitor). Prints the figures; asserts nothing
// (scripts/bench-servers.sh).
//   ostak_effect_latency SINK [--music] [--plays N]
// PULSE_SERVER names the server; the sounds are the build's own.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/media/PulseMusicOutput.h"
#include "shell/media/SoundPlayer.h"
#include "shell/media/SynthChoices.h"

using namespace ostak;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
constexpr int kChunkFrames = 96;  // 2 ms read at a time
constexpr int kThreshold = 64;    // of 32767: the effect, not rounding noise

// The monitor of `sink`, in small pieces, with the least latency the server gives.
pa_simple* OpenMonitor(const char* sink) {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.fragsize = kChunkFrames * 2;
  const std::string monitor = std::string(sink) + ".monitor";
  int error = 0;
  pa_simple* simple = pa_simple_new(nullptr, "effect latency probe", PA_STREAM_RECORD,
                                    monitor.c_str(), "monitor", &spec, nullptr, &attr, &error);
  if (!simple) std::fprintf(stderr, "effect latency: no monitor: %s\n", pa_strerror(error));
  return simple;
}

// Reads until a sample above the threshold, or `limit`; the time it came, or
// Clock's epoch when nothing came.
Clock::time_point FirstSound(pa_simple* monitor, Clock::time_point limit) {
  int16_t chunk[kChunkFrames];
  int error = 0;
  while (Clock::now() < limit) {
    if (pa_simple_read(monitor, chunk, sizeof chunk, &error) < 0) return {};
    const auto read = Clock::now();
    for (int16_t sample : chunk)
      if (std::abs(sample) >= kThreshold) return read;
  }
  return {};
}

// Reads what the monitor holds until it has been silent for `quiet`.
void Drain(pa_simple* monitor, std::chrono::milliseconds quiet) {
  int16_t chunk[kChunkFrames];
  int error = 0;
  auto silentSince = Clock::now();
  while (Clock::now() - silentSince < quiet) {
    if (pa_simple_read(monitor, chunk, sizeof chunk, &error) < 0) return;
    for (int16_t s : chunk)
      if (std::abs(s) >= kThreshold) silentSince = Clock::now();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: ostak_effect_latency SINK [--music] [--plays N]\n");
    return 2;
  }
  const char* sink = argv[1];
  bool music = false;
  int plays = 20;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--music")) music = true;
    if (!std::strcmp(argv[i], "--plays") && i + 1 < argc) plays = std::atoi(argv[++i]);
  }
  PulseMusicOutput musicOut;
  if (music && !musicOut.Start(int(SynthChoices{}.sampleRate), [](int16_t* samples, size_t frames) {
        std::memset(samples, 0, frames * 4);
      })) {
    std::fprintf(stderr, "effect latency: the music's stream was refused\n");
    return 1;
  }
  SoundPlayer player([] { return true; }, QStringLiteral(OSTAK_SOUND_FOLDER));
  // The sounds reach the server's cache (or its stream) in the first moments.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 1500) {
    app.processEvents();
    QThread::msleep(10);
  }
  pa_simple* monitor = OpenMonitor(sink);
  if (!monitor) return 1;
  Drain(monitor, std::chrono::milliseconds(300));
  std::vector<double> delays;
  int lost = 0;
  for (int play = 0; play < plays; ++play) {
    const auto asked = Clock::now();
    player.PlaySound(QStringLiteral("Down.wav"));
    const auto heard = FirstSound(monitor, asked + std::chrono::seconds(1));
    if (heard == Clock::time_point{}) {
      ++lost;
    } else {
      delays.push_back(std::chrono::duration<double, std::milli>(heard - asked).count());
    }
    app.processEvents();
    // After the sound: silence as in a game between two fall steps.
    Drain(monitor, std::chrono::milliseconds(400 + 37 * (play % 7)));
  }
  pa_simple_free(monitor);
  std::sort(delays.begin(), delays.end());
  if (delays.empty()) {
    std::printf("effect latency%s: none of %d plays heard\n", music ? " with music" : "", plays);
    return 1;
  }
  std::printf(
      "effect latency%s: median %.1f ms, worst %.1f ms, best %.1f ms over %zu plays; %d lost\n",
      music ? " with music" : "", delays[delays.size() / 2], delays.back(), delays.front(),
      delays.size(), lost);
  return 0;
}
