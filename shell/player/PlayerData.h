#pragma once
// The earlier app's save record, read once from its "player.data" to carry the level and the
// gems over. Only a record of class "PlayerData" with exactly the members Level (Int32), Coins
// (Int32) and transferred (Boolean) is accepted.
#include "framework/util/NrbfRecord.h"

#include <optional>
#include <string>

class PlayerData {
public:
    static constexpr std::string_view kFileName = "player.data";
    static constexpr std::string_view kClassName = "PlayerData";

    int Level = 0;
    int Coins = 0;
    bool transferred = false;
    // The library the earlier app named; written back unchanged.
    std::string libraryName;

    // nullopt (and a warning saying which member is wrong) when the record is not a PlayerData.
    static std::optional<PlayerData> FromNrbf(const Qor::NrbfRecord& record);
    Qor::NrbfRecord ToNrbf() const;
};
