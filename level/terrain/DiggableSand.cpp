/*
 * Builds the sand as a grid of cells, holds them by handle and finds them again by grid
 * coordinates. The grid's dimensions are copied from the resolution fields at build time, so later
 * edits to those fields cannot shift a lookup. Until a build succeeds both copies are zero and
 * each lookup yields null.
 */
#include "level/terrain/DiggableSand.h"

#include "level/build/WorldObject.h"
#include "level/terrain/Poly.h"
#include "platform/log/Log.h"

namespace {
platform::Handle<DiggableSand> g_Instance;
}

DiggableSand* DiggableSand::Instance() {
    return g_Instance.Get();
}

void DiggableSand::Awake() {
    g_Instance = this;
}

void DiggableSand::OnDestroy() {
    // Leaves the slot alone when another instance has since taken it.
    if (g_Instance.Get() == this) g_Instance.Reset();
}

void DiggableSand::BuildSand() {
    if (resolutionX <= 0 || resolutionY <= 0) {
        platform::log::Errorf("DiggableSand on '{}': resolution {} x {} must be positive", GetObject().Path(),
                              resolutionX, resolutionY);
        return;
    }
    platform::Object& parent = WorldObject::Instance() ? WorldObject::Instance()->BushParent() : GetObject();
    m_GridX = resolutionX;
    m_GridY = resolutionY;
    m_Grid.assign(static_cast<size_t>(m_GridX) * static_cast<size_t>(m_GridY), {});
    for (int vy = 0; vy < m_GridY; ++vy)
        for (int vx = 0; vx < m_GridX; ++vx) {
            Delvo::Poly* cell = Delvo::Poly::Create(parent, "Poly");
            cell->CreateMeshAt(vx, vy);
            // Must match the formula in Cell: with 62 rows, cell (2, 5) sits at 2 * 62 + 5 = 129.
            m_Grid[static_cast<size_t>(vx) * static_cast<size_t>(m_GridY) + static_cast<size_t>(vy)] = cell;
            cell->UpdateBushes(vy == 0);
        }
}

void DiggableSand::CleanUp() {
    for (const auto& handle : m_Grid)
        if (Delvo::Poly* cell = handle.Get()) cell->CleanUp();
}

Delvo::Poly* DiggableSand::Cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_GridX || y >= m_GridY) return nullptr;
    return m_Grid[static_cast<size_t>(x) * static_cast<size_t>(m_GridY) + static_cast<size_t>(y)].Get();
}
