#pragma once
// Where a value sits in the content: a file (as shown to people) and a JSON pointer into it.
// Every load error names one, so that authors can go straight to the faulty value.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::resources {

class Place {
public:
    Place() = default;
    explicit Place(std::string file, std::string pointer = {})
        : m_File(std::move(file)), m_Pointer(std::move(pointer)) {}

    const std::string& File() const { return m_File; }
    // RFC 6901: "" is the whole document, "/children/2/name" a value inside it.
    const std::string& Pointer() const { return m_Pointer; }

    Place Key(std::string_view key) const;
    Place Index(size_t index) const;

    // "content/templates/UI/Shop.json: /children/2/speed", or just the file for the whole document.
    std::string ToString() const;

private:
    std::string m_File;
    std::string m_Pointer;
};

} // namespace platform::resources
