#pragma once
// GLSL 330 core sources of the GL backend's programs.
#include <string_view>

namespace platform::render::gl {

// Meshes, instanced: one directional light, ambient, fog, "_Color", "_EdgeColor",
// "_MainTex", "_EmissionColor". Attributes: 0 position, 1 normal, 2 colour, 3 uv,
// 4-7 the instance's model matrix, 8 its tint.
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;

// Particles: camera-facing quads. 0 corner, 1 centre and size, 2 colour.
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;

// The 2D layer: 0 position, 1 uv, 2 colour, 3 local position, 4 half size, 5 radius and mode.
extern const std::string_view k2DVertex;
extern const std::string_view k2DFragment;

} // namespace platform::render::gl
