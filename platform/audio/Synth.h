#pragma once
// The game's built-in sounds, all synthesized: there are no recorded assets. Interface
// effects (click, coin, hit, pop, whoosh, win, lose), the unit voices' families (steps, sword
// clinks, grunts, death poofs, boings, growth sparkles, cheers, splashes, battle cries), the
// powers' effects (rumble, crackle, gust, rain, zap), the pick-up note that climbs the scale,
// the bridge, three stingers and five looping music beds.
// Mono; the same name always gives the same samples, made once a process and shared.
#include "platform/audio/AudioClip.h"

#include <memory>
#include <span>
#include <string_view>

namespace platform::audio::synth {

inline constexpr int kSampleRate = 44100;

enum class Kind { Effect, Stinger, Music };

std::span<const std::string_view> BuiltinNames();
// Effect for a name that is not built in.
Kind KindOf(std::string_view name);
// Nothing for a name that is not built in.
std::shared_ptr<const AudioClip> Make(std::string_view name, int sampleRate = kSampleRate);

} // namespace platform::audio::synth
