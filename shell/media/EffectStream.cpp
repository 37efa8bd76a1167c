#include "shell/media/EffectStream.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "shell/media/MediaLog.h"

namespace ostak {
namespace {

class LoopLock {
 public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

// The longest sound the stream takes at once: the game never holds longer for one.
constexpr int64_t kLongestSoundMs = 5000;
// The stream pauses this long after the latest sound's end (the server of
// the PulseAudio protocol on PipeWire never reports a stream running dry):
// while it runs, the server's graph runs at the stream's small latency.
constexpr int kRunDryMarginMs = 20;

// One channel's samples as -1..1.
std::vector<std::vector<float>> Decode(const ServerSamples::Sound& sound) {
  const int bytes = sound.bitsPerSample / 8;
  if (sound.bitsPerSample % 8 != 0 || bytes < 1 || bytes > 4 || sound.channels < 1) return {};
  const qsizetype frameBytes = qsizetype(bytes) * sound.channels;
  const qsizetype frames = sound.samples.size() / frameBytes;
  std::vector<std::vector<float>> channels(size_t(sound.channels),
                                           std::vector<float>(size_t(frames)));
  const auto* data = reinterpret_cast<const unsigned char*>(sound.samples.constData());
  for (qsizetype f = 0; f < frames; ++f) {
    for (int c = 0; c < sound.channels; ++c) {
      const unsigned char* s = data + f * frameBytes + qsizetype(c) * bytes;
      float v;
      if (bytes == 1) {
        v = (float(s[0]) - 128.0f) / 128.0f;  // 8-bit wave samples are unsigned
      } else {
        // Little-endian, signed: the top byte carries the sign.
        int32_t x = 0;
        for (int b = 0; b < bytes; ++b) x |= int32_t(s[b]) << (8 * (b + 4 - bytes));
        v = float(double(x) / 2147483648.0);
      }
      channels[size_t(c)][size_t(f)] = v;
    }
  }
  return channels;
}

// Windowed-sinc resampling, once per sound: the server then plays it as it is.
std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
  if (from == to || in.empty()) return in;
  constexpr int kHalfTaps = 16;
  const double ratio = double(to) / from;
  const double cutoff = std::min(1.0, ratio) * 0.95;  // of the input's Nyquist
  const auto outFrames = size_t(std::llround(double(in.size()) * ratio));
  std::vector<float> out(outFrames);
  const double reach = kHalfTaps / std::min(1.0, cutoff);
  for (size_t i = 0; i < outFrames; ++i) {
    const double centre = double(i) / ratio;
    const auto first = std::max<int64_t>(0, int64_t(std::ceil(centre - reach)));
    const auto last =
        std::min<int64_t>(int64_t(in.size()) - 1, int64_t(std::floor(centre + reach)));
    double sum = 0;
    for (int64_t k = first; k <= last; ++k) {
      const double x = (double(k) - centre) * cutoff;
      const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * (double(k) - centre) / reach);
      sum += double(in[size_t(k)]) * cutoff * sinc * w;
    }
    out[i] = float(sum);
  }
  return out;
}

}  // namespace

EffectStream::Converted EffectStream::Convert(const ServerSamples::Sound& sound, int rate,
                                              int channels, Format format) {
  Converted result;
  if (sound.sampleRate <= 0 || rate <= 0 || channels < 1) return result;
  auto decoded = Decode(sound);
  if (decoded.empty() || decoded[0].empty()) return result;
  const auto longest = size_t(int64_t(sound.sampleRate) * kLongestSoundMs / 1000);
  std::vector<std::vector<float>> out;
  for (int c = 0; c < channels; ++c) {
    // Mono to both sides; more channels than the server's: the first ones.
    auto& source = decoded[size_t(std::min<int>(c, int(decoded.size()) - 1))];
    if (source.size() > longest) source.resize(longest);
    out.push_back(Resample(source, sound.sampleRate, rate));
  }
  result.frames = int64_t(out[0].size());
  const int sampleBytes = format == Format::Float32 ? 4 : 2;
  result.bytes.resize(qsizetype(result.frames) * channels * sampleBytes);
  char* to = result.bytes.data();
  for (int64_t f = 0; f < result.frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const float v = std::clamp(out[size_t(c)][size_t(f)], -1.0f, 1.0f);
      if (format == Format::Float32) {
        std::memcpy(to, &v, 4);
      } else {
        const auto s = int16_t(std::lrint(v * 32767.0f));
        std::memcpy(to, &s, 2);
      }
      to += sampleBytes;
    }
  }
  return result;
}

bool EffectStream::Suits(const char* serverName) {
  return std::strstr(serverName, "PipeWire") != nullptr;
}

EffectStream::EffectStream(const QString& applicationName, std::vector<ServerSamples::Sound> sounds,
                           Servers servers)
    : started_(std::chrono::steady_clock::now()),
      anyServer_(servers == Servers::Any),
      sounds_(std::move(sounds)) {
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) {
    state_ = State::Failed;
    return;
  }
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, applicationName.toUtf8().constData());
  pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
  context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), nullptr, properties);
  pa_proplist_free(properties);
  if (!context_) {
    state_ = State::Failed;
    return;
  }
  pa_context_set_state_callback(context_, &EffectStream::OnContextState, this);
  // Never start a server: a machine without one plays the effects another way.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop_) < 0) {
    qCDebug(lcMedia) << "no sound server for the effect sounds:"
                     << pa_strerror(pa_context_errno(context_));
    state_ = State::Failed;
  }
}

EffectStream::~EffectStream() {
  if (context_) {
    {
      LoopLock lock(loop_);
      if (dryTimer_) pa_threaded_mainloop_get_api(loop_)->time_free(dryTimer_);
      dryTimer_ = nullptr;
      if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
      }
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
    }
    // After this the library's thread has ended: no callback can reach us.
    pa_threaded_mainloop_stop(loop_);
    pa_context_unref(context_);
  }
  if (loop_) pa_threaded_mainloop_free(loop_);
}

EffectStream::State EffectStream::Connection() const {
  State state;
  if (context_) {
    LoopLock lock(loop_);
    state = state_;
  } else {
    state = state_;  // no library thread: only the constructor set it
  }
  if (state == State::Connecting && std::chrono::steady_clock::now() - started_ > kConnectTimeout)
    return State::Failed;
  return state;
}

bool EffectStream::Has(const QString& key) const {
  if (!context_) return false;
  LoopLock lock(loop_);
  if (state_ != State::Ready) return false;
  const auto it = converted_.find(key);
  return it != converted_.end() && it->second.frames > 0;
}

bool EffectStream::Paused() const {
  if (!context_) return true;
  LoopLock lock(loop_);
  return paused_;
}

int EffectStream::Rate() const {
  if (!context_) return 0;
  LoopLock lock(loop_);
  return rate_;
}

bool EffectStream::Play(const QString& key) {
  if (!context_) return false;
  LoopLock lock(loop_);
  const auto it = converted_.find(key);
  if (state_ != State::Ready || !stream_ || it == converted_.end() || it->second.frames == 0)
    return false;
  // What still plays of the sound before is dropped: the new one cuts it off.
  if (holds_) {
    if (pa_operation* flush = pa_stream_flush(stream_, nullptr, nullptr)) pa_operation_unref(flush);
  }
  // Written where the server reads now: a stream that ran dry has read on
  // past what was written, and a sound written there would never be heard.
  const QByteArray& bytes = it->second.bytes;
  if (pa_stream_write(stream_, bytes.constData(), size_t(bytes.size()), nullptr, 0,
                      PA_SEEK_RELATIVE_ON_READ) < 0)
    return false;
  holds_ = true;
  const auto lasts = std::chrono::microseconds(it->second.frames * 1000000 / rate_);
  playEnds_ = std::chrono::steady_clock::now() + lasts;
  // The safety net for a server that never reports the stream running dry.
  const pa_usec_t dry = pa_rtclock_now() + pa_usec_t(lasts.count()) +
                        pa_usec_t(kLatencyMs + kRunDryMarginMs) * PA_USEC_PER_MSEC;
  if (dryTimer_) {
    pa_context_rttime_restart(context_, dryTimer_, dry);
  } else {
    dryTimer_ = pa_context_rttime_new(context_, dry, &EffectStream::OnDryTimer, this);
  }
  if (paused_) Cork(false);
  return true;
}

void EffectStream::Cork(bool paused) {
  paused_ = paused;
  if (pa_operation* cork = pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr))
    pa_operation_unref(cork);
}

void EffectStream::OnContextState(pa_context* context, void* self) {
  auto* effects = static_cast<EffectStream*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      if (pa_operation* info =
              pa_context_get_server_info(context, &EffectStream::OnServerInfo, effects))
        pa_operation_unref(info);
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      if (effects->state_ != State::Failed)
        qCDebug(lcMedia) << "the sound server for the effect sounds is gone:"
                         << pa_strerror(pa_context_errno(context));
      effects->state_ = State::Failed;
      break;
    default: break;
  }
}

// The server's own rate and format: the sounds are converted to them once.
void EffectStream::OnServerInfo(pa_context* context, const pa_server_info* info, void* self) {
  auto* effects = static_cast<EffectStream*>(self);
  if (!effects->anyServer_ && !(info && info->server_name && Suits(info->server_name))) {
    effects->state_ = State::Unsuited;
    return;
  }
  pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 2};
  if (info && pa_sample_spec_valid(&info->sample_spec)) {
    spec.rate = info->sample_spec.rate;
    spec.channels = uint8_t(std::min<int>(2, info->sample_spec.channels));
    if (info->sample_spec.format == PA_SAMPLE_FLOAT32LE) spec.format = PA_SAMPLE_FLOAT32LE;
  }
  const Format format = spec.format == PA_SAMPLE_FLOAT32LE ? Format::Float32 : Format::S16;
  size_t longest = 0;
  for (const auto& sound : effects->sounds_) {
    Converted converted = Convert(sound, int(spec.rate), spec.channels, format);
    longest = std::max(longest, size_t(converted.bytes.size()));
    effects->converted_[sound.key] = std::move(converted);
  }
  effects->sounds_.clear();
  effects->rate_ = int(spec.rate);
  effects->stream_ = pa_stream_new(context, "Effects", &spec, nullptr);
  if (!effects->stream_) {
    effects->state_ = State::Failed;
    return;
  }
  // A small latency, so that a sound is heard at once; a buffer that holds
  // the longest sound whole, so that the server never asks for more of it.
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(std::max(longest, pa_usec_to_bytes(PA_USEC_PER_SEC, &spec)));
  attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(kLatencyMs) * PA_USEC_PER_MSEC, &spec));
  attr.prebuf = 0;  // plays what it has, at once
  attr.minreq = uint32_t(-1);
  attr.fragsize = uint32_t(-1);
  pa_stream_set_state_callback(effects->stream_, &EffectStream::OnStreamState, effects);
  pa_stream_set_underflow_callback(effects->stream_, &EffectStream::OnUnderflow, effects);
  const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_playback(effects->stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
    effects->state_ = State::Failed;
}

void EffectStream::OnStreamState(pa_stream* stream, void* self) {
  auto* effects = static_cast<EffectStream*>(self);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: effects->state_ = State::Ready; break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      qCDebug(lcMedia) << "the sound server refused the effects' stream:"
                       << pa_strerror(pa_context_errno(pa_stream_get_context(stream)));
      effects->state_ = State::Failed;
      break;
    default: break;
  }
}

// The stream ran dry: the sound is played out, the stream pauses.
void EffectStream::OnUnderflow(pa_stream*, void* self) {
  auto* effects = static_cast<EffectStream*>(self);
  // A sound written since cannot have played out yet: the report is of the one before.
  if (std::chrono::steady_clock::now() < effects->playEnds_) return;
  effects->RanDry();
}

void EffectStream::OnDryTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
  auto* effects = static_cast<EffectStream*>(self);
  if (effects->holds_) effects->RanDry();
}

void EffectStream::RanDry() {
  holds_ = false;
  if (!paused_ && stream_) Cork(true);
}

}  // namespace ostak
