/*
 * Carries SynthChoices into FluidSynth in two steps. ApplySynthSettings runs on the settings
 * before the synthesiser is created from them. ApplySynthChoices runs on the created synthesiser,
 * because interpolation is set per channel by a synth call, not by a setting.
 */
#include "shell/media/SynthChoices.h"

namespace ostak {

void ApplySynthSettings(fluid_settings_t* settings, const SynthChoices& choices) {
  fluid_settings_setnum(settings, "synth.sample-rate", choices.sampleRate);
  fluid_settings_setnum(settings, "synth.gain", choices.gain);
  fluid_settings_setint(settings, "synth.polyphony", choices.polyphony);
  fluid_settings_setint(settings, "synth.reverb.active", choices.effects ? 1 : 0);
  // The one effects flag turns reverb and chorus on or off together.
  fluid_settings_setint(settings, "synth.chorus.active", choices.effects ? 1 : 0);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", choices.loadOnDemand ? 1 : 0);
}

void ApplySynthChoices(fluid_synth_t* synth, const SynthChoices& choices) {
  // Channel -1 applies the interpolation method to every MIDI channel at once.
  fluid_synth_set_interp_method(
      synth, -1, choices.linearInterpolation ? FLUID_INTERP_LINEAR : FLUID_INTERP_4THORDER);
}

}  // namespace ostak
