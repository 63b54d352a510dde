#pragma once
// Vertex passes over a graphic's quad in its node's local units (relative to the pivot, y up):
// UIRotate turns the picture in quarter turns inside the same footprint, UIFlip mirrors it.
// ModifyMesh edits the positions in place; it needs the node to be laid out. Each joins the
// draw of the graphic beside it, so the image on screen shows the turned or mirrored picture.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiComponent.h"

#include <cstdint>
#include <span>

namespace platform::resources {
class FieldReader;
}

namespace Qor::UI {

class UIRotate final : public platform::ui::UiComponent, public platform::ui::IMeshModifier {
public:
    // The values are degrees.
    enum class Rotation : int16_t { Zero = 0, Ninety = 90, OneEighty = 180, TwoSeventy = 270 };

    Rotation GetRotation() const { return _rotation; }
    void SetRotation(Rotation rotation) { _rotation = rotation; }
    bool UsePivot() const { return _usePivot; }
    void SetUsePivot(bool usePivot) { _usePivot = usePivot; }
    platform::ui::Graphic* Graphic() const { return _graphic.Get(); }

    // Each vertex relative to the turning point, in fractions of the rect, is turned by
    // -rotation about z and scaled back to the rect. The turning point is the pivot (the
    // local origin) or the rect's centre.
    static void RotateVertices(std::span<platform::Vec2> vertices, platform::render::Rect rect, bool usePivot,
                               Rotation rotation);
    void ModifyMesh(std::span<platform::Vec2> vertices) override;

    // Joins the graphic's draw and leaves it.
    void Awake() override;
    void OnDestroy() override;
    void ReadFields(platform::resources::FieldReader& fields);

private:
    Rotation _rotation = Rotation::Zero;
    bool _usePivot = true;
    platform::Handle<platform::ui::Graphic> _graphic;
};

class UIFlip final : public platform::ui::UiComponent, public platform::ui::IMeshModifier {
public:
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlipX(bool flip) { _flipX = flip; }
    void SetFlipY(bool flip) { _flipY = flip; }
    platform::ui::Graphic* Graphic() const { return _graphic.Get(); }

    // Mirrors each vertex across the rect's middle on the chosen axes.
    static void FlipVertices(std::span<platform::Vec2> vertices, platform::render::Rect rect, bool flipX,
                             bool flipY);
    void ModifyMesh(std::span<platform::Vec2> vertices) override;

    // Joins the graphic's draw and leaves it.
    void Awake() override;
    void OnDestroy() override;
    void ReadFields(platform::resources::FieldReader& fields);

private:
    bool _flipX = false;
    bool _flipY = false;
    platform::Handle<platform::ui::Graphic> _graphic;
};

} // namespace Qor::UI
