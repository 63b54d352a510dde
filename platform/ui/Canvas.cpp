/*
 * Sizes and places canvas trees and registers enabled canvases with the UI service. Layout takes
 * one of three paths: a nested canvas is laid out as a plain node, a world-space root is projected
 * through a camera, and a screen root gets the screen size and the scaler's factor. The scaler
 * derives that factor from the screen and a reference resolution.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <cmath>

namespace platform::ui {

bool Canvas::IsRootCanvas() const {
    // The search starts at the parent so that the canvas does not find itself.
    const Object* parent = GetObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

float Canvas::ScaleFactor() const {
    const auto* scaler = GetObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1;
    return scaler->ComputeScale(Service().ScreenSize());
}

void Canvas::Layout() {
    if (!IsRootCanvas()) {
        Rect().LayoutNow();
        return;
    }
    if (IsWorldSpace()) {
        LayoutInWorld();
        return;
    }
    Rect().LayoutAsRoot(Service().ScreenSize(), ScaleFactor(), *this);
}

void Canvas::LayoutInWorld() {
    const auto* renderer = GetEngine().FindService<render::Renderer>();
    const render::Camera* camera = m_WorldCamera ? m_WorldCamera.Get() : nullptr;
    if (!camera) camera = renderer ? renderer->MainCamera() : nullptr;
    const Vec3 world = GetTransform().Position();
    const Vec3 screen = camera ? camera->WorldToScreenPoint(world) : Vec3{};
    // Written as a negated comparison so that a NaN depth also clears the layout.
    if (!camera || !(screen.z > 0)) {
        Rect().ClearLayout(); // no camera, or behind it
        return;
    }
    // Pixels per canvas unit at this depth: one canvas unit across, along the camera's right.
    const Vec3 edge = camera->WorldToScreenPoint(world + camera->GetTransform().Right() * m_WorldScale);
    // If the projected unit is 2 pixels long, a canvas 100 units wide covers 200 pixels. A
    // CanvasScaler plays no part here.
    const float scale = (edge.xy() - screen.xy()).Length();
    Rect().LayoutAt(screen.xy(), scale, *this);
}

void Canvas::SetWorldCamera(render::Camera* camera) {
    m_WorldCamera = camera;
}

void Canvas::SetWorldScale(float worldUnitsPerCanvasUnit) {
    if (!(worldUnitsPerCanvasUnit > 0)) {
        log::Errorf("Canvas '{}': world scale {} must be positive", GetObject().Path(),
                    worldUnitsPerCanvasUnit);
        return;
    }
    m_WorldScale = worldUnitsPerCanvasUnit;
}

void Canvas::Awake() {
    Rect().Parts().canvas = this;
}

void Canvas::OnEnable() {
    Service().AddCanvas(*this);
    m_Registered = true;
}

void Canvas::OnDisable() {
    if (!m_Registered) return;
    m_Registered = false;
    // Looked up without assuming that the service still exists when the canvas is disabled.
    if (auto* service = GetEngine().FindService<UiService>()) service->RemoveCanvas(*this);
}

void Canvas::OnDestroy() {
    // The slot is cleared only if it still points here, so another canvas registered in it is
    // kept.
    if (RectTransform* rect = RectIfAny(); rect && rect->Parts().canvas == this)
        rect->Parts().canvas = nullptr;
}

void CanvasScaler::SetReferenceResolution(Vec2 reference) {
    // This form rejects NaN as well as zero and negatives. The old value stays, which keeps the
    // divisions in ComputeScale valid.
    if (!(reference.x > 0 && reference.y > 0)) {
        log::Errorf("CanvasScaler '{}': reference resolution {}x{} must be positive", GetObject().Path(),
                    reference.x, reference.y);
        return;
    }
    m_Reference = reference;
}

void CanvasScaler::SetConstantScale(float scale) {
    if (!(scale > 0)) {
        log::Errorf("CanvasScaler '{}': scale {} must be positive", GetObject().Path(), scale);
        return;
    }
    m_ConstantScale = scale;
}

float CanvasScaler::ComputeScale(Vec2 screen) const {
    if (m_Mode == Mode::ConstantPixelSize) return m_ConstantScale;
    // An empty screen would give a zero scale, or a logarithm of zero below.
    if (!(screen.x > 0 && screen.y > 0)) return 1;
    float sx = screen.x / m_Reference.x;
    float sy = screen.y / m_Reference.y;
    // With a 1080x1920 reference, a 1080x2400 screen gives sx = 1 and sy = 1.25: Expand takes 1
    // and the canvas is 1080x2400 units, Shrink takes 1.25 and it is 864x1920.
    switch (m_Match) {
    case Match::Expand:
        return std::min(sx, sy);
    case Match::Shrink:
        return std::max(sx, sy);
    case Match::WidthOrHeight:
        // Interpolated in log space so that halving and doubling weigh the same.
        return std::exp2(std::lerp(std::log2(sx), std::log2(sy), m_MatchWidthOrHeight));
    }
    return 1;
}

} // namespace platform::ui
