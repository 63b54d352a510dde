/*
 * Converts between the earlier app's save record and PlayerData. FromNrbf checks the class name,
 * then the member count, then each member's type, and yields a value only if all pass; ToNrbf
 * writes the same three members back.
 */
#include "shell/player/PlayerData.h"

#include "platform/log/Log.h"

#include <variant>

namespace {

template <class T>
const T* Member(const Qor::NrbfRecord& record, std::string_view name, std::string_view type) {
    const Qor::NrbfMember* member = record.Find(name);
    // get_if gives null when the variant holds another type, so a missing and a mistyped member
    // end in the same warning.
    const T* value = member ? std::get_if<T>(&member->value) : nullptr;
    if (!value) platform::log::Warningf("PlayerData record: member '{}' is missing or not {}", name, type);
    return value;
}

} // namespace

std::optional<PlayerData> PlayerData::FromNrbf(const Qor::NrbfRecord& record) {
    // A different class name is turned down without a log entry, unlike the failures below.
    if (record.className != kClassName) return std::nullopt;
    if (record.members.size() != 3) {
        platform::log::Warningf("PlayerData record: {} members, expected Level, Coins and transferred",
                                record.members.size());
        return std::nullopt;
    }
    const int32_t* level = Member<int32_t>(record, "Level", "Int32");
    const int32_t* coins = Member<int32_t>(record, "Coins", "Int32");
    const bool* transferred = Member<bool>(record, "transferred", "Boolean");
    // Tested only after all three lookups, so one pass warns about every bad member.
    if (!level || !coins || !transferred) return std::nullopt;
    PlayerData data;
    data.Level = *level;
    data.Coins = *coins;
    data.transferred = *transferred;
    data.libraryName = record.libraryName;
    return data;
}

Qor::NrbfRecord PlayerData::ToNrbf() const {
    return Qor::NrbfRecord{
        libraryName,
        std::string(kClassName),
        {{"Level", int32_t{Level}}, {"Coins", int32_t{Coins}}, {"transferred", transferred}}};
}
