#pragma once
// The built-in shapes. Sizes follow the usual engine conventions: a unit cube, a sphere of
// diameter 1, capsule and cylinder 2 tall and 1 across along y, a cone 1 tall with a base 1
// across, and flat shapes (quad, square, circle) 1 across in the xy plane facing -z.
#include "platform/render/Mesh.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::render {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Quad, Square, Circle, Count };

inline constexpr std::array<std::string_view, static_cast<size_t>(PrimitiveType::Count)> kPrimitiveNames = {
    "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Quad", "Square", "Circle"};

// "Meshes/Primitives/Cube" and the like; nothing for any other path.
std::optional<PrimitiveType> PrimitiveFromPath(std::string_view path);
std::string PrimitivePath(PrimitiveType type);

// A new mesh of the shape, with normals and uvs; front faces wind so that the cross product
// of their first two edges points outwards.
std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type);
// The same shape with far fewer segments, for instances far from the camera; none for the
// shapes that are already flat or boxy.
std::shared_ptr<Mesh> MakeLowDetailPrimitive(PrimitiveType type);

} // namespace platform::render
