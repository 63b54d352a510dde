/*
 * Carries out the single press of a floor switch when an object on the Guy layer touches it. The
 * event is raised first, then the wired objects change, and the collider and look follow. The
 * pressed flag is never cleared, so the switch stays down.
 */
#include "level/course/Switch.h"

#include "platform/core/Transform.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"

void Switch::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    // The collider goes off below, but its contacts of this step may still be handed out.
    if (_pressed || other.GetObject().Layer() != platform::physics::LayerNumber::Guy) return;
    _pressed = true;
    // Listeners run while the wired objects are still in their old state.
    onSwitchTriggered.Raise();
    for (auto& handle : deactivateOnPress)
        if (platform::Object* object = handle.Get()) object->SetActive(false);
    for (auto& handle : activateOnPress)
        if (platform::Object* object = handle.Get()) object->SetActive(true);
    if (auto* collider = collider2D.Get()) collider->SetEnabled(false);
    if (auto* renderer = mesh.Get())
        renderer->UniqueMaterial().SetColor(platform::render::Material::kColor, disabledColor);
    // Only z changes, so the switch sinks straight from wherever it stands.
    platform::Vec3 pressed = GetTransform().Position();
    pressed.z = kPressedZ;
    GetEngine().Service<platform::tween::TweenEngine>().Move(GetObject(), pressed, kPressSeconds);
}
