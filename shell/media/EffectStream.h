#pragma once
// Effect sounds through one stream of our own into the sound server, open for
// the program's life and paused (corked) whenever it is silent. A play hands
// the server the whole sound at once, in the server's own rate and format
// (converted once when the server has answered), so the server neither
// resamples nor asks us for more while it plays, and the stream is paused again
// as soon as the server has played it out. On a server that makes a new stream
// of every play from its sample cache (and has its session manager link it),
// this costs the server about half what the cache's plays did, and the sound
// is heard within one frame's time where the cache's took two to six.
// PulseAudio's sample cache costs it next to nothing, and a stream asking for
// a small latency makes it drive its device faster even while paused: there
// the effects stay in the cache (ServerSamples), and the stream is only for a
// server that says it runs on PipeWire.
//
// The server is reached from its client library's own thread; every field that
// thread touches is guarded by that library's main-loop lock.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "shell/media/ServerSamples.h"

struct pa_context;
struct pa_mainloop_api;
struct pa_server_info;
struct pa_time_event;
struct pa_stream;
struct pa_threaded_mainloop;

namespace ostak {

class EffectStream {
 public:
  // The sound as the stream plays it: interleaved frames in `format`.
  struct Converted {
    QByteArray bytes;
    int64_t frames = 0;
  };
  enum class Format { S16, Float32 };
  // `sound` in `channels` channels at `rate`, each sample in `format`; empty
  // when the sound is no playable wave.
  static Converted Convert(const ServerSamples::Sound& sound, int rate, int channels,
                           Format format);

  // Unsuited: the server answered, but its sample cache serves it better.
  enum class State { Connecting, Ready, Unsuited, Failed };
  // Whether the stream serves the server of this name better than its cache.
  static bool Suits(const char* serverName);
  enum class Servers { Suited, Any };

  // Starts connecting to the user's sound server (it never starts one) and
  // opens the stream once connected, on a server it suits (or any, for tests).
  // Returns at once.
  EffectStream(const QString& applicationName, std::vector<ServerSamples::Sound> sounds,
               Servers servers = Servers::Suited);
  ~EffectStream();
  EffectStream(const EffectStream&) = delete;
  EffectStream& operator=(const EffectStream&) = delete;

  // Failed too when the server has not answered within kConnectTimeout.
  State Connection() const;
  // Whether `key` can play: false for a sound that was no playable wave.
  bool Has(const QString& key) const;
  // Plays the sound of `key`, cutting off the one still playing. False when
  // the stream is not ready or the sound is unknown.
  bool Play(const QString& key);
  // Whether the stream is paused now (it is, whenever nothing plays).
  bool Paused() const;
  // The rate the sounds are played at (the server's own); 0 before it answered.
  int Rate() const;

  static constexpr std::chrono::seconds kConnectTimeout{3};
  // The latency asked of the server: the effects are heard at once.
  static constexpr int kLatencyMs = 10;

 private:
  static void OnContextState(pa_context* context, void* self);
  static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnUnderflow(pa_stream* stream, void* self);
  static void OnDryTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                         void* self);
  void RanDry();
  void Cork(bool paused);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  std::chrono::steady_clock::time_point started_;
  const bool anyServer_;
  // Guarded by the main-loop lock:
  std::vector<ServerSamples::Sound> sounds_;  // until converted
  std::map<QString, Converted> converted_;
  pa_stream* stream_ = nullptr;
  State state_ = State::Connecting;
  int rate_ = 0;
  bool paused_ = true;
  bool holds_ = false;  // something written since the stream last ran dry
  std::chrono::steady_clock::time_point playEnds_{};  // the latest sound's end, at the earliest
  pa_time_event* dryTimer_ = nullptr;
};

}  // namespace ostak
