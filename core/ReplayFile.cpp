/*
 * Turns a Recording into a compact byte string and reads one back, refusing anything out of range.
 * The layout is the magic, a format byte, the rules version (2 bytes, low first), then type,
 * level, flags and turning bytes, an 8-byte seed, and varints for the result, length and name
 * size. The name bytes follow, then a step count and the steps. Each step is a time delta, a code
 * byte, and a value byte for settings or a value varint for resumes. Cursor's sticky failure lets
 * decoding read several fields and check for a short file once.
 */
#include "core/ReplayFile.h"

#include "core/Controls.h"
#include "core/GameTypes.h"

namespace ostak {

namespace {

// Kinds run Key 0 to Resume 4, and What must stay below 32. A pad step with left and drop (17)
// codes as 1 * 32 + 17 = 49, and decodes as 49 / 32 = 1 (Pad) and 49 % 32 = 17. The largest code,
// 4 * 32 + 31 = 159, still fits in a byte.
constexpr int kKindShift = 32;  // code byte: kind * 32 + what
// kKnownFlags is the four flags together; a flags byte with any other bit set is refused.
enum Flag : uint8_t { kFill = 1, kFlash = 2, kSounds = 4, kPad = 8, kKnownFlags = 15 };

// Writes seven bits per byte, low bits first, with the top bit set on every byte but the last. For
// example, 300 is written as 0xAC then 0x02.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Writes a fixed number of bytes, low byte first, so rules version 1 in two bytes is 01 00.
void PutLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads forward through the bytes; any read past the end or any bad varint
// marks the whole read failed, and later reads give 0.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool Failed() const { return failed_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  // Once failed, every later byte reads as 0 and the position no longer moves.
  uint8_t Byte() {
    if (failed_ || pos_ >= bytes_.size()) return Fail();
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint64_t Le(int count) {
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= uint64_t{Byte()} << (8 * i);
    return v;
  }
  // Only one payload bit fits at shift 63, so any other bit there is an overflow. A tenth byte
  // that still sets the continuation bit ends the loop and fails.
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = Byte();
      if (failed_) return 0;
      if (shift == 63 && (b & 0x7E) != 0) return Fail();  // more than 64 bits
      v |= uint64_t{b & 0x7Fu} << shift;
      if ((b & 0x80) == 0) return v;
    }
    return Fail();
  }
  // The length is compared with what remains, not pos_ + count, so a huge count cannot wrap the
  // sum.
  std::string_view Take(size_t count) {
    if (failed_ || bytes_.size() - pos_ < count) {
      Fail();
      return {};
    }
    const auto part = bytes_.substr(pos_, count);
    pos_ += count;
    return part;
  }

 private:
  uint8_t Fail() {
    failed_ = true;
    return 0;
  }
  std::string_view bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Keys exclude Pause, which has its own kind. A pad step needs at least one bit. A Resume value of
// -1, which the decoder gives to an oversized pause, fails the >= 0 test. An unknown setting falls
// through to false.
bool StepValid(const RecordedStep& s) {
  using Kind = RecordedStep::Kind;
  switch (s.StepKind) {
    case Kind::Key: return s.What < static_cast<uint8_t>(Action::Pause) && s.Value == 0;
    case Kind::Pad: return s.What >= 1 && s.What <= kAllPadBits && s.Value == 0;
    case Kind::Setting:
      switch (static_cast<LiveSetting>(s.What)) {
        case LiveSetting::Sounds:
        case LiveSetting::DisLines:
        case LiveSetting::GamePadMode: return s.Value == 0 || s.Value == 1;
        case LiveSetting::Turn: return s.Value >= 0 && s.Value <= 2;
      }
      return false;
    case Kind::Pause: return s.What == 0 && s.Value == 0;
    case Kind::Resume: return s.What == 0 && s.Value >= 0 && s.Value <= kReplayMaxLengthUs;
  }
  return false;
}

ReplayRead Refused(ReplayRead::Status status, std::string detail) {
  ReplayRead r;
  r.status = status;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

// Writes the fields in the order DecodeReplay reads them. Step times are stored as differences
// from the previous step, so steps close together take one-byte varints.
std::string EncodeReplay(const Recording& rec) {
  std::string out(kReplayMagic);
  out.push_back(static_cast<char>(kReplayFormatVersion));
  PutLe(out, kRulesVersion, 2);
  const ReplayStart& st = rec.Start;
  out.push_back(static_cast<char>(st.GameType));
  out.push_back(static_cast<char>(st.StartLevel));
  out.push_back(static_cast<char>((st.FillLines ? kFill : 0) | (st.DisLines ? kFlash : 0) |
                                  (st.Sounds ? kSounds : 0) | (st.GamePadMode ? kPad : 0)));
  out.push_back(static_cast<char>(st.Turn));
  PutLe(out, st.Seed, 8);
  PutVarint(out, static_cast<uint64_t>(rec.Result.Score));
  PutVarint(out, static_cast<uint64_t>(rec.Result.Lines));
  PutVarint(out, static_cast<uint64_t>(rec.Result.Level));
  PutVarint(out, static_cast<uint64_t>(rec.Result.Pieces));
  PutVarint(out, static_cast<uint64_t>(rec.LengthUs));
  const std::string name = rec.Player.substr(0, kReplayMaxNameBytes);
  PutVarint(out, name.size());
  out += name;
  PutVarint(out, rec.Steps.size());
  int64_t last = 0;
  for (const RecordedStep& s : rec.Steps) {
    PutVarint(out, static_cast<uint64_t>(s.AtUs - last));
    last = s.AtUs;
    out.push_back(static_cast<char>(static_cast<int>(s.StepKind) * kKindShift + s.What));
    // Key, Pad and Pause steps carry no value bytes; the code byte alone holds what they need.
    if (s.StepKind == RecordedStep::Kind::Setting) out.push_back(static_cast<char>(s.Value));
    if (s.StepKind == RecordedStep::Kind::Resume) PutVarint(out, static_cast<uint64_t>(s.Value));
  }
  return out;
}

// Checks run from the cheapest to the dearest: size, magic, format, rules, header, ranges, steps,
// and finally trailing bytes. The first failure gives the status and a short reason.
ReplayRead DecodeReplay(std::string_view bytes) {
  using Status = ReplayRead::Status;
  if (bytes.size() > kReplayMaxBytes) return Refused(Status::Damaged, "far too long");
  if (bytes.substr(0, kReplayMagic.size()) != kReplayMagic)
    return Refused(Status::NotAReplay, "not a replay file");
  Cursor in(bytes.substr(kReplayMagic.size()));
  const int format = in.Byte();
  if (in.Failed()) return Refused(Status::Damaged, "cut short");
  if (format != kReplayFormatVersion)
    return Refused(Status::NewerFormat, "format version " + std::to_string(format));
  const int rules = static_cast<int>(in.Le(2));
  if (in.Failed()) return Refused(Status::Damaged, "cut short");
  if (rules != kRulesVersion) {
    ReplayRead r =
        Refused(Status::OtherRules, "rules version " + std::to_string(rules) +
                                        ", this program plays " + std::to_string(kRulesVersion));
    // The refusal keeps the version found, so the caller can name it.
    r.rulesVersion = rules;
    return r;
  }

  Recording rec;
  ReplayStart& st = rec.Start;
  // These reads are not checked one by one. A short file makes them all 0, and the single Failed
  // check below catches it.
  const int type = in.Byte(), level = in.Byte(), flags = in.Byte(), turn = in.Byte();
  st.Seed = in.Le(8);
  const uint64_t score = in.Varint(), lines = in.Varint(), endLevel = in.Varint(),
                 pieces = in.Varint(), length = in.Varint(), nameBytes = in.Varint();
  if (in.Failed()) return Refused(Status::Damaged, "cut short in the header");
  // The bytes are read unsigned, so only the game type needs a lower bound.
  if (type < 1 || type > kGameTypes || level > 9 || (flags & ~kKnownFlags) != 0 || turn > 2)
    return Refused(Status::Damaged, "a start setting out of range");
  if (score > 1'000'000 || lines > 32767 || endLevel > 9 || pieces > 100'000'000 ||
      length > static_cast<uint64_t>(kReplayMaxLengthUs) || nameBytes > kReplayMaxNameBytes)
    return Refused(Status::Damaged, "a result out of range");
  st.GameType = static_cast<int16_t>(type);
  st.StartLevel = static_cast<int16_t>(level);
  st.FillLines = (flags & kFill) != 0;
  st.DisLines = (flags & kFlash) != 0;
  st.Sounds = (flags & kSounds) != 0;
  st.GamePadMode = (flags & kPad) != 0 ? 1 : 0;
  st.Turn = static_cast<Turning>(turn);
  rec.Result = {static_cast<int64_t>(score), static_cast<int32_t>(lines),
                static_cast<int32_t>(endLevel), static_cast<int32_t>(pieces)};
  rec.LengthUs = static_cast<int64_t>(length);
  // A short name sets the failure and leaves the name empty; the check after the step count
  // reports it.
  rec.Player = std::string(in.Take(nameBytes));

  const uint64_t count = in.Varint();
  if (in.Failed()) return Refused(Status::Damaged, "cut short before the steps");
  // Each step takes two bytes at least: a count beyond that is a lie.
  if (count > kReplayMaxSteps || count > bytes.size() / 2)
    return Refused(Status::Damaged, "too many steps");
  // Reserving only after the count is bounded keeps a damaged count from asking for a huge
  // allocation.
  rec.Steps.reserve(count);
  int64_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    RecordedStep s;
    const uint64_t delta = in.Varint();
    const int code = in.Byte();
    if (in.Failed()) return Refused(Status::Damaged, "cut short in the steps");
    // The delta is compared with the time left before the maximum, so `at` can never pass
    // kReplayMaxLengthUs or overflow.
    if (delta > static_cast<uint64_t>(kReplayMaxLengthUs - at))
      return Refused(Status::Damaged, "a step after the end of the game");
    at += static_cast<int64_t>(delta);
    // Codes 160 and above have no kind.
    if (code / kKindShift > static_cast<int>(RecordedStep::Kind::Resume))
      return Refused(Status::Damaged, "an unknown step");
    s.AtUs = at;
    s.StepKind = static_cast<RecordedStep::Kind>(code / kKindShift);
    s.What = static_cast<uint8_t>(code % kKindShift);
    if (s.StepKind == RecordedStep::Kind::Setting) s.Value = in.Byte();
    if (s.StepKind == RecordedStep::Kind::Resume) {
      const uint64_t still = in.Varint();
      // Values too large for a pause become -1, which StepValid then refuses.
      s.Value =
          still > static_cast<uint64_t>(kReplayMaxLengthUs) ? -1 : static_cast<int64_t>(still);
    }
    if (in.Failed()) return Refused(Status::Damaged, "cut short in the steps");
    if (!StepValid(s)) return Refused(Status::Damaged, "a step out of range");
    rec.Steps.push_back(s);
  }
  // Every byte must belong to the recording, so extra bytes after the last step are refused.
  if (!in.AtEnd()) return Refused(Status::Damaged, "bytes after the last step");
  // No step may come after the recorded end of the game.
  if (at > rec.LengthUs) return Refused(Status::Damaged, "a step after the end of the game");
  // Every decoded recording counts as finished, so its Result is the check a replay must meet.
  rec.Finished = true;
  ReplayRead r;
  r.status = Status::Ok;
  r.recording = std::move(rec);
  return r;
}

}  // namespace ostak
