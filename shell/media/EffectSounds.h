#pragma once
// The effect sounds: one row each, read by the sound generator
// (tools/gensound), the build's list of sound files (data/sound), the sound
// player and the simulator. Which sound follows which play event is written
// once below, for the game window and the simulator alike. Plain C++.
//
// A new sound is an `EffectSound`, its row (the build reads the rows of
// kEffectSounds as they stand, one a line), its recipe in the generator and
// the event that plays it in SoundOf.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/PlayEvent.h"

namespace ostak {

enum class EffectSound {
  Down,
  Stop,
  One,
  Two,
  Three,
  Four,
  Level,
  Win,
  Lost,
  Count,  // not a sound: how many there are
};
inline constexpr std::size_t kEffectSoundCount = static_cast<std::size_t>(EffectSound::Count);

struct EffectSoundRow {
  EffectSound sound;
  std::string_view file;  // in the sound folder
};

// clang-format off
inline constexpr std::array kEffectSounds = {
    EffectSoundRow{EffectSound::Down, "Down.wav"},
    EffectSoundRow{EffectSound::Stop, "Stop.wav"},
    EffectSoundRow{EffectSound::One, "One.wav"},
    EffectSoundRow{EffectSound::Two, "Two.wav"},
    EffectSoundRow{EffectSound::Three, "Three.wav"},
    EffectSoundRow{EffectSound::Four, "Four.wav"},
    EffectSoundRow{EffectSound::Level, "Level.wav"},
    EffectSoundRow{EffectSound::Win, "Win.wav"},
    EffectSoundRow{EffectSound::Lost, "Lost.wav"},
};
// clang-format on

// Each row stands at its sound's place, and its file is a plain name ending
// in ".wav", told apart from the others' (the build makes each of them).
constexpr bool EffectSoundsComplete(std::span<const EffectSoundRow> rows) {
  constexpr std::string_view kSuffix = ".wav";
  if (rows.size() != kEffectSoundCount) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view file = rows[i].file;
    if (static_cast<std::size_t>(rows[i].sound) != i) return false;
    if (file.size() <= kSuffix.size() || !file.ends_with(kSuffix)) return false;
    for (char c : file.substr(0, file.size() - kSuffix.size()))
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
        return false;
    for (std::size_t j = 0; j < i; ++j)
      if (rows[j].file == file) return false;
  }
  return true;
}
static_assert(EffectSoundsComplete(kEffectSounds),
              "every EffectSound needs its row, in the enum's order, with its own plain .wav name");

constexpr std::string_view FileOf(EffectSound sound) {
  return kEffectSounds[static_cast<std::size_t>(sound)].file;
}

// The sound of what happened in play; nothing for an event that is silent.
constexpr std::optional<EffectSound> SoundOf(const PlayEvent& event) {
  using Kind = PlayEvent::Kind;
  switch (event.kind) {
    case Kind::PieceFell: return event.dropping ? std::nullopt : std::optional(EffectSound::Down);
    case Kind::PieceLanded: return EffectSound::Stop;
    case Kind::LinesCleared: {
      constexpr EffectSound kLines[] = {EffectSound::One, EffectSound::Two, EffectSound::Three,
                                        EffectSound::Four};
      if (event.lines < 1 || event.lines > 4) return std::nullopt;
      return kLines[event.lines - 1];
    }
    case Kind::LevelUp: return EffectSound::Level;
    case Kind::MagicActed:
      // The drip's block falling into place sounds like a landing.
      return event.magic == MagicKind::Drip ? std::optional(EffectSound::Stop) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ostak
