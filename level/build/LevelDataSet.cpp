#include "level/build/LevelDataSet.h"

#include "platform/log/Log.h"
#include "platform/resources/ContentRoot.h"

#include <fstream>
#include <sstream>

const std::string& LevelDataSet::PathFor(DatabaseName databaseName) const {
    for (const NamedDatabase& named : levelDatabaseJsons)
        if (named.levelDatabaseName == databaseName) return named.database;
    return defaultDatabaseJson;
}

LevelData LevelDataSet::GetLevelData(DatabaseName databaseName, const TextReader& read) const {
    const std::string& path = PathFor(databaseName);
    platform::log::Infof("Loading Level Data :: {} :: {}", LevelDatabaseSettings::Name(databaseName), path);
    auto parse = [&](const std::string& textPath) -> std::optional<LevelData> {
        std::optional<std::string> text = read(textPath);
        if (!text) {
            platform::log::Errorf("Invalid LevelData :: {} (the text asset cannot be read)", textPath);
            return std::nullopt;
        }
        std::string why;
        std::optional<LevelData> data = LevelData::Parse(*text, why);
        if (!data) platform::log::Errorf("Invalid LevelData :: {} ({})", textPath, why);
        return data;
    };
    if (std::optional<LevelData> data = parse(path)) return std::move(*data);
    if (&path != &defaultDatabaseJson)
        if (std::optional<LevelData> fallback = parse(defaultDatabaseJson)) return std::move(*fallback);
    // Without a usable default the generator still builds every level.
    platform::log::Errorf("Invalid LevelData :: no usable catalogue (default {}); every level is generated",
                          defaultDatabaseJson);
    return {};
}

std::optional<std::string> LevelDataSet::ReadTextAsset(const std::filesystem::path& contentRoot,
                                                       std::string_view path) {
    if (auto problem = platform::resources::ContentRoot::ProblemWith(path)) {
        platform::log::Errorf("LevelDataSet: text asset path \"{}\" refused: {}", path, *problem);
        return std::nullopt;
    }
    std::ifstream in(contentRoot / "data" / (std::string(path) + ".txt"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
