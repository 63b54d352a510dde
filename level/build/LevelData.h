#pragma once
// A parsed level catalogue: which main section a level number builds and its opponent's raid
// level, plus the sections the generator picks at random.
#include "level/build/LevelTypes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LevelResourceInfo {
    std::string resourcePath;
    bool overrideInitialSection = false;
    int RaidLevel = 1;
    StartType startType = StartType::InitialSection20;
};

class LevelData {
public:
    std::vector<LevelResourceInfo> levels;
    std::vector<std::string> randomLevels;

    // The catalogue text format (members missing keep their defaults, others are ignored).
    // Nothing, with the reason in `error`, when the text is not a catalogue.
    static std::optional<LevelData> Parse(std::string_view json, std::string& error);

    // The entry for that level number when it names a section.
    const LevelResourceInfo* TryGetLevel(int levelIndex) const;
    int StandardLevelCount() const { return static_cast<int>(levels.size()); }
    int RandomLevelCount() const { return static_cast<int>(randomLevels.size()); }
    std::span<const std::string> RandomLevels() const { return randomLevels; }
    bool IsValidRandomIndex(int index) const { return index >= 0 && index < RandomLevelCount(); }
    const std::string& GetRandomLevelPath(int index) const {
        return randomLevels.at(static_cast<size_t>(index));
    }
    const std::string& GetResourcePathForLevel(int index) const {
        return levels.at(static_cast<size_t>(index)).resourcePath;
    }
};
