#pragma once
// Something a node draws: a colour, whether pointers can hit it, and the quads it adds to the
// draw list. A Selectable may drive its tint (normal, pressed, disabled).
#include "platform/core/Handle.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/UiComponent.h"

#include <span>
#include <vector>

namespace platform::ui {

class Selectable;

// Edits a graphic's quad corners in its node's local units before they are mapped to the screen.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(std::span<Vec2> vertices) = 0;
};

class Graphic : public UiComponent {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    Selectable* TintSource() const { return m_TintSource.Get(); }
    void SetTintSource(Selectable* source);

    // Modifiers run in the order added; each removes itself before it goes.
    void AddMeshModifier(IMeshModifier& modifier);
    void RemoveMeshModifier(IMeshModifier& modifier);
    std::span<IMeshModifier* const> MeshModifiers() const { return m_MeshModifiers; }

    // Adds this graphic's quads; `color` already holds the tint and the groups' alpha.
    virtual void Emit(DrawContext& ctx, const RectTransform& rect, Color color) = 0;
    // A size of its own along an axis (0 x, 1 y) for layout groups: text, sprites.
    virtual bool PreferredSize(int axis, float& out) {
        (void)axis;
        (void)out;
        return false;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    Color m_Color{1, 1, 1, 1};
    bool m_RaycastTarget = true;
    Handle<Selectable> m_TintSource;
    std::vector<IMeshModifier*> m_MeshModifiers; // not owned
};

} // namespace platform::ui
