#pragma once
// The block of sand under the track: a grid of Poly cells, one world unit each, built with the
// level and cleaned with it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Delvo {
class Poly;
}

class DiggableSand : public platform::Component {
public:
    static DiggableSand* Instance();

    float blockSize = 1;
    float simplifyEpsilonPercent = 3;
    int resolutionX = 6;
    int resolutionY = 62;
    float depth = 1;

    int ResolutionX() const { return resolutionX; }
    int ResolutionY() const { return resolutionY; }

    // Makes the grid of cells under the world's bush parent node; bushes on the bottom row.
    void BuildSand();
    // Cleans every grid cell still there (split-off cells go with the bush parent node).
    void CleanUp();
    // The grid cell (x, y), or none outside the grid or once it is gone.
    Delvo::Poly* Cell(int x, int y) const;
    bool Built() const { return !m_Grid.empty(); }

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<platform::Handle<Delvo::Poly>> m_Grid; // column-major: [x * resolutionY + y]
    int m_GridX = 0;
    int m_GridY = 0;
};
