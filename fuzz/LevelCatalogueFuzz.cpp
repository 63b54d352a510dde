// The level catalogue's reader: any text is a catalogue or a refusal with a reason, and the
// catalogue set falls back to the default text, then to none, without a crash.
#include "fuzz/FuzzSupport.h"
#include "level/build/LevelData.h"
#include "level/build/LevelDataSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    std::string why;
    std::optional<LevelData> catalogue = LevelData::Parse(text, why);
    if (!catalogue) {
        fuzz::Check(!why.empty(), "a refusal without a reason");
    } else {
        for (int i = -1; i <= catalogue->StandardLevelCount(); ++i)
            if (const LevelResourceInfo* level = catalogue->TryGetLevel(i))
                fuzz::Check(!level->resourcePath.empty(), "a level without a section");
        for (const std::string& path : catalogue->RandomLevels())
            fuzz::Check(!path.empty(), "an empty random section");
    }

    LevelDataSet set;
    set.defaultDatabaseJson = "Default";
    set.levelDatabaseJsons.push_back({LevelDataSet::DatabaseName::QorRandomOnly, "Named"});
    auto reader = [&text](std::string_view path) -> std::optional<std::string> {
        if (path == "Named") return text;
        return std::nullopt; // the default is unreadable: the last fallback is no catalogue
    };
    LevelData chosen = set.GetLevelData(LevelDataSet::DatabaseName::QorRandomOnly, reader);
    fuzz::Check(catalogue ? chosen.StandardLevelCount() == catalogue->StandardLevelCount()
                          : chosen.StandardLevelCount() == 0,
                "the catalogue set did not fall back");
    return 0;
}
