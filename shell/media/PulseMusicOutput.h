#pragma once
// The music's stream into the sound server: the synthesiser renders straight
// into the server's request, on the client library's own thread, in large
// pieces. The synthesiser's own output for the server asked for a small piece
// of every period and woke two threads for each (twice as much processor time
// as the synthesis itself); this one wakes one thread about twice a second.
//
// Stop never waits for the server: it drops what the stream holds and returns
// once the library's thread has ended, after at most the one request it was
// rendering.
#include <cstddef>
#include <cstdint>
#include <functional>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace ostak {

class PulseMusicOutput {
 public:
  // Fills `frames` stereo frames of 16-bit samples, interleaved.
  using Render = std::function<void(int16_t* samples, size_t frames)>;

  // How much the stream holds ahead of what is heard, and how much the server
  // asks for at a time. The server runs its device with what the stream holds
  // beyond two requests: with no more than that it drove the device every
  // half millisecond, which cost the server 3 % of a core for our music.
  static constexpr int kBufferedMs = 1500;
  static constexpr int kRequestMs = 500;
  static constexpr int kDeviceLatencyMs = kBufferedMs - 2 * kRequestMs;
  static_assert(kDeviceLatencyMs >= 250, "the sound server would drive its device too often");

  PulseMusicOutput() = default;
  ~PulseMusicOutput() { Stop(); }
  PulseMusicOutput(const PulseMusicOutput&) = delete;
  PulseMusicOutput& operator=(const PulseMusicOutput&) = delete;

  // Whether the user's sound server answers (it is never started for us).
  static bool ServerAnswers();
  // Connects and starts playing what `render` gives; false when the server
  // does not answer or refuses the stream.
  bool Start(int sampleRate, Render render);
  void Stop();
  bool Running() const { return loop_ != nullptr; }

 private:
  bool Connect();
  static void OnWrite(pa_stream* stream, size_t bytes, void* self);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  Render render_;
};

}  // namespace ostak
