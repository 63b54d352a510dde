/*
 * Kills units that enter a box, filtering them by layer first and by pool ownership second. Awake
 * makes the box a trigger and builds the layer mask that OnTriggerEnter2D tests, so contacts
 * before Awake match nothing.
 */
#include "level/course/DeathZone.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/SimpleColliders.h"
#include "shell/flow/CrowdContracts.h"

using platform::physics::LayerBit;
using platform::physics::LayerFromName;
using platform::physics::LayerNumber;

bool DeathZone::IsInLayerMask(const platform::Object& object, uint32_t mask) {
    return (mask & LayerBit(object.Layer())) != 0;
}

void DeathZone::Awake() {
    if (!_trigger) _trigger = GetComponent<platform::physics::BoxCollider2D>();
    if (platform::physics::BoxCollider2D* box = _trigger.Get())
        box->SetTrigger(true);
    else
        platform::log::Errorf("DeathZone on '{}': no BoxCollider2D to use as its trigger",
                              GetObject().Path());
    _guyLayer = LayerBit(LayerFromName("Guy").value_or(LayerNumber::Guy));
    // The flag is read only here; changing _alsoKillBadGuys after Awake has no effect.
    if (_alsoKillBadGuys) _guyLayer |= LayerBit(LayerFromName("BadGuy").value_or(LayerNumber::BadGuy));
}

void DeathZone::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    if (!IsInLayerMask(other.GetObject(), _guyLayer)) return;
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    if (!pools) return;
    // Being on the right layer is not enough: a collider that no pooled unit owns is ignored.
    if (Crowd::IGuyController* guy = pools->GetGuyForCollider(other)) guy->Die(true, false);
}
