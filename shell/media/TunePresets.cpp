#include "shell/media/TunePresets.h"

#include <algorithm>

namespace ostak {

namespace {

// Pins the instrument `channel` holds, once.
void PinChannel(fluid_synth_t* synth, int channel, std::vector<PinnedPreset>* pinned) {
  fluid_preset_t* preset = fluid_synth_get_channel_preset(synth, channel);
  if (!preset) return;
  const PinnedPreset p{fluid_sfont_get_id(fluid_preset_get_sfont(preset)),
                       fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)};
  if (std::find(pinned->begin(), pinned->end(), p) != pinned->end()) return;
  if (fluid_synth_pin_preset(synth, p.soundFont, p.bank, p.program) == FLUID_OK)
    pinned->push_back(p);
}

}  // namespace

std::vector<PinnedPreset> PinChannelPresets(fluid_synth_t* synth) {
  std::vector<PinnedPreset> pinned;
  const int channels = fluid_synth_count_midi_channels(synth);
  for (int c = 0; c < channels; ++c) PinChannel(synth, c, &pinned);
  return pinned;
}

std::vector<PinnedPreset> PinTunePresets(fluid_synth_t* synth,
                                         const std::vector<MidiTiming::InstrumentChoice>& choices) {
  using Kind = MidiTiming::InstrumentChoice::Kind;
  std::vector<PinnedPreset> pinned;
  // The tune's choices played on the synthesiser itself: it resolves a bank
  // and a program to the instrument it would sound, and loads its samples here.
  fluid_synth_system_reset(synth);
  for (const auto& c : choices) {
    switch (c.kind) {
      case Kind::BankMsb: fluid_synth_cc(synth, c.channel, 0, c.value); break;
      case Kind::BankLsb: fluid_synth_cc(synth, c.channel, 32, c.value); break;
      case Kind::Program:
        fluid_synth_program_change(synth, c.channel, c.value);
        PinChannel(synth, c.channel, &pinned);
        break;
    }
  }
  // The tune starts from a reset, as the player starts it.
  fluid_synth_system_reset(synth);
  return pinned;
}

void UnpinPresets(fluid_synth_t* synth, std::vector<PinnedPreset>* pinned) {
  for (const auto& p : *pinned) fluid_synth_unpin_preset(synth, p.soundFont, p.bank, p.program);
  pinned->clear();
  fluid_synth_system_reset(synth);
}

}  // namespace ostak
