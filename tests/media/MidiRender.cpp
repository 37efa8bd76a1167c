#include "tests/media/MidiRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "shell/media/MidiTiming.h"
#include "shell/media/TrackEnd.h"
#include "shell/media/TunePresets.h"

namespace ostak {

namespace {

// The player, and whether it has reached the track's end by the game's rule.
struct TickWatch {
  fluid_player_t* player = nullptr;
  TrackEnd end;
  bool reachedEnd = false;
};

int OnTick(void* data, int tick) {
  auto* watch = static_cast<TickWatch*>(data);
  if (watch->end.Reached(watch->player, tick)) watch->reachedEnd = true;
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

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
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

namespace {

// The synthesiser and the tune's player, set up as the game sets them up for
// a tune: its instruments loaded before it plays, the player started.
struct Playback {
  using Settings =
      std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
  using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
  using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>>;
  Settings settings;
  Synth synth;  // after the settings, so that it goes first
  Player player;
  TickWatch watch;
  int opensBeforePlaying = 0;
  double synthesisCpu = 0.0;

  // False with r.error told.
  bool Start(const std::vector<uint8_t>& file, const std::string& soundFont,
             const SynthChoices& choices, MidiRendering& r) {
    auto fail = [&r](std::string why) {
      r.error = std::move(why);
      return false;
    };
    r.sampleRate = choices.sampleRate;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
    settings.reset(new_fluid_settings());
    if (!settings) return fail("no FluidSynth settings");
    ApplySynthSettings(settings.get(), choices);
    // the player follows the samples written, not the wall clock
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    synth.reset(new_fluid_synth(settings.get()));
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
    const MidiTiming timing = ReadMidiTiming(file);
    PinChannelPresets(synth.get());
    PinTunePresets(synth.get(), timing.instruments);
    r.soundFontOpensBefore = soundFontOpens.load() - opensAtStart;

    player.reset(new_fluid_player(synth.get()));
    if (!player || fluid_player_add_mem(player.get(), file.data(), file.size()) != FLUID_OK)
      return fail("the player does not take the file");
    watch.player = player.get();
    watch.end = TrackEnd(timing.lastTick);
    fluid_player_set_tick_callback(player.get(), OnTick, &watch);
    if (fluid_player_play(player.get()) != FLUID_OK) return fail("the player does not start");
    opensBeforePlaying = soundFontOpens.load();
    return true;
  }

  // One call of the synthesiser, its processor time counted (storing the
  // frames is not: in memory, its page faults cost as much as the synthesis).
  template <typename Write>
  bool Synthesise(Write write) {
    const double before = ThreadCpuSeconds();
    const bool ok = write() == FLUID_OK;
    synthesisCpu += ThreadCpuSeconds() - before;
    return ok;
  }

  // After each piece rendered.
  void CountVoices(MidiRendering& r, double* voices) const {
    const int sounding = fluid_synth_get_active_voice_count(synth.get());
    r.peakVoices = std::max(r.peakVoices, sounding);
    *voices += sounding;
  }

  MidiRendering& Finish(MidiRendering& r, double voices, std::size_t pieces) {
    r.renderCpuSeconds = synthesisCpu;
    r.meanVoices = pieces ? voices / double(pieces) : 0.0;
    r.soundFontOpensWhilePlaying = soundFontOpens.load() - opensBeforePlaying;
    if (!watch.reachedEnd) {
      r.error = "the last tick was never reached";
      return r;
    }
    fluid_player_stop(player.get());
    r.ok = true;
    return r;
  }
};

}  // namespace

MidiRendering RenderMidi(const std::vector<uint8_t>& file, const std::string& soundFont,
                         const SynthChoices& choices, double maxSeconds) {
  MidiRendering r;
  Playback p;
  if (!p.Start(file, soundFont, choices, r)) return r;
  // One synthesis block at a time, so the end is found to the block.
  constexpr int kBlock = 64;
  float left[kBlock], right[kBlock];
  const auto limit = static_cast<std::size_t>(maxSeconds * choices.sampleRate);
  double voices = 0.0;
  std::size_t blocks = 0;
  while (!p.watch.reachedEnd && r.frames < limit) {
    if (!p.Synthesise([&] {
          return fluid_synth_write_float(p.synth.get(), kBlock, left, 0, 1, right, 0, 1);
        })) {
      r.error = "synthesis failed";
      return r;
    }
    r.left.insert(r.left.end(), left, left + kBlock);
    r.right.insert(r.right.end(), right, right + kBlock);
    r.frames += kBlock;
    p.CountVoices(r, &voices);
    ++blocks;
  }
  return p.Finish(r, voices, blocks);
}

MidiRendering RenderMidiPieces(const std::vector<uint8_t>& file, const std::string& soundFont,
                               const SynthChoices& choices, const MidiPieceSink& piece,
                               int pieceFrames, double maxSeconds) {
  MidiRendering r;
  Playback p;
  if (!p.Start(file, soundFont, choices, r)) return r;
  std::vector<int16_t> samples(2 * std::size_t(std::max(pieceFrames, 1)));
  const std::size_t frames = samples.size() / 2;
  const auto limit = static_cast<std::size_t>(maxSeconds * choices.sampleRate);
  double voices = 0.0;
  std::size_t pieces = 0;
  // The player tells the end only during a piece: that piece is the last.
  while (!p.watch.reachedEnd && r.frames < limit) {
    if (!p.Synthesise([&] {
          return fluid_synth_write_s16(p.synth.get(), int(frames), samples.data(), 0, 2,
                                       samples.data(), 1, 2);
        })) {
      r.error = "synthesis failed";
      return r;
    }
    piece(samples.data(), frames);
    r.frames += frames;
    p.CountVoices(r, &voices);
    ++pieces;
  }
  return p.Finish(r, voices, pieces);
}

}  // namespace ostak
