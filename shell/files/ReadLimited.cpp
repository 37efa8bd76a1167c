/*
 * Opens files without waiting and reads them up to a bound. OpenedFile opens with O_NONBLOCK,
 * keeps the descriptor only for a regular file, and then switches it back to blocking. ReadLimited
 * reads through it in growing chunks and marks anything past the bound TooLarge. FileRead::Why
 * turns the resulting status into words.
 */
#include "shell/files/ReadLimited.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostak {
std::string FileRead::Why() const {
  switch (status) {
    case Status::Ok: return {};
    // The system's message is used when an error number was saved; a status set without one falls
    // back to the fixed text.
    case Status::Missing: return error ? std::strerror(error) : "the file is missing";
    case Status::NotAFile: return "it is not a regular file";
    case Status::Unreadable: return error ? std::strerror(error) : "it cannot be read";
    case Status::TooLarge: return "it is far larger than such a file can be";
  }
  return {};
}

OpenedFile::OpenedFile(const std::string& path) {
  // Without waiting: opening a named pipe for reading would otherwise wait
  // for a writer that never comes.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    // ENXIO (a device file with no device behind it) counts as not a file; ENOTDIR, a path through
    // something that is not a folder, counts as missing.
    status_ = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing
              : errno == ENXIO                    ? FileRead::Status::NotAFile
                                                  : FileRead::Status::Unreadable;
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    error_ = errno;
    status_ = FileRead::Status::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    status_ = FileRead::Status::NotAFile;
  } else {
    // A regular file: reads block as they always do (a file on a slow disk).
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0 && ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      status_ = FileRead::Status::Ok;
      return;
    }
    error_ = errno;
    status_ = FileRead::Status::Unreadable;
  }
  ::close(fd_);
  fd_ = -1;
}

OpenedFile::~OpenedFile() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenedFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

FileRead ReadLimited(const std::string& path, FileKind kind) {
  return ReadLimited(path, MaxBytesOf(kind));
}

FileRead ReadLimited(const std::string& path, std::size_t maxBytes) {
  FileRead result;
  const OpenedFile file(path);
  if (file.fd() < 0) {
    result.status = file.status();
    result.error = file.error();
    return result;
  }
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) {
    result.error = errno;
    result.status = FileRead::Status::Unreadable;
    return result;
  }
  // One byte past the bound tells a file that is too long, whatever its size
  // said (a file that grows while it is read included).
  const std::size_t want = maxBytes + 1;
  // The first buffer is the reported length plus one, capped at want: a 100-byte file under a 1
  // MiB bound starts at 101 bytes, so the read that returns 0 needs no growth.
  result.bytes.resize(std::min<std::size_t>(want, static_cast<std::size_t>(info.st_size) + 1));
  std::size_t got = 0;
  for (;;) {
    if (got == result.bytes.size()) {
      if (got >= want) break;
      // Growth doubles the buffer and adds 4096, never past want; once want bytes are held the
      // loop stops reading.
      result.bytes.resize(std::min(want, got * 2 + 4096));
    }
    const ssize_t n = ::read(file.fd(), result.bytes.data() + got, result.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno;
      result.status = FileRead::Status::Unreadable;
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  result.bytes.resize(got);
  if (got > maxBytes) {
    result.bytes.resize(maxBytes);
    result.status = FileRead::Status::TooLarge;
    return result;
  }
  result.status = FileRead::Status::Ok;
  return result;
}

}  // namespace ostak
