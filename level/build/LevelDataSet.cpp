/*
 * Finds, reads and parses the catalogue for a database name. GetLevelData tries the chosen text,
 * then the default, then settles for an empty catalogue, logging what went wrong, so its caller
 * has no failure to handle. Reading goes through the reader passed in, for which LevelManager
 * supplies ReadTextAsset.
 */
#include "level/build/LevelDataSet.h"

#include "platform/log/Log.h"
#include "platform/resources/ContentRoot.h"
#include "platform/resources/JsonFile.h"
#include "platform/storage/AtomicFile.h"

const std::string& LevelDataSet::PathFor(DatabaseName databaseName) const {
    // The result refers into this data set, and GetLevelData uses its address to tell whether the
    // default was chosen.
    for (const NamedDatabase& named : levelDatabaseJsons)
        if (named.levelDatabaseName == databaseName) return named.database;
    return defaultDatabaseJson;
}

LevelData LevelDataSet::GetLevelData(DatabaseName databaseName, const TextReader& read) const {
    const std::string& path = PathFor(databaseName);
    platform::log::Infof("Loading Level Data :: {} :: {}", LevelDatabaseSettings::Name(databaseName), path);
    // A text that parses but holds no levels only draws a warning and is still returned, so it
    // does not lead to the default being tried.
    auto parse = [&](const std::string& textPath) -> std::optional<LevelData> {
        std::optional<std::string> text = read(textPath);
        if (!text) {
            platform::log::Errorf("Invalid LevelData :: {} (the text asset cannot be read)", textPath);
            return std::nullopt;
        }
        std::string why;
        std::optional<LevelData> data = LevelData::Parse(*text, why);
        if (!data)
            platform::log::Errorf("Invalid LevelData :: {} ({})", textPath, why);
        else if (data->levels.empty() && data->randomLevels.empty())
            platform::log::Warningf("LevelData :: {} holds no levels; every level is generated", textPath);
        return data;
    };
    if (std::optional<LevelData> data = parse(path)) return std::move(*data);
    // Compares addresses, not text: if the default itself has just failed, parsing it again would
    // only repeat the errors.
    if (&path != &defaultDatabaseJson)
        if (std::optional<LevelData> fallback = parse(defaultDatabaseJson)) return std::move(*fallback);
    // Without a usable default the generator still builds every level.
    platform::log::Errorf("Invalid LevelData :: no usable catalogue (default {}); every level is generated",
                          defaultDatabaseJson);
    return {};
}

std::optional<std::string> LevelDataSet::ReadTextAsset(const std::filesystem::path& contentRoot,
                                                       std::string_view path) {
    // Checked before the path is joined to the root, so a refused path opens no file.
    if (auto problem = platform::resources::ContentRoot::ProblemWith(path)) {
        platform::log::Errorf("LevelDataSet: text asset path \"{}\" refused: {}", path, *problem);
        return std::nullopt;
    }
    // The ending is appended rather than set as an extension, so a dot in the name survives: "a.b"
    // opens data/a.b.txt under the root.
    const std::filesystem::path file = contentRoot / "data" / (std::string(path) + ".txt");
    std::error_code error;
    std::optional<std::string> text =
        platform::storage::ReadFile(file, error, platform::resources::kContentReadLimit);
    if (!text)
        platform::log::Errorf(
            "LevelDataSet: cannot read the text asset \"{}\" ('{}'): {}", path, file.string(),
            platform::storage::DescribeReadError(error, platform::resources::kContentReadLimit));
    return text;
}
