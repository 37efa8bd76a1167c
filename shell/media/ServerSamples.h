#pragma once
// Effect sounds kept in the sound server's own sample cache. Each wave file is
// uploaded once; a play is then one short request that the server mixes, with
// no audio stream opened in the program (a stream per sound cost about 5 ms of
// processor time, and a game plays one at every fall step).
//
// The server is reached from its client library's own thread; every field that
// thread touches is guarded by that library's main-loop lock.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace ostak {

struct WaveFile;

class ServerSamples {
 public:
  // The sample data of one playable wave file, as it is in the file.
  struct Sound {
    QString key;
    int bitsPerSample = 0, channels = 0, sampleRate = 0;
    QByteArray samples;
  };
  // The samples of a wave file read whole; empty when its header is no good.
  static Sound FromWave(const QString& key, const WaveFile& wave);

  enum class State { Connecting, Ready, Failed };

  // Starts connecting to the user's sound server (it never starts one) and
  // uploads the sounds once connected. Returns at once.
  ServerSamples(const QString& applicationName, std::vector<Sound> sounds);
  ~ServerSamples();
  ServerSamples(const ServerSamples&) = delete;
  ServerSamples& operator=(const ServerSamples&) = delete;

  // Failed too when the server has not answered within kConnectTimeout.
  State Connection() const;
  // Whether the sound of `key` is in the server's cache. A sound the server
  // refused, or one that was no playable wave, counts as refused.
  enum class UploadState { Pending, Done, Refused };
  UploadState Upload(const QString& key) const;
  // Plays an uploaded sound lasting `durationUs`; a sound of an earlier Play
  // still playing is cut off, as the game's effects always were. False when
  // the sound is not uploaded or the server is gone.
  bool Play(const QString& key, int64_t durationUs);
  // The name of the sound in the server's cache (it names the content, so a
  // later run, or a second copy of the game, reuses it instead of adding one).
  QString ServerName(const QString& key) const;

  static constexpr std::chrono::seconds kConnectTimeout{3};

 private:
  struct Sample {
    Sound sound;
    std::string name;
    pa_stream* stream = nullptr;
    int64_t written = 0;
    UploadState state = UploadState::Pending;
  };
  static void OnContextState(pa_context* context, void* self);
  static void OnUploadState(pa_stream* stream, void* sample);
  static void OnUploadWritable(pa_stream* stream, size_t bytes, void* sample);
  static void OnPlayed(pa_context* context, uint32_t index, void* self);
  void StartUploads();
  static void EndUpload(Sample& sample, bool uploaded);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  std::chrono::steady_clock::time_point started_;
  // Guarded by the main-loop lock:
  std::map<QString, std::unique_ptr<Sample>> samples_;
  State state_ = State::Connecting;
  uint32_t lastIndex_ = UINT32_MAX;  // the server's number of the latest play
  int playsUnanswered_ = 0;
  // The UI thread's own:
  std::chrono::steady_clock::time_point lastEnds_{};
};

}  // namespace ostak
