/*
 * Extends a JSON pointer one step at a time, each step giving a new Place and leaving its parent
 * unchanged.
 */
#include "platform/resources/Place.h"

namespace platform::resources {

Place Place::Key(std::string_view key) const {
    std::string pointer = m_Pointer;
    pointer += '/';
    // Escaped so that a slash inside a key does not read as a new level: "a/b~c" becomes
    // "/a~1b~0c".
    for (char c : key) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
    return Place(m_File, std::move(pointer));
}

Place Place::Index(size_t index) const {
    return Place(m_File, m_Pointer + "/" + std::to_string(index));
}

std::string Place::ToString() const {
    return m_Pointer.empty() ? m_File : m_File + ": " + m_Pointer;
}

} // namespace platform::resources
