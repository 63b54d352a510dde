/*
 * Turns a palette index into a texture coordinate and paints a mesh by giving all its vertices
 * that one coordinate. Start replays the stored index through ApplyColor, which swaps in a rebuilt
 * mesh and leaves the source mesh's data untouched. Registration at the end makes both types
 * available to content.
 */
#include "level/props/Palette.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

#include <algorithm>
#include <memory>
#include <vector>

using platform::resources::FieldReader;

platform::Vec2 Palette::GetUVCoord(int colorIndex) const {
    const int count = static_cast<int>(_colors.size());
    if (colorIndex < 0 || colorIndex >= count) {
        platform::log::Warningf("Palette '{}': Index {} is out of range, colors count: {}", name, colorIndex,
                                count);
        // The inner max keeps the upper bound at 0 for an empty colour list, since clamp needs its
        // low bound not above its high one.
        colorIndex = std::clamp(colorIndex, 0, std::max(count - 1, 0));
    }
    const int columns = std::max(_columns, 1);
    const int rows = std::max(_rows, 1);
    // Cells run row by row, and the half aims at the centre: index 5 in 4 columns and 2 rows is
    // column 1, row 1, giving (0.375, 0.75).
    return {(static_cast<float>(colorIndex % columns) + 0.5f) / static_cast<float>(columns),
            (static_cast<float>(colorIndex / columns) + 0.5f) / static_cast<float>(rows)};
}

void PaletteApplier::ApplyColor(int colorIndex) {
    if (!_palette) {
        platform::log::Errorf("PaletteApplier on '{}': no palette", GetObject().Name());
        return;
    }
    const int count = static_cast<int>(_palette->Colors().size());
    // Clamping first avoids the range warning in GetUVCoord unless the list is empty. The choice
    // is kept even if no mesh is found below.
    _selectedColorIndex = std::clamp(colorIndex, 0, std::max(count - 1, 0));
    auto* renderer = GetObject().GetComponent<platform::render::MeshRenderer>();
    if (!renderer || !renderer->GetMesh()) {
        platform::log::Errorf("PaletteApplier on '{}': no mesh to colour", GetObject().Name());
        return;
    }
    const platform::render::Mesh& source = *renderer->GetMesh();
    // A new mesh, so that others using the source keep their own coordinates.
    auto copy = std::make_shared<platform::render::Mesh>(_palette->name + " Mesh");
    copy->SetPositions(source.Positions());
    copy->SetNormals(source.Normals());
    copy->SetColors(source.Colors());
    const std::vector<platform::Vec2> uvs(source.VertexCount(), _palette->GetUVCoord(_selectedColorIndex));
    copy->SetUvs(uvs);
    copy->SetIndices(source.Indices());
    // Done last: source refers to the mesh being replaced and must not be used after this.
    renderer->SetMesh(std::move(copy));
}

void PaletteApplier::Start() {
    // A missing palette is skipped quietly here, whereas a direct ApplyColor call logs an error.
    if (_palette) ApplyColor(_selectedColorIndex);
}

void RegisterPaletteTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<Palette>("Palette", [](Palette& p, FieldReader& f) {
        f.Read("name", p.name);
        f.Read("texture", p._palette);
        f.Read("columns", p._columns);
        f.Read("rows", p._rows);
        f.Read("colors", p._colors);
        if (p._columns < 1) f.Error("columns", "must be at least 1");
        if (p._rows < 1) f.Error("rows", "must be at least 1");
    });
    registry.Register<PaletteApplier>("PaletteApplier", [](PaletteApplier& c, FieldReader& f) {
        f.ReadAsset("palette", c._palette);
        f.Read("selectedColorIndex", c._selectedColorIndex);
        // Only the lower bound is checked; an index past the last colour is clamped when it is
        // applied.
        if (c._selectedColorIndex < 0) f.Error("selectedColorIndex", "must not be negative");
    });
}
