/*
 * Moves records between memory and files in the data folder. Loading resolves the path, reads all
 * the bytes and then decodes them; saving encodes first and then hands the bytes to an atomic
 * write. Failures come back as nullopt or false.
 */
#include "framework/util/SerializationUtility.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace Qor {

std::optional<NrbfRecord> SerializationUtility::LoadRecord(std::string_view fileName) {
    std::optional<std::filesystem::path> path = platform::storage::DataFolder::FilePath(fileName);
    if (!path) return std::nullopt;
    std::error_code ec;
    // The error_code overload does not throw; if the check itself fails, the file is treated as
    // missing, without a warning.
    if (!std::filesystem::exists(*path, ec)) return std::nullopt;
    std::optional<std::string> bytes = platform::storage::ReadFile(*path, ec);
    if (!bytes) {
        platform::log::Warningf("Could not read '{}': {}", path->string(), ec.message());
        return std::nullopt;
    }
    std::string error;
    auto record = ReadNrbfRecord({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, error);
    if (!record) platform::log::Warningf("'{}' is not a readable record: {}", path->string(), error);
    return record;
}

bool SerializationUtility::SaveRecord(std::string_view fileName, const NrbfRecord& record) {
    std::optional<std::filesystem::path> path = platform::storage::DataFolder::FilePath(fileName);
    if (!path) return false;
    // The whole record is encoded in memory before the file is touched.
    std::vector<uint8_t> bytes = WriteNrbfRecord(record);
    return platform::storage::WriteFileAtomically(
        *path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void SerializationUtility::WarnNotA(std::string_view fileName, const std::string& className) {
    platform::log::Warningf("'{}' holds a record of class '{}', not the one expected", fileName, className);
}

} // namespace Qor
