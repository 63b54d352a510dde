/*
 * Registers a graphic in its node's Parts, pairs it with a Selectable that has no target yet, and
 * holds the mesh modifiers without owning them.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui {

void Graphic::Awake() {
    Rect().Parts().graphic = this;
    // A selectable added first had nothing to tint yet.
    if (auto* selectable = GetObject().GetComponent<Selectable>(); selectable && !selectable->TargetGraphic())
        selectable->SetTargetGraphic(this);
}

void Graphic::SetTintSource(Selectable* source) {
    m_TintSource = source;
}

void Graphic::AddMeshModifier(IMeshModifier& modifier) {
    // A modifier added twice keeps its first place and runs once.
    if (std::ranges::find(m_MeshModifiers, &modifier) == m_MeshModifiers.end())
        m_MeshModifiers.push_back(&modifier);
}

void Graphic::RemoveMeshModifier(IMeshModifier& modifier) {
    std::erase(m_MeshModifiers, &modifier);
}

void Graphic::OnDestroy() {
    // Leaves the slot alone when another graphic has since taken it.
    if (RectTransform* rect = RectIfAny(); rect && rect->Parts().graphic == this)
        rect->Parts().graphic = nullptr;
}

} // namespace platform::ui
