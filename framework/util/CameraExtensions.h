#pragma once
// Finger to terrain plane: the point where the camera ray through a pixel meets the plane.
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

class CameraExtensions {
public:
    // True and the hit point when the ray meets the plane in front of the camera; else false and
    // the zero point.
    static bool ScreenToPlanePoint(const platform::render::Camera& camera, platform::Vec3 pixel,
                                   const platform::render::Plane& plane, platform::Vec3& point) {
        point = {};
        auto hit = camera.ScreenToPlanePoint({pixel.x, pixel.y}, plane);
        if (!hit) return false;
        point = *hit;
        return true;
    }
};
