// The remote configuration's readers: the publisher's document (cohort and items) and the local
// override. Any document gives every record (from it or the defaults), with no number wrapped:
// an int member read from the document keeps the value it holds in JSON when that fits.
#include "fuzz/FuzzSupport.h"
#include "platform/sdk/RemoteItems.h"
#include "shell/config/DebugRemoteConfigSettings.h"
#include "shell/config/RemoteRecords.h"
#include "shell/monetization/GameGlobalsRemote.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

template <class T> void Read(platform::sdk::RemoteItems& items, const nlohmann::json& document) {
    std::shared_ptr<T> record = items.GetOrDefault<T>();
    fuzz::Check(record != nullptr, "a record is missing");
    if (!items.Get<T>()) return;
    // Each int member: the document's value clamped to the int range, never wrapped.
    nlohmann::json read = *record;
    const nlohmann::json& item = document.at("items").at(std::string(T::kRemoteKey));
    for (const auto& [member, value] : read.items()) {
        if (!value.is_number_integer() || !item.contains(member)) continue;
        const nlohmann::json& given = item[member];
        if (!given.is_number_integer()) continue;
        long long expected = given.is_number_unsigned()
                                 ? (given.get<unsigned long long>() > INT_MAX
                                        ? INT_MAX
                                        : static_cast<long long>(given.get<unsigned long long>()))
                                 : std::clamp<long long>(given.get<long long>(), INT_MIN, INT_MAX);
        fuzz::Check(value.get<long long>() == expected, member);
    }
}

template <class T> void Override(DebugRemoteConfigSettings& settings) {
    std::shared_ptr<T> first = settings.GetConfig<T>();
    fuzz::Check(first == settings.GetConfig<T>(), "the override's record is not the same object");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // Through files too, as --config and the shipped settings are read.
    const std::filesystem::path file = fuzz::Scratch() / "remote.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::sdk::RemoteItems fromFile;
    fromFile.LoadFile(file);
    fromFile.GetOrDefault<GameGlobalsRemote>();
    DebugRemoteConfigSettings::LoadFile(file);

    nlohmann::json document = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (document.is_discarded()) return 0; // not JSON: both readers refuse it before this point

    platform::sdk::RemoteItems items;
    items.Load(document, "fuzz");
    if (document.is_object() && document.contains("items") && document["items"].is_object()) {
        Read<GameGlobalsRemote>(items, document);
        Read<AdsFrequencyRemote>(items, document);
        Read<AdditionalUnitsRVSettings>(items, document);
        Read<CastleSettings>(items, document);
        Read<LevelDatabaseSettings>(items, document);
        Read<LevelProgressionSettings>(items, document);
        Read<NewMetaSettings>(items, document);
        Read<PowerSettings>(items, document);
        Read<UnitsWithGemsSettings>(items, document);
        if (auto database = items.GetOrDefault<LevelDatabaseSettings>()) database->ParsedDatabaseName();
    }

    DebugRemoteConfigSettings settings;
    settings.Load(document, "fuzz");
    Override<GameGlobalsRemote>(settings);
    Override<AdsFrequencyRemote>(settings);
    Override<CastleSettings>(settings);
    Override<LevelDatabaseSettings>(settings);
    Override<PowerSettings>(settings);
    return 0;
}
