#pragma once
// Shapes that mark where the sand must be open when a section or zone is placed.
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

// A point in the digging pipeline's integer units (VectorExtensions::kFloatToInt64 per world unit).
struct ClipPoint {
    int64_t X = 0;
    int64_t Y = 0;
    constexpr bool operator==(const ClipPoint&) const = default;
};

struct ClipBounds {
    platform::Vec2 LowerPoint{};
    platform::Vec2 UpperPoint{};
};

namespace VectorExtensions {
inline constexpr float kFloatToInt64 = 100000.0f;
ClipPoint ToIntPoint(const platform::Vec2& p);
platform::Vec2 ToVector2(const ClipPoint& q);
} // namespace VectorExtensions

class IClip {
public:
    virtual ~IClip() = default;
    virtual ClipBounds GetBounds(int fingerId) const = 0;
    virtual const std::vector<ClipPoint>& GetVertices(int fingerId) const = 0;
};

// A shape placed with its section: Init cuts its hole.
class IClipInitializable : public IClip {
public:
    virtual void Init(const platform::Vec2& terrainPosition) = 0;
};
