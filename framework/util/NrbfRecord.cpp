/*
 * Reads and writes one small binary record: header, library, class with its member names and
 * types, the values, and an end marker. Reader is a cursor that remembers its first error;
 * ReadNrbfRecord chains its calls so that the first failure stops the read. WriteNrbfRecord emits
 * the same sequence with the same fixed ids, so the two functions must change together.
 */
#include "framework/util/NrbfRecord.h"

#include "platform/log/Format.h"

namespace Qor {
namespace {

// Two sets of codes share this enum: record types first, then member types. kHeader and
// kBinaryPrimitive are both 0, so only the position in the stream tells them apart.
enum : uint8_t {
    kHeader = 0,
    kClassWithMembersAndTypes = 5,
    kMessageEnd = 11,
    kLibrary = 12,
    kBinaryPrimitive = 0,
    kBoolean = 1,
    kInt32 = 8,
};
// These limits bound what a read may allocate. The writer does not check them, so a record meant
// to be read back must keep within them.
constexpr size_t kMaxString = 1024;
constexpr int32_t kMaxMembers = 64;

// Borrows the bytes, which must outlive it. m_At never passes the end, so `size() - m_At` cannot
// wrap around.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : m_Bytes(b) {}
    bool Byte(uint8_t& out) {
        if (m_At >= m_Bytes.size()) return Fail("unexpected end of data");
        out = m_Bytes[m_At++];
        return true;
    }
    bool Int32(int32_t& out) {
        if (m_Bytes.size() - m_At < 4) return Fail("unexpected end of data");
        uint32_t v = 0;
        // Low byte first, built unsigned so that shifting the top byte is well defined: FF FF FF
        // FF becomes -1.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(m_Bytes[m_At + static_cast<size_t>(i)]) << (8 * i);
        m_At += 4;
        out = static_cast<int32_t>(v);
        return true;
    }
    // The length prefix carries seven bits per byte, lowest first, with the high bit meaning that
    // more follow: AC 02 is 44 + (2 << 7) = 300.
    bool String(std::string& out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b;
            // Shifts 0 to 28 allow five length bytes; a sixth is refused. If Byte() has failed,
            // its own message stands, because Fail() keeps the first.
            if (shift > 28 || !Byte(b)) return Fail("bad string length");
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Compared with what is left rather than by adding to m_At, and done before any byte is
        // copied.
        if (length > kMaxString || m_Bytes.size() - m_At < length)
            return Fail("string too long or cut short");
        out.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_At), length);
        m_At += length;
        return true;
    }
    bool Expect(int32_t got, int32_t want, const char* what) {
        return got == want ? true : Fail(platform::Format("{} is {}, expected {}", what, got, want));
    }
    // Returns false so that callers can write `return Fail(...)`. The offset is where the cursor
    // stands, so a wrong value is reported just after itself: a bad first record type says byte 1.
    bool Fail(const std::string& why) {
        if (m_Error.empty()) m_Error = platform::Format("{} at byte {}", why, m_At);
        return false;
    }
    size_t Offset() const { return m_At; }
    const std::string& Error() const { return m_Error; }

private:
    std::span<const uint8_t> m_Bytes;
    size_t m_At = 0;
    std::string m_Error;
};

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    // The body runs at least once, so an empty string still writes its single 0 length byte.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        out.push_back(n ? static_cast<uint8_t>(b | 0x80) : b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace

// The first of duplicate names wins. The pointer holds only while `members` is not resized.
const NrbfMember* NrbfRecord::Find(std::string_view name) const {
    for (const auto& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

std::optional<NrbfRecord> ReadNrbfRecord(std::span<const uint8_t> bytes, std::string& error) {
    Reader r(bytes);
    NrbfRecord record;
    uint8_t kind = 0;
    int32_t v = 0;
    // Single way out: a failure drops the partly filled record and hands over the reader's error;
    // success leaves `error` untouched.
    auto done = [&](bool ok) -> std::optional<NrbfRecord> {
        if (ok) return record;
        error = r.Error();
        return std::nullopt;
    };
    // Header: root id 1, header id -1, version 1.0.
    if (!r.Byte(kind) || !r.Expect(kind, kHeader, "first record type")) return done(false);
    if (!r.Int32(v) || !r.Expect(v, 1, "root id") || !r.Int32(v) || !r.Expect(v, -1, "header id"))
        return done(false);
    if (!r.Int32(v) || !r.Expect(v, 1, "major version") || !r.Int32(v) || !r.Expect(v, 0, "minor version"))
        return done(false);
    // Library 2.
    if (!r.Byte(kind) || !r.Expect(kind, kLibrary, "second record type")) return done(false);
    if (!r.Int32(v) || !r.Expect(v, 2, "library id") || !r.String(record.libraryName)) return done(false);
    // The one class record, object 1.
    if (!r.Byte(kind) || !r.Expect(kind, kClassWithMembersAndTypes, "third record type")) return done(false);
    if (!r.Int32(v) || !r.Expect(v, 1, "object id") || !r.String(record.className)) return done(false);
    int32_t count = 0;
    if (!r.Int32(count)) return done(false);
    // Must come before the resize: a negative count cast to size_t would be enormous.
    if (count < 0 || count > kMaxMembers)
        return done(r.Fail(platform::Format("member count {} out of range", count)));
    record.members.resize(static_cast<size_t>(count));
    for (auto& m : record.members)
        if (!r.String(m.name)) return done(false);
    for (int32_t i = 0; i < count; ++i)
        if (!r.Byte(kind) || !r.Expect(kind, kBinaryPrimitive, "member binary type")) return done(false);
    // The types of all members come before the first value, so they are kept until the values are
    // read.
    std::vector<uint8_t> types(static_cast<size_t>(count));
    for (auto& t : types) {
        if (!r.Byte(t)) return done(false);
        if (t != kInt32 && t != kBoolean)
            return done(r.Fail(platform::Format("primitive type {} not supported", t)));
    }
    if (!r.Int32(v) || !r.Expect(v, 2, "class library id")) return done(false);
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i] == kInt32) {
            if (!r.Int32(v)) return done(false);
            record.members[i].value = v;
        } else {
            uint8_t b;
            if (!r.Byte(b)) return done(false);
            if (b > 1) return done(r.Fail(platform::Format("boolean value {}", b)));
            // The comparison yields a bool, so the variant holds its bool alternative; assigning
            // `b` itself would store an int32_t.
            record.members[i].value = b == 1;
        }
    }
    if (!r.Byte(kind) || !r.Expect(kind, kMessageEnd, "last record type")) return done(false);
    // Bytes after the end are left by an earlier, longer save: ignored.
    return done(true);
}

std::vector<uint8_t> WriteNrbfRecord(const NrbfRecord& record) {
    std::vector<uint8_t> out;
    out.push_back(kHeader);
    PutInt32(out, 1);
    PutInt32(out, -1);
    PutInt32(out, 1);
    PutInt32(out, 0);
    out.push_back(kLibrary);
    PutInt32(out, 2);
    PutString(out, record.libraryName);
    out.push_back(kClassWithMembersAndTypes);
    PutInt32(out, 1);
    PutString(out, record.className);
    PutInt32(out, static_cast<int32_t>(record.members.size()));
    for (const auto& m : record.members)
        PutString(out, m.name);
    for (size_t i = 0; i < record.members.size(); ++i)
        out.push_back(kBinaryPrimitive);
    // The type code comes from the alternative the variant holds, and the value loop below must
    // choose the same way or the reader loses its place.
    for (const auto& m : record.members)
        out.push_back(std::holds_alternative<int32_t>(m.value) ? kInt32 : kBoolean);
    PutInt32(out, 2);
    for (const auto& m : record.members) {
        if (auto* i = std::get_if<int32_t>(&m.value))
            PutInt32(out, *i);
        else
            out.push_back(std::get<bool>(m.value) ? 1 : 0);
    }
    out.push_back(kMessageEnd);
    return out;
}

} // namespace Qor
