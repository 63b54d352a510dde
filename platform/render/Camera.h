#pragma once
// A camera: where the scene is seen from and how it maps to pixels. The camera looks along its
// transform's forward (+z) with its up (+y) at the top of the screen. Screen points are pixels
// with the origin at the bottom left (as input reports them) and z the depth in world units in
// front of the camera; viewport points run from 0 to 1 across the camera's rectangle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Geometry.h"

#include <cstdint>
#include <optional>

namespace platform::render {

class Renderer;

enum class Projection { Perspective, Orthographic };
enum class ClearFlags { Color, Depth, Nothing };

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera tagged "MainCamera" of the running engine, or null.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

    Projection GetProjection() const { return m_Projection; }
    void SetProjection(Projection p) { m_Projection = p; }
    bool Orthographic() const { return m_Projection == Projection::Orthographic; }
    // Vertical field of view in degrees, between 0 and 180 (exclusive).
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    // Half the view's height in world units, for orthographic cameras.
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float NearClipPlane() const { return m_Near; }
    float FarClipPlane() const { return m_Far; }
    // Logged error and no change unless 0 < near < far.
    void SetClipPlanes(float nearPlane, float farPlane);

    Color BackgroundColor() const { return m_Background; }
    void SetBackgroundColor(Color c) { m_Background = c; }
    ClearFlags GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(ClearFlags flags) { m_ClearFlags = flags; }
    // Cameras draw in increasing depth; those with a target texture before the screen.
    float Depth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    // Bit n set: objects on layer n are drawn.
    uint32_t CullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    // The part of the target drawn into, in viewport units from the bottom left.
    Rect ViewportRect() const { return m_Viewport; }
    void SetViewportRect(Rect r) { m_Viewport = r; }
    // A render texture of Renderer::CreateRenderTexture, or 0 for the screen.
    TextureId TargetTexture() const { return m_Target; }
    void SetTargetTexture(TextureId texture) { m_Target = texture; }

    // Pixels of the target this camera covers.
    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().w); }
    int PixelHeight() const { return static_cast<int>(PixelRect().h); }
    float Aspect() const;

    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    Frustum GetFrustum() const { return Frustum::FromMatrix(ViewProjectionMatrix()); }
    bool CanSee(const Bounds& worldBounds) const { return GetFrustum().Intersects(worldBounds); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the pixel.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
    // Where the ray through the pixel meets the plane in front of the camera.
    std::optional<Vec3> ScreenToPlanePoint(Vec2 screen, const Plane& plane) const;

private:
    Renderer& GetRenderer() const;

    Projection m_Projection = Projection::Perspective;
    float m_FieldOfView = 60;
    float m_OrthographicSize = 5;
    float m_Near = 0.3f;
    float m_Far = 1000;
    Color m_Background{0.19f, 0.30f, 0.47f, 1};
    ClearFlags m_ClearFlags = ClearFlags::Color;
    float m_Depth = 0;
    uint32_t m_CullingMask = ~0u;
    Rect m_Viewport{0, 0, 1, 1};
    TextureId m_Target = 0;
};

} // namespace platform::render
