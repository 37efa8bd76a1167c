#include "tests/media/MidiRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

#include "shell/media/MidiTiming.h"
#include "shell/media/TunePresets.h"

namespace ostak {

namespace {

struct TickWatch {
  fluid_player_t* player = nullptr;
  bool reachedEnd = false;
};

int OnTick(void* data, int tick) {
  auto* watch = static_cast<TickWatch*>(data);
  const int total = fluid_player_get_total_ticks(watch->player);
  if (total > 0 && tick >= total) watch->reachedEnd = true;
  return FLUID_OK;
}

// The soundfont read through stdio, counting the opens: the loader has no
// other way to tell when it goes to the file.
std::atomic<int> soundFontOpens{0};

void* CountedOpen(const char* path) {
  ++soundFontOpens;
  return std::fopen(path, "rb");
}
int CountedRead(void* buf, fluid_long_long_t count, void* handle) {
  return std::fread(buf, 1, size_t(count), static_cast<FILE*>(handle)) == size_t(count)
             ? FLUID_OK
             : FLUID_FAILED;
}
int CountedSeek(void* handle, fluid_long_long_t offset, int origin) {
  return fseeko(static_cast<FILE*>(handle), off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t CountedTell(void* handle) { return ftello(static_cast<FILE*>(handle)); }
int CountedClose(void* handle) {
  return std::fclose(static_cast<FILE*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED;
}

template <typename T, void (*Delete)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p) Delete(p);
  }
};

}  // namespace

std::vector<double> MidiRendering::BothChannels() const {
  std::vector<double> all(left);
  all.insert(all.end(), right.begin(), right.end());
  return all;
}

std::vector<double> MidiRendering::Mid() const {
  std::vector<double> mid(left.size());
  for (std::size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5 * (left[i] + right[i]);
  return mid;
}

MidiRendering RenderMidi(const std::vector<uint8_t>& file, const std::string& soundFont,
                         const SynthChoices& choices, double maxSeconds) {
  MidiRendering r;
  const double sampleRate = choices.sampleRate;
  r.sampleRate = sampleRate;
  auto fail = [&r](std::string why) {
    r.error = std::move(why);
    return r;
  };
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
    fluid_set_log_function(level, nullptr, nullptr);

  std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>> settings(
      new_fluid_settings());
  if (!settings) return fail("no FluidSynth settings");
  ApplySynthSettings(settings.get(), choices);
  // the player follows the samples written, not the wall clock
  fluid_settings_setstr(settings.get(), "player.timing-source", "sample");

  std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>> synth(
      new_fluid_synth(settings.get()));
  if (!synth) return fail("no FluidSynth synthesizer");
  ApplySynthChoices(synth.get(), choices);
  // Asked before the synthesiser's own loader, which stays for anything else.
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings.get());
  if (!loader) return fail("no soundfont loader");
  fluid_sfloader_set_callbacks(loader, CountedOpen, CountedRead, CountedSeek, CountedTell,
                               CountedClose);
  fluid_synth_add_sfloader(synth.get(), loader);
  const int opensAtStart = soundFontOpens.load();
  if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
    return fail("cannot load the soundfont " + soundFont);
  // As the game's music does before a tune plays.
  PinChannelPresets(synth.get());
  PinTunePresets(synth.get(), ReadMidiTiming(file).instruments);
  r.soundFontOpensBefore = soundFontOpens.load() - opensAtStart;

  std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>> player(
      new_fluid_player(synth.get()));
  if (!player || fluid_player_add_mem(player.get(), file.data(), file.size()) != FLUID_OK)
    return fail("the player does not take the file");
  TickWatch watch{player.get()};
  fluid_player_set_tick_callback(player.get(), OnTick, &watch);
  if (fluid_player_play(player.get()) != FLUID_OK) return fail("the player does not start");
  const int opensBeforePlaying = soundFontOpens.load();

  // One synthesis block at a time, so the end is found to the block.
  constexpr int kBlock = 64;
  float left[kBlock], right[kBlock];
  const auto limit = static_cast<std::size_t>(maxSeconds * sampleRate);
  double voices = 0.0;
  std::size_t blocks = 0;
  while (!watch.reachedEnd && r.left.size() < limit) {
    if (fluid_synth_write_float(synth.get(), kBlock, left, 0, 1, right, 0, 1) != FLUID_OK)
      return fail("synthesis failed");
    r.left.insert(r.left.end(), left, left + kBlock);
    r.right.insert(r.right.end(), right, right + kBlock);
    const int sounding = fluid_synth_get_active_voice_count(synth.get());
    r.peakVoices = std::max(r.peakVoices, sounding);
    voices += sounding;
    ++blocks;
  }
  r.meanVoices = blocks ? voices / double(blocks) : 0.0;
  r.soundFontOpensWhilePlaying = soundFontOpens.load() - opensBeforePlaying;
  if (!watch.reachedEnd) return fail("the last tick was never reached");
  fluid_player_stop(player.get());
  r.ok = true;
  return r;
}

}  // namespace ostak
