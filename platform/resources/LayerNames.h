#pragma once
// Names of the 32 object layers, so that content can say "layer": "UI" instead of 5.
// Process-wide, like the project's layer settings: higher code names its layers at start-up.
// The engine's own layers are named from the start: Default 0, TransparentFX 1,
// Ignore Raycast 2, Water 4, UI 5.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::resources {

class LayerNames {
public:
    static constexpr int Count = 32;

    static LayerNames& Instance();

    // Names `layer`; false (logged) when the layer is outside 0..31 or the name already names
    // another layer. Naming a layer again replaces its old name.
    bool Set(int layer, std::string name);
    std::optional<int> Find(std::string_view name) const;
    const std::string& Name(int layer) const;

private:
    LayerNames();
    std::array<std::string, Count> m_Names;
};

} // namespace platform::resources
