#pragma once
// One record per file in the persistent data folder, in the earlier app's binary format.
// A record type T provides:
//   static std::optional<T> FromNrbf(const Qor::NrbfRecord&);  // nullopt: not a T
//   Qor::NrbfRecord ToNrbf() const;
#include "framework/util/NrbfRecord.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace Qor {

class SerializationUtility {
public:
    template <class T> static T LoadFromPersistentDataPath(std::string_view fileName) {
        std::optional<NrbfRecord> record = LoadRecord(fileName);
        if (!record) return T{};
        if (std::optional<T> value = T::FromNrbf(*record)) return *value;
        WarnNotA(fileName, record->className);
        return T{};
    }
    // Written whole and atomically; false (and an error logged) when the write fails.
    template <class T> static bool SaveToPersistentDataPath(std::string_view fileName, const T& value) {
        return SaveRecord(fileName, value.ToNrbf());
    }

    // nullopt for a missing file (quietly) or a damaged one (with a warning).
    static std::optional<NrbfRecord> LoadRecord(std::string_view fileName);
    static bool SaveRecord(std::string_view fileName, const NrbfRecord& record);

private:
    static void WarnNotA(std::string_view fileName, const std::string& className);
};

} // namespace Qor
