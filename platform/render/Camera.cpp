/*
 * Registers the camera with the renderer while it is enabled and converts points between world,
 * viewport and screen. The matrices are rebuilt on each call from the transform, the settings and
 * the target's size, so a change shows at once. World and screen points convert by way of viewport
 * space, and rays and world points come from the inverse of the view-projection matrix.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace platform::render {

// Null, not an error, when there is no engine or it has no renderer.
Camera* Camera::Main() {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    Renderer* renderer = engine->FindService<Renderer>();
    return renderer ? renderer->MainCamera() : nullptr;
}

Renderer& Camera::GetRenderer() const {
    return GetEngine().Service<Renderer>();
}

void Camera::OnEnable() {
    GetRenderer().AddCamera(*this);
}
void Camera::OnDisable() {
    GetRenderer().RemoveCamera(*this);
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The two
    // setters below do the same.
    if (!(degrees > 0 && degrees < 180)) {
        log::Errorf("Camera '{}': field of view {} is not between 0 and 180 degrees", GetObject().Path(),
                    degrees);
        return;
    }
    m_FieldOfView = degrees;
}

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0)) {
        log::Errorf("Camera '{}': orthographic size {} is not positive", GetObject().Path(), size);
        return;
    }
    m_OrthographicSize = size;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(nearPlane > 0 && farPlane > nearPlane)) {
        log::Errorf("Camera '{}': clip planes near {} far {} need 0 < near < far", GetObject().Path(),
                    nearPlane, farPlane);
        return;
    }
    m_Near = nearPlane;
    m_Far = farPlane;
}

// The edges are clamped, not the width: x -0.25 with w 0.5 on a target 800 wide covers pixels 0 to
// 200. A viewport wholly outside the target comes out empty.
Rect Camera::PixelRect() const {
    auto [w, h] = GetRenderer().TargetSize(m_Target);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    float x0 = std::clamp(m_Viewport.x, 0.0f, 1.0f), y0 = std::clamp(m_Viewport.y, 0.0f, 1.0f);
    float x1 = std::clamp(m_Viewport.x + m_Viewport.w, 0.0f, 1.0f);
    float y1 = std::clamp(m_Viewport.y + m_Viewport.h, 0.0f, 1.0f);
    return {x0 * fw, y0 * fh, std::max(0.0f, x1 - x0) * fw, std::max(0.0f, y1 - y0) * fh};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // An empty rectangle counts as square, so the projection gets a usable aspect.
    return r.h > 0 && r.w > 0 ? r.w / r.h : 1.0f;
}

Mat4 Camera::WorldToCameraMatrix() const {
    // The inverse of the camera's pose without scale, then z flipped: GL looks down -z.
    const Transform& t = GetTransform();
    Quat inv = t.Rotation().Inverse();
    // The inverse pose takes a point to inv * (point - position), so its translation is the
    // negated position turned by inv.
    Vec3 p = inv * -t.Position();
    Mat4 m = Mat4::TRS(p, inv, {1, 1, 1});
    // Negating the z row gives a point 5 units ahead a view z of -5.
    for (int c = 0; c < 4; ++c)
        m.At(2, c) = -m.At(2, c);
    return m;
}

Mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (Orthographic()) {
        // The size is a half height: size 5 at aspect 2 shows 20 by 10 units.
        float h = m_OrthographicSize, w = h * aspect;
        return Mat4::Orthographic(-w, w, -h, h, m_Near, m_Far);
    }
    return Mat4::Perspective(m_FieldOfView, aspect, m_Near, m_Far);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 view = WorldToCameraMatrix() * Vec4{world.x, world.y, world.z, 1};
    Vec4 clip = ProjectionMatrix() * view;
    // Keeps the division finite for a point level with the camera, where perspective makes w zero.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Negating view z turns it back into depth in front of the camera. A negative depth means the
    // point is behind, where perspective mirrors x and y.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.w, r.y + v.y * r.h, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = PixelRect();
    // An empty rectangle gives 0 instead of dividing by zero.
    return {r.w > 0 ? (s.x - r.x) / r.w : 0, r.h > 0 ? (s.y - r.y) / r.h : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    // Depth is affine along the segment between the near and far points of the pixel.
    Mat4 inverse = ViewProjectionMatrix().Inverse();
    // Viewport 0 to 1 becomes clip space -1 to 1, where z -1 is the near plane and 1 the far.
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vec3 nearPoint = inverse.MultiplyPoint({nx, ny, -1});
    Vec3 farPoint = inverse.MultiplyPoint({nx, ny, 1});
    // With near 1 and far 101, a depth of 51 gives t = 0.5, halfway between the two points. This
    // holds because v.z is a depth along the view direction, not a distance from the camera.
    float t = (v.z - m_Near) / (m_Far - m_Near);
    return Vec3::Lerp(nearPoint, farPoint, t);
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
    Mat4 inverse = ViewProjectionMatrix().Inverse();
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vec3 nearPoint = inverse.MultiplyPoint({nx, ny, -1});
    Vec3 farPoint = inverse.MultiplyPoint({nx, ny, 1});
    // The ray starts on the near plane, so distances along it count from there and not from the
    // camera's position.
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // The depth of 0 is only a filler: the ray uses x and y alone.
    Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

std::optional<Vec3> Camera::ScreenToPlanePoint(Vec2 screen, const Plane& plane) const {
    Ray ray = ScreenPointToRay(screen);
    // Tests the optional, not the distance, so a hit at distance 0 still counts.
    if (auto t = plane.Raycast(ray)) return ray.GetPoint(*t);
    return std::nullopt;
}

} // namespace platform::render
