#pragma once
// A colour palette laid out as a grid of cells on a texture, and the applier that paints a mesh
// with one cell by pointing every texture coordinate at that cell's centre. The colour list is
// authored with the asset (reading it back from texture pixels is an offline step).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace platform::resources {
class ComponentRegistry;
}

class Palette {
public:
    std::string name = "Palette";
    std::string _palette; // texture name
    int _columns = 1;
    int _rows = 1;
    std::vector<platform::Color> _colors;

    const std::vector<platform::Color>& Colors() const { return _colors; }
    // The centre of the cell of colorIndex (clamped into the colours, with a warning).
    platform::Vec2 GetUVCoord(int colorIndex) const;
};

class PaletteApplier : public platform::Component {
public:
    const Palette* _palette = nullptr;

    const Palette* GetPalette() const { return _palette; }
    int SelectedColorIndex() const { return _selectedColorIndex; }
    // Gives the object's renderer a copy of its mesh, named after the palette, with every
    // texture coordinate on the chosen cell.
    void ApplyColor(int colorIndex);

    // A template stores the chosen cell, not the coloured mesh: it is applied again on load.
    void Start() override;

    int _selectedColorIndex = 0;
};

void RegisterPaletteTypes(platform::resources::ComponentRegistry& registry);
