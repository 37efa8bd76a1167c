/*
 * Sends the music to the sound server through the client library's threaded main loop. Connect
 * creates the loop and context, starts the loop's thread and waits up to kConnectTimeout for the
 * context. Start connects, opens a 16-bit stereo stream sized from kBufferedMs and kRequestMs, and
 * waits for it to be ready. From then on OnWrite, on the library's thread, calls render_ for each
 * request. Stop takes everything down again, and ServerAnswers probes with a temporary instance.
 */
#include "shell/media/PulseMusicOutput.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <thread>

#include "shell/media/MediaLog.h"

namespace ostak {

namespace {
// A server that has not answered by then is taken for none.
constexpr auto kConnectTimeout = std::chrono::seconds(3);

// Waits, with the main loop locked, until `done` says the state is final.
template <typename Done>
bool WaitFor(pa_threaded_mainloop* loop, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
  for (;;) {
    // `done` returns a positive value for ready, a negative one for failed, and 0 while still
    // changing.
    if (const int result = done(); result != 0) return result > 0;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Only while connecting: the states change on the library's thread.
    pa_threaded_mainloop_unlock(loop);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pa_threaded_mainloop_lock(loop);
  }
}

// Maps the context's state onto WaitFor's convention.
int ContextDone(pa_context* c) {
  switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY: return 1;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: return -1;
    default: return 0;
  }
}

int StreamDone(pa_stream* s) {
  switch (pa_stream_get_state(s)) {
    case PA_STREAM_READY: return 1;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED: return -1;
    default: return 0;
  }
}
}  // namespace

bool PulseMusicOutput::ServerAnswers() {
  PulseMusicOutput probe;
  const bool ok = probe.Connect();
  probe.Stop();
  return ok;
}

bool PulseMusicOutput::Connect() {
  // Any earlier loop, context and stream are freed first, so Connect can be called again.
  Stop();
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) return false;
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Orvane Stakkal Pro");
  // No server is started when none runs; a null server name means the default one. On failure,
  // callers call Stop to free what was built.
  if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop_) < 0)
    return false;
  pa_threaded_mainloop_lock(loop_);
  // WaitFor expects the lock to be held.
  const bool ready = WaitFor(loop_, [this] { return ContextDone(context_); });
  pa_threaded_mainloop_unlock(loop_);
  return ready;
}

bool PulseMusicOutput::Start(int sampleRate, Render render) {
  if (!Connect()) {
    Stop();
    return false;
  }
  // Set before the stream exists, since OnWrite may run as soon as playback connects.
  render_ = std::move(render);
  // Two 16-bit channels make four bytes per frame, which OnWrite relies on.
  const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(sampleRate), 2};
  pa_buffer_attr attr{};
  // The value -1 leaves the choice to the server.
  attr.maxlength = uint32_t(-1);
  // At 44100 Hz: 1.5 s × 44100 × 4 = 264600 bytes held, and requests of 0.5 s are 88200 bytes.
  attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(kBufferedMs) * 1000, &spec));
  attr.prebuf = uint32_t(-1);
  attr.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(kRequestMs) * 1000, &spec));
  attr.fragsize = uint32_t(-1);
  pa_threaded_mainloop_lock(loop_);
  stream_ = pa_stream_new(context_, "Music", &spec, nullptr);
  bool ok = stream_ != nullptr;
  if (ok) {
    // Set before connecting, so the first request is not missed.
    pa_stream_set_write_callback(stream_, &PulseMusicOutput::OnWrite, this);
    ok = pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) ==
             0 &&
         WaitFor(loop_, [this] { return StreamDone(stream_); });
  }
  if (ok) {
    // The server may grant other sizes than those asked for; they are logged.
    const pa_buffer_attr* got = pa_stream_get_buffer_attr(stream_);
    if (got)
      qCDebug(lcMedia) << "music stream: buffer" << got->tlength << "bytes, requests of"
                       << got->minreq << "bytes";
  }
  pa_threaded_mainloop_unlock(loop_);
  if (!ok) {
    qCDebug(lcMedia) << "the sound server refused the music's stream";
    // Frees the context and loop built by Connect.
    Stop();
  }
  return ok;
}

// The library's thread, with its lock held: the server wants `bytes` more.
void PulseMusicOutput::OnWrite(pa_stream* stream, size_t bytes, void* self) {
  auto* out = static_cast<PulseMusicOutput*>(self);
  // Fewer than four bytes cannot hold a frame.
  while (bytes >= 4) {
    void* data = nullptr;
    size_t size = bytes;
    // The library may offer a buffer of another size; `size` tells how much it gave.
    if (pa_stream_begin_write(stream, &data, &size) < 0 || !data || size < 4) return;
    // Bytes short of a whole frame are left for the next request.
    const size_t frames = size / 4;
    out->render_(static_cast<int16_t*>(data), frames);
    if (pa_stream_write(stream, data, frames * 4, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    // The given buffer may exceed what was asked; min keeps `bytes` from wrapping below zero.
    bytes -= std::min(bytes, frames * 4);
  }
}

void PulseMusicOutput::Stop() {
  if (!loop_) return;
  pa_threaded_mainloop_lock(loop_);
  if (stream_) {
    // Cleared first, so nothing renders while the stream is taken down.
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  pa_threaded_mainloop_unlock(loop_);
  // Ends the library's thread: nothing renders afterwards.
  pa_threaded_mainloop_stop(loop_);
  // Freed only after the thread has stopped, which is done with the lock released.
  pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
  // Dropped last, when no thread can call it.
  render_ = nullptr;
}

}  // namespace ostak
