#pragma once
// A tune that has played to its end is kept as the sound the synthesiser made
// of it, in the player's cache folder; when it plays again that sound is read
// back instead of synthesised: the same samples, for the cost of reading a
// file, where synthesising our tunes takes up to a percent of a core (they
// sound 15 to 54 voices at once).
//
// A rendering is named after everything that decides its sound: the tune's
// bytes, the soundfont (path, size, change time), the synthesiser's version
// and the game's synthesis choices; a change of any of them is another
// rendering. A rendering that is cut short or damaged is thrown away when it
// is opened, and the tune is synthesised (and kept) anew; a folder that cannot
// be written only means that the tunes are synthesised every time.
//
// The writer and the reader run on the audio thread: plain file calls, and
// no allocation once they are made.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "shell/media/SynthChoices.h"

namespace ostak {

// While a rendering is kept the synthesiser is called for pieces this long:
// the player tells a tune's end only at the end of a call, and the rendering
// ends with the piece that reached it (46 ms at the game's rate).
inline constexpr int kRenderedPieceFrames = 1024;

QString RenderedTuneName(const QByteArray& tune, const QString& soundFont,
                         const SynthChoices& choices);

class RenderedTuneWriter {
 public:
  // Starts keeping a rendering called `name` in `folder` (made when missing);
  // null when it cannot be written there.
  static std::unique_ptr<RenderedTuneWriter> Begin(const QString& folder, const QString& name,
                                                   int sampleRate);
  ~RenderedTuneWriter();  // an unfinished rendering leaves nothing behind
  RenderedTuneWriter(const RenderedTuneWriter&) = delete;
  RenderedTuneWriter& operator=(const RenderedTuneWriter&) = delete;

  // Interleaved stereo frames, in playing order. A write that fails (a full
  // disk) gives the rendering up.
  void Append(const int16_t* samples, size_t frames);
  // The tune has ended with the frames appended so far: the rendering is
  // completed and put in place, for the next time it plays.
  bool Finish();
  bool Finished() const { return finished_; }
  // Still taking frames: neither finished nor given up.
  bool Writing() const { return file_ != nullptr; }
  uint64_t Frames() const { return frames_; }

 private:
  RenderedTuneWriter() = default;
  void GiveUp();

  FILE* file_ = nullptr;
  std::string partPath_, finalPath_;
  uint32_t sampleRate_ = 0;
  uint64_t frames_ = 0;
  uint64_t checksum_ = 0;
  bool finished_ = false;
};

class RenderedTuneReader {
 public:
  // The rendering called `name`, checked whole; null when there is none, or
  // when it is damaged or made at another rate (then it is removed).
  static std::unique_ptr<RenderedTuneReader> Open(const QString& folder, const QString& name,
                                                  int sampleRate);
  ~RenderedTuneReader();
  RenderedTuneReader(const RenderedTuneReader&) = delete;
  RenderedTuneReader& operator=(const RenderedTuneReader&) = delete;

  // Fills `frames` interleaved stereo frames: the tune's, then silence once it
  // has ended. Returns how many were the tune's.
  size_t Read(int16_t* samples, size_t frames);
  uint64_t Frames() const { return frames_; }

 private:
  RenderedTuneReader() = default;

  FILE* file_ = nullptr;
  uint64_t frames_ = 0;
  uint64_t read_ = 0;
};

// Removes the renderings used least lately until `folder` holds at most
// `maxBytes` of them, and what unfinished renderings crashed programs left.
void TrimRenderedTunes(const QString& folder, qint64 maxBytes);

}  // namespace ostak
