/*
 * Rewrites a graphic's vertex positions in place, either turned in quarter steps or mirrored. Both
 * components live the same way: Awake finds the Graphic and registers with it, ModifyMesh hands
 * the node's local rect and the stored settings to a static vertex function, and OnDestroy
 * unregisters. Without a Graphic nothing is registered, and without a rect the vertices stay as
 * they are.
 */
#include "framework/toolbox/UIMeshModifiers.h"

#include "platform/core/Object.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <array>

namespace Qor::UI {

namespace {

constexpr std::array<platform::resources::EnumName<UIRotate::Rotation>, 4> kRotationNames{{
    {"Zero", UIRotate::Rotation::Zero},
    {"Ninety", UIRotate::Rotation::Ninety},
    {"OneEighty", UIRotate::Rotation::OneEighty},
    {"TwoSeventy", UIRotate::Rotation::TwoSeventy},
}};

// Exact quarter turns by -degrees: (x, y) -> (x cos a + y sin a, -x sin a + y cos a).
platform::Vec2 TurnBack(platform::Vec2 p, UIRotate::Rotation rotation) {
    switch (rotation) {
    case UIRotate::Rotation::Zero:
        return p;
    case UIRotate::Rotation::Ninety:
        return {p.y, -p.x};
    case UIRotate::Rotation::OneEighty:
        return {-p.x, -p.y};
    case UIRotate::Rotation::TwoSeventy:
        return {-p.y, p.x};
    }
    // Reached only by a value outside the four enumerators; the point then stays unturned.
    return p;
}

} // namespace

void UIRotate::RotateVertices(std::span<platform::Vec2> vertices, platform::render::Rect rect, bool usePivot,
                              Rotation rotation) {
    // Both sizes are divisors below, so a rect with no width or no height leaves the vertices
    // untouched.
    if (rect.w == 0 || rect.h == 0) return;
    platform::Vec2 point =
        usePivot ? platform::Vec2{0, 0} : platform::Vec2{rect.x + rect.w / 2, rect.y + rect.h / 2};
    for (platform::Vec2& v : vertices) {
        // Turning fractions of the rect instead of units lets the quad keep its width and height
        // on a quarter turn. In a 200 by 100 rect centred on the origin, the corner (100, 50)
        // becomes (0.5, 0.5), turns by Ninety to (0.5, -0.5) and lands on (100, -50).
        platform::Vec2 turned = TurnBack({(v.x - point.x) / rect.w, (v.y - point.y) / rect.h}, rotation);
        v = {point.x + turned.x * rect.w, point.y + turned.y * rect.h};
    }
}

void UIRotate::ModifyMesh(std::span<platform::Vec2> vertices) {
    if (const platform::ui::RectTransform* rect = RectIfAny())
        RotateVertices(vertices, rect->LocalRect(), _usePivot, _rotation);
}

void UIRotate::Awake() {
    _graphic = GetComponent<platform::ui::Graphic>();
    if (platform::ui::Graphic* graphic = _graphic.Get()) graphic->AddMeshModifier(*this);
}

void UIRotate::OnDestroy() {
    if (platform::ui::Graphic* graphic = _graphic.Get()) graphic->RemoveMeshModifier(*this);
}

void UIRotate::ReadFields(platform::resources::FieldReader& fields) {
    fields.Read("_rotation", _rotation, kRotationNames);
    fields.Read("_usePivot", _usePivot);
}

void UIFlip::FlipVertices(std::span<platform::Vec2> vertices, platform::render::Rect rect, bool flipX,
                          bool flipY) {
    if (rect.w == 0 || rect.h == 0) return;
    for (platform::Vec2& v : vertices) {
        float u = (v.x - rect.x) / rect.w;
        float w = (v.y - rect.y) / rect.h;
        // The edges swap: with rect.x = -50 and a width of 200, x = -50 gives u = 0, then 1, and
        // ends at 150.
        if (flipX) u = 1 - u;
        if (flipY) w = 1 - w;
        v = {rect.x + u * rect.w, rect.y + w * rect.h};
    }
}

void UIFlip::ModifyMesh(std::span<platform::Vec2> vertices) {
    if (const platform::ui::RectTransform* rect = RectIfAny())
        FlipVertices(vertices, rect->LocalRect(), _flipX, _flipY);
}

void UIFlip::Awake() {
    _graphic = GetComponent<platform::ui::Graphic>();
    if (platform::ui::Graphic* graphic = _graphic.Get()) graphic->AddMeshModifier(*this);
}

void UIFlip::OnDestroy() {
    if (platform::ui::Graphic* graphic = _graphic.Get()) graphic->RemoveMeshModifier(*this);
}

void UIFlip::ReadFields(platform::resources::FieldReader& fields) {
    fields.Read("_flipX", _flipX);
    fields.Read("_flipY", _flipY);
}

} // namespace Qor::UI
