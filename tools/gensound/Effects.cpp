#include "tools/gensound/Effects.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace ostak::gensound {

namespace {

// MIDI note numbers keep the chimes and fanfares in tune with each other.
constexpr int G4 = 67, C5 = 72, E5 = 76, G5 = 79, C6 = 84, E6 = 88, G6 = 91, C7 = 96;

Mix Down() {
  Mix m(0.06);
  m.Tick(0.0, 1.0);
  m.Normalise(0.35);  // heard on every fall step: keep it quiet
  m.Fade(0.001, 0.01);
  return m;
}

Mix Stop() {
  // Heard at every landing: a wooden knock carries it on any speaker, the thud under it gives
  // weight.
  Mix m(0.26);
  m.Knock(0.0, NoteHz(C5), 1.0);
  m.Thud(0.0, 0.35);
  m.Normalise(0.9);
  m.Fade(0.001, 0.03);
  return m;
}

// One to four rows: a rising chime of as many notes, each row count one step brighter.
Mix Rows(int rows) {
  static constexpr int notes[] = {G5, C6, E6, G6};
  const double step = 0.075;
  Mix m(step * (rows - 1) + 0.7);
  for (int i = 0; i < rows; ++i)
    m.Bell(step * i, NoteHz(notes[i]), 1.0 - 0.08 * (rows - 1 - i), 0.16);
  if (rows == 4) {
    // four rows at once earns a sparkle on top
    m.Bell(step * 4, NoteHz(C7), 0.45, 0.12);
    m.Bell(step * 4 + 0.04, NoteHz(E6 + 12), 0.3, 0.1);
  }
  m.Normalise(0.7);
  m.Fade(0.002, 0.08);
  return m;
}

Mix Level() {
  Mix m(1.55);
  // triplet pick-up, then the held top note over its chord
  const double t = 0.1;
  m.Horn(0.0, t * 0.8, NoteHz(G4), 0.8);
  m.Horn(t, t * 0.8, NoteHz(C5), 0.8);
  m.Horn(2 * t, t * 0.8, NoteHz(E5), 0.8);
  m.Horn(3 * t, 0.16, NoteHz(G5), 0.9);
  m.Horn(3 * t + 0.2, 0.06, NoteHz(E5), 0.7);
  const double hold = 3 * t + 0.3;
  m.Horn(hold, 0.95, NoteHz(C6), 0.9);
  m.Horn(hold, 0.95, NoteHz(G5), 0.55);
  m.Horn(hold, 0.95, NoteHz(E5), 0.5);
  m.Horn(hold, 0.95, NoteHz(C5), 0.45);
  m.Bell(hold, NoteHz(C7), 0.25, 0.2);
  m.Normalise(0.75);
  m.Fade(0.003, 0.25);
  return m;
}

Mix Win() {
  Mix m(1.5);
  static constexpr int run[] = {C5, E5, G5, C6, E6};
  for (int i = 0; i < 5; ++i) m.Mallet(0.09 * i, NoteHz(run[i]), 0.8, 0.18);
  const double chord = 0.09 * 5 + 0.05;
  m.Mallet(chord, NoteHz(G5), 0.6, 0.4);
  m.Mallet(chord, NoteHz(C6), 0.7, 0.4);
  m.Mallet(chord, NoteHz(E6), 0.6, 0.4);
  for (int i = 0; i < 4; ++i) m.Bell(chord + 0.06 * i, NoteHz(i % 2 ? G6 : C7), 0.3, 0.15);
  m.Normalise(0.75);
  m.Fade(0.002, 0.3);
  return m;
}

Mix Lost() {
  Mix m(1.9);
  // three sinking muted-horn notes and a long droop
  static constexpr int notes[] = {G4, G4 - 1, G4 - 2};
  for (int i = 0; i < 3; ++i) m.Horn(0.3 * i, 0.24, NoteHz(notes[i] - 12), 0.9, 0.6);
  m.Horn(0.9, 0.8, NoteHz(G4 - 3 - 12), 0.9, 0.75, -0.6);
  m.Normalise(0.75);
  m.Fade(0.003, 0.3);
  return m;
}

}  // namespace

// The recipe of each sound of the table; a sound without one does not compile
// (the switch covers every EffectSound) and the generator refuses to run.
std::optional<Mix> Recipe(EffectSound sound) {
  switch (sound) {
    case EffectSound::Down: return Down();
    case EffectSound::Stop: return Stop();
    case EffectSound::One: return Rows(1);
    case EffectSound::Two: return Rows(2);
    case EffectSound::Three: return Rows(3);
    case EffectSound::Four: return Rows(4);
    case EffectSound::Level: return Level();
    case EffectSound::Win: return Win();
    case EffectSound::Lost: return Lost();
    case EffectSound::Count: break;
  }
  return std::nullopt;
}

std::vector<Effect> DefaultEffects() {
  std::vector<Effect> effects;
  for (const EffectSoundRow& row : kEffectSounds) {
    std::optional<Mix> mix = Recipe(row.sound);
    if (!mix) throw std::logic_error("no recipe for " + std::string(row.file));
    effects.push_back({std::string(row.file), std::move(*mix)});
  }
  return effects;
}

}  // namespace ostak::gensound
