#pragma once
// The built-in music: the looping beds (menu, game, castle and the survival pair, all at 120
// beats a minute, the menu beds four bars long and the others eight, so that every bed lines
// up with the menu loop's half-loop boundaries) and the stingers laid over them.
#include <span>
#include <string_view>
#include <vector>

namespace platform::audio::synth::music {

std::span<const std::string_view> BedNames();
std::span<const std::string_view> StingerNames();
// 0 for a name that is neither.
float Seconds(std::string_view name);
// Nothing for a name that is neither.
std::vector<float> Make(std::string_view name, int rate);

} // namespace platform::audio::synth::music
