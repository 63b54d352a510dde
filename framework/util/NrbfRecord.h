#pragma once
// The binary record format of the earlier app's save file, read strictly: exactly one class
// record whose members are Int32 or Boolean primitives, framed by the fixed header, library and
// end records. Anything else (other record kinds, nested objects, arrays, strings as members)
// is refused: the file comes from outside and must never drive what gets constructed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Qor {

struct NrbfMember {
    std::string name;
    std::variant<int32_t, bool> value;
};

struct NrbfRecord {
    std::string libraryName;
    std::string className;
    std::vector<NrbfMember> members;

    const NrbfMember* Find(std::string_view name) const;
};

// nullopt with `error` set to what was wrong and where (byte offset).
std::optional<NrbfRecord> ReadNrbfRecord(std::span<const uint8_t> bytes, std::string& error);
std::vector<uint8_t> WriteNrbfRecord(const NrbfRecord& record);

} // namespace Qor
