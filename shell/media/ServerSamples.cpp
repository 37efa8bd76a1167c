/*
 * Keeps effect sounds in the sound server's sample cache. The constructor keeps the sounds with a
 * valid format, names each after its content, and starts the client library's threaded loop, which
 * connects without spawning a server. When the context turns ready, OnContextState calls
 * StartUploads, which opens one upload stream per sample; OnUploadWritable feeds it bytes and
 * finishes it, and OnUploadState ends it through EndUpload, which drops the local bytes. Play runs
 * on the UI thread under the loop lock: it cuts off the previous sound and asks the server to play
 * the sample by name, and OnPlayed records the number the server gives each play.
 */
#include "shell/media/ServerSamples.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/scache.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <QFile>
#include <algorithm>

#include "shell/media/MediaLog.h"
#include "shell/media/WavInfo.h"

namespace ostak {
namespace {

// Holds the client library's main-loop lock for a scope.
class LoopLock {
 public:
  // The lock is taken here and released in the destructor, so every return inside a locked scope
  // unlocks.
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

// Any other width gives PA_SAMPLE_INVALID, which fails pa_sample_spec_valid, so the constructor
// leaves that sound out.
pa_sample_format_t SampleFormat(int bitsPerSample) {
  switch (bitsPerSample) {
    case 8: return PA_SAMPLE_U8;  // 8-bit wave samples are unsigned
    case 16: return PA_SAMPLE_S16LE;
    case 24: return PA_SAMPLE_S24LE;
    case 32: return PA_SAMPLE_S32LE;
    default: return PA_SAMPLE_INVALID;
  }
}

pa_sample_spec SpecOf(const ServerSamples::Sound& sound) {
  pa_sample_spec spec{};
  spec.format = SampleFormat(sound.bitsPerSample);
  spec.rate = static_cast<uint32_t>(sound.sampleRate);
  spec.channels = static_cast<uint8_t>(sound.channels);
  return spec;
}

// FNV-1a over the format and the samples: the cache name changes with the content.
uint64_t ContentHash(const ServerSamples::Sound& sound) {
  // 64-bit FNV offset basis and prime. Because the format is mixed in too, the same sample bytes
  // at another rate or channel count get another name.
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](const char* bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
      hash ^= static_cast<unsigned char>(bytes[i]);
      hash *= 1099511628211ull;
    }
  };
  const int format[] = {sound.bitsPerSample, sound.channels, sound.sampleRate};
  mix(reinterpret_cast<const char*>(format), sizeof format);
  mix(sound.samples.constData(), sound.samples.size());
  return hash;
}

// For example, key "Win.wav" with hash 0x1a2b gives "ostakpro-Win-0000000000001a2b": the hash is
// written as 16 zero-padded hex digits.
std::string CacheName(const ServerSamples::Sound& sound) {
  QString base = sound.key;
  base.remove(QLatin1String(".wav"), Qt::CaseInsensitive);
  return QStringLiteral("ostakpro-%1-%2")
      .arg(base)
      .arg(ContentHash(sound), 16, 16, QLatin1Char('0'))
      .toStdString();
}

}  // namespace

ServerSamples::Sound ServerSamples::FromWave(const QString& key, const WaveFile& wave) {
  const WavInfo& info = wave.info;
  Sound sound{key, info.bitsPerSample, info.channels, info.sampleRate, {}};
  // Here the Sound keeps its format but gets no samples, so the constructor skips it.
  if (!info.ok || info.dataOffset > wave.bytes.size()) return sound;
  sound.samples =
      QByteArray(wave.bytes.data() + info.dataOffset, static_cast<qsizetype>(info.dataBytes));
  // Only whole frames: the server refuses a sample with a broken last frame.
  const qsizetype frame = qsizetype(info.channels) * (info.bitsPerSample / 8);
  // For example, 16-bit stereo has 4-byte frames, so 1027 bytes become 1024. A zero frame size
  // skips the cut, which avoids taking a remainder by zero.
  if (frame > 0) sound.samples.truncate(sound.samples.size() - sound.samples.size() % frame);
  return sound;
}

ServerSamples::ServerSamples(const QString& applicationName, std::vector<Sound> sounds)
    : started_(std::chrono::steady_clock::now()) {
  for (auto& sound : sounds) {
    const pa_sample_spec spec = SpecOf(sound);
    // A skipped sound never enters samples_, so Upload reports it Refused and ServerName gives an
    // empty name.
    if (sound.samples.isEmpty() || !pa_sample_spec_valid(&spec)) continue;
    auto sample = std::make_unique<Sample>();
    sample->name = CacheName(sound);
    sample->sound = std::move(sound);
    // A second sound with the same key replaces the first.
    samples_[sample->sound.key] = std::move(sample);
  }
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) {
    // context_ stays null here, so the public methods skip the lock and the destructor frees only
    // the loop.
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
  // The callback is set before connecting, so no state change is missed.
  pa_context_set_state_callback(context_, &ServerSamples::OnContextState, this);
  // Never start a server: a machine without one plays the effects another way.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop_) < 0) {
    // context_ stays set, so the destructor still disconnects and releases it.
    qCDebug(lcMedia) << "no sound server for the effect sounds:"
                     << pa_strerror(pa_context_errno(context_));
    state_ = State::Failed;
  }
}

ServerSamples::~ServerSamples() {
  if (context_) {
    {
      // Callbacks are cleared and streams released under the lock, so the loop thread cannot reach
      // a Sample or this object while they go away.
      LoopLock lock(loop_);
      for (auto& [key, sample] : samples_) {
        if (!sample->stream) continue;
        pa_stream_set_state_callback(sample->stream, nullptr, nullptr);
        pa_stream_set_write_callback(sample->stream, nullptr, nullptr);
        pa_stream_disconnect(sample->stream);
        pa_stream_unref(sample->stream);
        sample->stream = nullptr;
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

ServerSamples::State ServerSamples::Connection() const {
  State state;
  if (context_) {
    // OnContextState writes state_ on the loop thread, so state_ is read under the lock. Without a
    // context no loop runs, and it is read directly.
    LoopLock lock(loop_);
    state = state_;
  } else {
    state = state_;
  }
  // The timeout is applied on each read and never stored: state_ stays Connecting, so if the
  // server becomes ready later, Connection returns Ready again.
  if (state == State::Connecting && std::chrono::steady_clock::now() - started_ > kConnectTimeout)
    return State::Failed;
  return state;
}

ServerSamples::UploadState ServerSamples::Upload(const QString& key) const {
  auto it = samples_.find(key);
  // Entries are only added in the constructor, so the lookup needs no lock; the upload state
  // inside is written on the loop thread.
  if (!context_ || it == samples_.end()) return UploadState::Refused;
  LoopLock lock(loop_);
  return it->second->state;
}

QString ServerSamples::ServerName(const QString& key) const {
  auto it = samples_.find(key);  // the names never change after construction
  return it == samples_.end() ? QString() : QString::fromStdString(it->second->name);
}

bool ServerSamples::Play(const QString& key, int64_t durationUs) {
  if (!context_) return false;
  const auto now = std::chrono::steady_clock::now();
  LoopLock lock(loop_);
  auto it = samples_.find(key);
  if (state_ != State::Ready || it == samples_.end() || it->second->state != UploadState::Done)
    return false;
  // The sound before is cut off. One whose number has not come back yet is
  // cut off by OnPlayed when it comes.
  if (now < lastEnds_ && playsUnanswered_ == 0 && lastIndex_ != PA_INVALID_INDEX) {
    // The previous play is killed only while its expected end is still ahead and its server number
    // has arrived. For example, a 300 ms sound played 100 ms before this one is cut.
    if (pa_operation* kill = pa_context_kill_sink_input(context_, lastIndex_, nullptr, nullptr))
      pa_operation_unref(kill);
  }
  pa_operation* play =
      pa_context_play_sample_with_proplist(context_, it->second->name.c_str(), nullptr,
                                           PA_VOLUME_NORM, nullptr, &ServerSamples::OnPlayed, this);
  if (!play) return false;
  pa_operation_unref(play);
  // Counts the requests whose number has not come back yet; OnPlayed takes one off for each
  // answer.
  ++playsUnanswered_;
  lastEnds_ = now + std::chrono::microseconds(durationUs);
  return true;
}

void ServerSamples::OnPlayed(pa_context* context, uint32_t index, void* self) {
  auto* samples = static_cast<ServerSamples*>(self);
  // An invalid index from a failed play is stored as well, so the next Play then kills nothing.
  --samples->playsUnanswered_;
  samples->lastIndex_ = index;
  // A later sound was asked for before this one's number came: it cuts this one off.
  if (samples->playsUnanswered_ > 0 && index != PA_INVALID_INDEX) {
    if (pa_operation* kill = pa_context_kill_sink_input(context, index, nullptr, nullptr))
      pa_operation_unref(kill);
  }
}

void ServerSamples::OnContextState(pa_context* context, void* self) {
  auto* samples = static_cast<ServerSamples*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      samples->state_ = State::Ready;
      // Play succeeds only for a sample whose upload later reaches Done, even though the state is
      // already Ready.
      samples->StartUploads();
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      // Logs only on the first loss, so a failed connection that then terminates is not reported
      // twice.
      if (samples->state_ != State::Failed)
        qCDebug(lcMedia) << "the sound server for the effect sounds is gone:"
                         << pa_strerror(pa_context_errno(context));
      samples->state_ = State::Failed;
      break;
    default: break;
  }
}

void ServerSamples::StartUploads() {
  for (auto& [key, sample] : samples_) {
    const pa_sample_spec spec = SpecOf(sample->sound);
    sample->stream = pa_stream_new(context_, sample->name.c_str(), &spec, nullptr);
    if (!sample->stream) {
      EndUpload(*sample, false);
      continue;
    }
    // The Sample is passed as callback data; it sits behind a unique_ptr, so its address stays
    // fixed.
    pa_stream_set_state_callback(sample->stream, &ServerSamples::OnUploadState, sample.get());
    pa_stream_set_write_callback(sample->stream, &ServerSamples::OnUploadWritable, sample.get());
    // The upload is declared with its full byte length; the server then asks for the bytes through
    // OnUploadWritable.
    if (pa_stream_connect_upload(sample->stream,
                                 static_cast<size_t>(sample->sound.samples.size())) < 0)
      EndUpload(*sample, false);
  }
}

void ServerSamples::OnUploadWritable(pa_stream* stream, size_t bytes, void* data) {
  auto& sample = *static_cast<Sample*>(data);
  const auto total = static_cast<int64_t>(sample.sound.samples.size());
  // Writes at most what is left. For example, with 10000 bytes, 8192 written and 4096 asked for,
  // it writes 1808. A failed write leaves `written` unchanged, to be retried on the next call.
  const int64_t count = std::min<int64_t>(static_cast<int64_t>(bytes), total - sample.written);
  if (count > 0 && pa_stream_write(stream, sample.sound.samples.constData() + sample.written,
                                   static_cast<size_t>(count), nullptr, 0, PA_SEEK_RELATIVE) == 0)
    sample.written += count;
  if (sample.written >= total) {
    // Removing the callback keeps the upload from being finished twice; the stream then terminates
    // and reaches OnUploadState.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_finish_upload(stream);
  }
}

void ServerSamples::OnUploadState(pa_stream* stream, void* data) {
  auto& sample = *static_cast<Sample*>(data);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_TERMINATED: EndUpload(sample, true); break;  // finished uploads end this way
    case PA_STREAM_FAILED:
      qCDebug(lcMedia).noquote() << "the sound server refused" << sample.sound.key << ":"
                                 << pa_strerror(pa_context_errno(pa_stream_get_context(stream)));
      EndUpload(sample, false);
      break;
    default: break;
  }
}

void ServerSamples::EndUpload(Sample& sample, bool uploaded) {
  // A stream that ended before every byte was written counts as refused.
  const bool whole = sample.written == static_cast<int64_t>(sample.sound.samples.size());
  sample.state = uploaded && whole ? UploadState::Done : UploadState::Refused;
  // The bytes go on refusal too; the toolkit plays from the file.
  sample.sound.samples = QByteArray();  // the server keeps its own copy
  // The stream is null when pa_stream_new failed.
  if (!sample.stream) return;
  pa_stream_set_state_callback(sample.stream, nullptr, nullptr);
  pa_stream_set_write_callback(sample.stream, nullptr, nullptr);
  pa_stream_unref(sample.stream);
  sample.stream = nullptr;
}

}  // namespace ostak
