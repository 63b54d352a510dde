#pragma once
// The scene's lighting and fog: one directional light, ambient light, and distance fog.
#include "platform/core/Math.h"

namespace platform::render {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    // The way the light travels; by default down the depth axis (+z) and a little up the track.
    Vec3 lightDirection = Vec3{0.3f, 0.45f, 1.0f}.Normalized();
    Color lightColor{1.0f, 0.96f, 0.9f, 1};
    float lightIntensity = 0.8f;
    Color ambientLight{0.38f, 0.41f, 0.48f, 1};

    // Instances whose centre is farther than this from the camera draw their mesh's low-detail
    // twin, where it has one; 0 draws full detail everywhere.
    float lowDetailDistance = 0;

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{1, 1, 1, 1};
    float fogDensity = 0.04f;
    float fogStart = 0;
    float fogEnd = 300;
};

} // namespace platform::render
