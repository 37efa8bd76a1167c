#pragma once
// The one way the program reads a file it did not make this run: settings,
// best-ten tables and their copies, language files, sounds, tunes, help
// pages, pictures, the renderings of tunes. A file is
// opened without waiting (a named pipe in its place would hold the program
// for ever), used only when it is a regular file, and read no further than a
// file of its kind can be long (a link to an endless device would take all
// the memory). Plain C++, so that the readers' fuzz targets and the tools
// use it too.
#include <cstddef>
#include <string>

namespace ostak {

enum class FileKind { Settings, ScoreTable, Language, Sound, Tune, Help, Replay, Picture, History };

// The most bytes a file of the kind may hold; anything longer is not ours.
constexpr std::size_t MaxBytesOf(FileKind kind) {
  constexpr std::size_t KiB = 1024, MiB = 1024 * KiB;
  switch (kind) {
    case FileKind::Settings: return 1 * MiB;     // a few dozen short values
    case FileKind::ScoreTable: return 64 * KiB;  // ten short lines
    case FileKind::Language: return 256 * KiB;   // seventy lines
    case FileKind::Sound: return 16 * MiB;       // a few seconds of sound at most
    case FileKind::Tune: return 4 * MiB;         // a long tune is a few hundred KiB
    case FileKind::Help: return 8 * MiB;         // a page of text, not a book
    case FileKind::Replay: return 1 * MiB;       // a long game is a few dozen KiB
    case FileKind::Picture: return 32 * MiB;     // a photograph for a large screen
    case FileKind::History: return 16 * MiB;     // 100,000 games of some 60 bytes
  }
  return 0;
}

struct FileRead {
  enum class Status {
    Ok,
    Missing,     // no such file (or a link to nothing)
    NotAFile,    // a folder, a named pipe, a device, a socket
    Unreadable,  // there, but the system refuses to read it (permissions)
    TooLarge,    // longer than its kind allows; bytes holds its first part
  };
  Status status = Status::Missing;
  std::string bytes;
  int error = 0;  // the system's error number where it gave one
  bool Ok() const { return status == Status::Ok; }
  // Why the file could not be used, in plain English ("" when it could).
  std::string Why() const;
};

// A file opened for reading by the one rule: without waiting, and only when it
// is a regular file; then in the ordinary blocking mode. fd is -1 when it
// could not be used, and status says why. Closed with the object.
class OpenedFile {
 public:
  explicit OpenedFile(const std::string& path);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  int fd() const { return fd_; }
  // Hands the descriptor over (to fdopen and the like): the caller closes it.
  int Release();
  FileRead::Status status() const { return status_; }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  FileRead::Status status_ = FileRead::Status::Missing;
  int error_ = 0;
};

// Reads the whole file when it is a regular file no longer than its kind allows.
FileRead ReadLimited(const std::string& path, FileKind kind);
// The same with a bound of the caller's (tests).
FileRead ReadLimited(const std::string& path, std::size_t maxBytes);

}  // namespace ostak
