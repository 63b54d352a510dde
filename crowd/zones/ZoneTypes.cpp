/*
 * Registers the final zone's components with their template readers, then hands the same registry
 * to the mid-track registration, so one call covers both groups. Each reader fills the component's
 * fields directly and checks them afterwards. References to other objects are read by key in the
 * same pass as the plain values.
 */
#include "crowd/zones/ZoneTypes.h"

#include "crowd/zones/BattleZone.h"
#include "crowd/zones/BattleZoneBridge.h"
#include "crowd/zones/BattleZoneTriggerEffect.h"
#include "crowd/zones/MidBattleZoneTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleBurst.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace Crowd {

void RegisterCrowdZoneTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<BattleZone>("BattleZone", [](BattleZone& z, FieldReader& f) {
        f.Read("maxGuysPerRow", z.maxGuysPerRow);
        f.Read("distanceBetweenGuys", z.distanceBetweenGuys);
        f.Read("yOffset", z.yOffset);
        f.Read("engageZoneSize", z.engageZoneSize);
        f.Read("targetUpdateFrequenceSeconds", z.targetUpdateFrequenceSeconds);
        f.ReadRef("endLevelMarker", z.endLevelMarker);
        // Spacing must be above zero, while the engage size and the update interval below may be
        // exactly zero.
        if (z.distanceBetweenGuys <= 0) f.Error("distanceBetweenGuys", "must be positive");
        // One negative side is enough: a size of 4 by -1 is reported under the single key that
        // holds both.
        if (z.engageZoneSize.x < 0 || z.engageZoneSize.y < 0)
            f.Error("engageZoneSize", "must not be negative");
        if (z.targetUpdateFrequenceSeconds < 0)
            f.Error("targetUpdateFrequenceSeconds", "must not be negative");
    });
    registry.Register<BattleZoneBridge>("BattleZoneBridge", [](BattleZoneBridge& b, FieldReader& f) {
        f.ReadRefs("barriers", b.barriers);
        f.Read("startingDegrees", b.startingDegrees);
        f.Read("targetDegrees", b.targetDegrees);
        f.Read("lowerSeconds", b.lowerSeconds);
        f.ReadRef("audioSource", b.audioSource);
        // Zero seconds is accepted; the two angles are read without a range check, so either may
        // be negative.
        if (b.lowerSeconds < 0) f.Error("lowerSeconds", "must not be negative");
    });
    registry.Register<BattleZoneTriggerEffect>(
        "BattleZoneTriggerEffect",
        [](BattleZoneTriggerEffect& e, FieldReader& f) { f.ReadRefs("onZoneConquered", e.onZoneConquered); });
    RegisterMidTrackZoneTypes(registry);
}

} // namespace Crowd
