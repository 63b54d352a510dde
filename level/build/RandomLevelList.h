#pragma once
// The generator's list over the catalogue's random levels: each block of C consecutive level
// numbers plays every random level once, in an order fixed by the block number.
#include <optional>
#include <span>
#include <string>
#include <vector>

class RandomLevelList {
public:
    void Reset(std::span<const std::string> levels);
    // The entry for level L; none when the catalogue has no random levels.
    std::optional<std::string> GetRandomLevel(int playerLevel);

private:
    std::vector<std::string> _source;
    std::vector<std::string> _levels;
    std::optional<int> _currentSeed;
};
