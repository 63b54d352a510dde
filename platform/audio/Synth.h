#pragma once
// The game's built-in sounds, synthesized at start-up until recorded ones arrive: short
// effects (click, coin, hit, pop, whoosh, win, lose) and a music loop ("music") whose end
// meets its start. Mono; the same name always gives the same samples.
#include "platform/audio/AudioClip.h"

#include <memory>
#include <span>
#include <string_view>

namespace platform::audio::synth {

inline constexpr int kSampleRate = 44100;

std::span<const std::string_view> BuiltinNames();
// Nothing for a name that is not built in.
std::shared_ptr<const AudioClip> Make(std::string_view name, int sampleRate = kSampleRate);

} // namespace platform::audio::synth
