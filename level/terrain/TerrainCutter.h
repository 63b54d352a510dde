#pragma once
// Where clip shapes cut their holes: the runtime digger of the sand implements this and binds
// itself; until one is bound, shapes cut nothing.
#include "platform/core/Math.h"

class ITerrainCutter {
public:
    virtual ~ITerrainCutter() = default;
    // A rectangle centred on `center`, rotated counter-clockwise by `rotationDegrees`.
    virtual void CutBoxHoleAt(const platform::Vec3& center, float width, float height,
                              float rotationDegrees) = 0;
    // A stroke of round ends from `from` to `to` (one circle when they are equal).
    virtual void CutRoundedLine(const platform::Vec3& from, const platform::Vec3& to, float radius) = 0;

    static ITerrainCutter* Instance();
    static void SetInstance(ITerrainCutter* cutter);
};
