/*
 * Maps layer numbers to names and back through one process-wide table of 32 slots, where an empty
 * string marks an unnamed layer.
 */
#include "platform/resources/LayerNames.h"

#include "platform/log/Log.h"

namespace platform::resources {

LayerNames& LayerNames::Instance() {
    static LayerNames names;
    return names;
}

LayerNames::LayerNames() {
    m_Names[0] = "Default";
    m_Names[1] = "TransparentFX";
    m_Names[2] = "Ignore Raycast";
    m_Names[4] = "Water";
    m_Names[5] = "UI";
}

bool LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer >= Count) {
        log::Errorf("layer '{}': {} is outside 0..31", name, layer);
        return false;
    }
    if (name.empty()) {
        log::Errorf("layer {}: a layer name cannot be empty", layer);
        return false;
    }
    // Keeps a name on one layer at most, so Find has a single answer. Setting layer 5 to "UI"
    // again passes because Find returns 5 itself; setting layer 6 to "UI" is refused.
    std::optional<int> existing = Find(name);
    if (existing && *existing != layer) {
        log::Errorf("layer '{}' cannot name layer {}: it already names layer {}", name, layer, *existing);
        return false;
    }
    m_Names[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

std::optional<int> LayerNames::Find(std::string_view name) const {
    for (size_t i = 0; i < m_Names.size(); ++i)
        if (!m_Names[i].empty() && m_Names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

// Returns a reference, so a number outside the table gets a static empty string, the same answer
// as an unnamed layer.
const std::string& LayerNames::Name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < Count ? m_Names[static_cast<size_t>(layer)] : none;
}

} // namespace platform::resources
