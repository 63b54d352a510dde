#include "level/build/RandomLevelList.h"

#include <random>
#include <utility>

void RandomLevelList::Reset(std::span<const std::string> levels) {
    _source.assign(levels.begin(), levels.end());
    _levels.clear();
    _currentSeed.reset();
}

std::optional<std::string> RandomLevelList::GetRandomLevel(int playerLevel) {
    const int count = static_cast<int>(_source.size());
    // With no random levels there is nothing to pick (and L mod 0 is undefined).
    if (count == 0 || playerLevel < 0) return std::nullopt;
    const int block = playerLevel / count;
    if (!_currentSeed || *_currentSeed != block) {
        _levels = _source;
        // minstd_rand is fixed by the standard, so every build on every machine draws the same order.
        std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(block) + 1u);
        for (size_t i = _levels.size(); i >= 2; --i) {
            const size_t j = generator() % i;
            std::swap(_levels[i - 1], _levels[j]);
        }
        _currentSeed = block;
    }
    return _levels[static_cast<size_t>(playerLevel % count)];
}
