#pragma once
// The shipped catalogues: a default text and named ones, one of which the remote record
// LevelDatabaseSettings chooses. A data asset of type "LevelDataSet" whose texts are files
// content/data/<path>.txt holding catalogue JSON (text, so that a broken one is the game's
// fallback case and not a content load error).
#include "level/build/LevelData.h"
#include "shell/config/RemoteRecords.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LevelDataSet {
public:
    using DatabaseName = LevelDatabaseSettings::LevelDatabaseName;
    // The text of a text asset by path, or none when it cannot be read.
    using TextReader = std::function<std::optional<std::string>(std::string_view path)>;

    struct NamedDatabase {
        DatabaseName levelDatabaseName = DatabaseName::Default;
        std::string database; // text asset path
    };

    std::string defaultDatabaseJson; // text asset path
    std::vector<NamedDatabase> levelDatabaseJsons;

    // The text asset path chosen for that name: the first named entry, else the default.
    const std::string& PathFor(DatabaseName databaseName) const;
    // The chosen text parsed; a text that does not parse is logged and the default is parsed
    // instead. An unusable default gives an empty catalogue (logged): every level is generated.
    LevelData GetLevelData(DatabaseName databaseName, const TextReader& read) const;

    // Reads content/data/<path>.txt under `contentRoot`; refuses paths that leave the root.
    static std::optional<std::string> ReadTextAsset(const std::filesystem::path& contentRoot,
                                                    std::string_view path);
};
