#pragma once
// The project's sorting layers, bottom first: every canvas on a later layer draws above every
// canvas on an earlier one, whatever their order within the layer. The platform's canvases sort
// by one number, so a layer and an order in it make up that number: canvases that set only an
// order (content's "sortOrder") are on "Default".
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace Corvane::UIFramework {

class SortingLayers {
public:
    static constexpr std::array<std::string_view, 2> kNames{"Default", "UI"};
    static constexpr int kDefault = 0;
    static constexpr int kUI = 1;
    // Orders within a layer keep to this range, as the engine's did.
    static constexpr int kMinOrder = -32768;
    static constexpr int kMaxOrder = 32767;

    // The layer's place in kNames (its id), or none.
    static std::optional<int> Find(std::string_view name);
    // The canvas sort order of `orderInLayer` on layer `id`; the order is clamped to its range.
    static constexpr int SortOrder(int id, int orderInLayer) {
        constexpr int span = kMaxOrder - kMinOrder + 1;
        id = std::clamp(id, 0, static_cast<int>(kNames.size()) - 1);
        return id * span + std::clamp(orderInLayer, kMinOrder, kMaxOrder);
    }
    // The same by name; none for a name that names no layer.
    static std::optional<int> SortOrderOf(std::string_view name, int orderInLayer);
};

} // namespace Corvane::UIFramework
