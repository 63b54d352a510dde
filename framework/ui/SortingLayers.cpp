/*
 * Looks up a sorting layer by name and turns it, with an order, into one canvas sort order.
 */
#include "framework/ui/SortingLayers.h"

namespace Corvane::UIFramework {

std::optional<int> SortingLayers::Find(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> SortingLayers::SortOrderOf(std::string_view name, int orderInLayer) {
    std::optional<int> id = Find(name);
    if (!id) return std::nullopt;
    // For ("UI", 5) the id is 1, which gives 1 * 65536 + 5 = 65541.
    return SortOrder(*id, orderInLayer);
}

} // namespace Corvane::UIFramework
