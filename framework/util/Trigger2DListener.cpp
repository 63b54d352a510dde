/*
 * Makes the object's own collider a trigger on waking and raises Entered for crowd-layer contacts,
 * handing subscribers the other collider rather than this one.
 */
#include "framework/util/Trigger2DListener.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerNumber.h"

bool Trigger2DListener::IsCrowdUnitLayer(int layer) {
    using namespace platform::physics;
    return layer == LayerNumber::Guy || layer == LayerNumber::GuyFloor1 || layer == LayerNumber::GuyFloor2;
}

void Trigger2DListener::Awake() {
    _collider = GetComponent<platform::physics::Collider2D>();
    if (auto* c = _collider.Get())
        c->SetTrigger(true);
    else
        platform::log::Errorf("Trigger2DListener on '{}': no 2D collider on the object", GetObject().Path());
}

void Trigger2DListener::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    // The layer is that of the object holding the collider, so a collider on a child counts by the
    // child's layer.
    if (IsCrowdUnitLayer(other.GetObject().Layer())) Entered.Raise(other);
}
