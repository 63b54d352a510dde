#pragma once
// The raid's side of a building template: the health it shows, the anchors its overlays pin to,
// and the notices a raid sends it (damaged, destroyed, down) with the looks they switch. The
// castle's own building view may sit on the same template; this one stays idle outside a raid.
#include "framework/util/Event.h"
#include "meta/raid/IHealth.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Raid {

class RaidBuildingView final : public platform::Component {
public:
    // Template values.
    platform::Handle<platform::Object> hpAnchor;
    platform::Handle<platform::Object> avatarGroup;
    platform::Handle<platform::Object> fullVisual;
    platform::Handle<platform::Object> downVisual;

    void Initialize(IHealth& health) { m_Health = &health; }
    IHealth* Health() const { return m_Health; }
    platform::Object* HpAnchor() const;
    platform::Object* AvatarGroup() const { return avatarGroup.Get(); }

    void NotifyDamage();
    void NotifyDestroyed();
    void NotifyDown();

    Qor::Event<RaidBuildingView&>& OnDamaged() { return m_OnDamaged; }
    Qor::Event<RaidBuildingView&>& OnDestroyed() { return m_OnDestroyed; }
    Qor::Event<RaidBuildingView&>& OnDown() { return m_OnDown; }

    void Awake() override;

private:
    IHealth* m_Health = nullptr;
    Qor::Event<RaidBuildingView&> m_OnDamaged;
    Qor::Event<RaidBuildingView&> m_OnDestroyed;
    Qor::Event<RaidBuildingView&> m_OnDown;
};

} // namespace Raid
