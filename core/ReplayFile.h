#pragma once
// The replay file (docs/REPLAY.md): a recording as a few bytes, and its
// reader, which takes any bytes at all and either gives a finished recording
// whose every value is in range or says why not.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Recording.h"

namespace ostak {

inline constexpr std::string_view kReplayMagic = "OSTKRPLY";
inline constexpr int kReplayFormatVersion = 1;
// Bounds no game of ours comes near: the reader refuses anything beyond them.
inline constexpr std::size_t kReplayMaxBytes = 1u << 20;
inline constexpr std::size_t kReplayMaxSteps = 1'000'000;
inline constexpr std::size_t kReplayMaxNameBytes = 64;
inline constexpr int64_t kReplayMaxLengthUs = int64_t{7} * 24 * 3600 * 1'000'000;  // a week

// The bytes of a finished recording.
std::string EncodeReplay(const Recording& recording);

struct ReplayRead {
  enum class Status {
    Ok,
    NotAReplay,   // not our file at all
    NewerFormat,  // a format this version cannot read
    OtherRules,   // made under other rules: it would play differently
    Damaged,      // cut, or a value out of range
  };
  Status status = Status::Damaged;
  Recording recording;   // when Ok
  int rulesVersion = 0;  // when OtherRules
  std::string detail;    // what was wrong, in plain English, for --verbose
  bool Ok() const { return status == Status::Ok; }
};

ReplayRead DecodeReplay(std::string_view bytes);

}  // namespace ostak
