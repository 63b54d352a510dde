#pragma once
// The root of a UI tree, drawn over the 3D scene. Its rect is the whole screen divided by the
// scale of a CanvasScaler on the same object (1 without one). Canvases draw in ascending sort
// order; equal orders draw in the order they were enabled. A canvas under another canvas is an
// ordinary node of its parent's tree.
//
// A world-space canvas (labels over things in the level) is its own rect, sized in canvas units
// of `WorldScale` world units each, kept facing the screen at its object's place as its world
// camera (the main camera unless one is set) sees it. World-space canvases draw before the
// screen's and take no pointer input.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/UiComponent.h"

#include <algorithm>
#include <cstdint>

namespace platform::render {
class Camera;
}

namespace platform::ui {

class Canvas final : public UiComponent {
public:
    enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    bool IsWorldSpace() const { return m_RenderMode == RenderMode::WorldSpace; }
    float WorldScale() const { return m_WorldScale; }
    void SetWorldScale(float worldUnitsPerCanvasUnit);
    // The camera a world-space canvas faces; null: the main camera.
    render::Camera* WorldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(render::Camera* camera);

    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }
    // The canvas-wide input switch: when off, pointers pass through this canvas entirely.
    bool RaycasterEnabled() const { return m_RaycasterEnabled; }
    void SetRaycasterEnabled(bool enabled) { m_RaycasterEnabled = enabled; }

    bool IsRootCanvas() const;
    // Screen pixels per canvas unit, from the current screen size.
    float ScaleFactor() const;
    // Lays out the whole tree for the current screen size.
    void Layout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LayoutInWorld();

    int m_SortOrder = 0;
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    float m_WorldScale = 0.01f;
    Handle<render::Camera> m_WorldCamera;
    bool m_RaycasterEnabled = true;
    bool m_Registered = false;
};

// How a canvas maps reference units to pixels.
class CanvasScaler final : public Component {
public:
    enum class Mode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
    enum class Match : uint8_t { Expand, Shrink, WidthOrHeight };

    Mode GetMode() const { return m_Mode; }
    void SetMode(Mode mode) { m_Mode = mode; }
    Match GetMatch() const { return m_Match; }
    void SetMatch(Match match) { m_Match = match; }
    Vec2 ReferenceResolution() const { return m_Reference; }
    void SetReferenceResolution(Vec2 reference);
    // WidthOrHeight only: 0 follows the width, 1 the height.
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float t) { m_MatchWidthOrHeight = std::clamp(t, 0.0f, 1.0f); }
    // ConstantPixelSize only.
    float ConstantScale() const { return m_ConstantScale; }
    void SetConstantScale(float scale);

    float ComputeScale(Vec2 screenSize) const;

private:
    Mode m_Mode = Mode::ScaleWithScreenSize;
    Match m_Match = Match::Expand;
    Vec2 m_Reference{1080, 1920};
    float m_MatchWidthOrHeight = 0;
    float m_ConstantScale = 1;
};

} // namespace platform::ui
