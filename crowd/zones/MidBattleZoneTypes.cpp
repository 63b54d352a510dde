/*
 * Binds the mid-track zone components to their template names and gives those with settings a
 * reader that loads and checks them. The two zones with an enemy group share one reader for the
 * common fields, and the archer kind adds its grid steps. The engage shapes go through their
 * getters and setters instead of open fields. A value out of range is reported under its own key,
 * and this code puts no fallback in its place.
 */
#include "crowd/zones/MidBattleZoneTypes.h"

#include "crowd/zones/ArcherZone.h"
#include "crowd/zones/BoxEngageZone.h"
#include "crowd/zones/CircleEngageZone.h"
#include "crowd/zones/GoodArcherZone.h"
#include "crowd/zones/MidBattleZone.h"
#include "crowd/zones/MidBattleZoneTrigger.h"
#include "platform/log/Format.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

#include <string>

namespace Crowd {

namespace {

using platform::resources::FieldReader;

// The limit itself is accepted: with a minimum of 0, a value of 0 passes and -0.5 is reported.
void ReadAtLeast(FieldReader& f, std::string_view key, float& value, float minimum) {
    f.Read(key, value);
    if (value < minimum) f.Error(key, platform::Format("must be at least {}", minimum));
}

void ReadZone(MidBattleZone& z, FieldReader& f) {
    f.Read("enemiesCount", z.enemiesCount);
    if (z.enemiesCount < 0) f.Error("enemiesCount", "must not be negative");
    ReadAtLeast(f, "spawnRadius", z.spawnRadius, 0);
    f.Read("enemyRows", z.enemyRows);
    f.Read("initOnStart", z.initOnStart);
}

} // namespace

void RegisterMidTrackZoneTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<MidBattleZone>("MidBattleZone",
                                     [](MidBattleZone& z, FieldReader& f) { ReadZone(z, f); });
    registry.Register<ArcherZone>("ArcherZone", [](ArcherZone& z, FieldReader& f) {
        ReadZone(z, f);
        f.Read("stepX", z.stepX);
        f.Read("stepY", z.stepY);
        // Zero is refused here, unlike the spawn radius, which may be 0.
        if (z.stepX <= 0) f.Error("stepX", "must be positive");
        if (z.stepY <= 0) f.Error("stepY", "must be positive");
    });
    registry.Register<GoodArcherZone>("GoodArcherZone");
    registry.Register<EngageZoneTrigger>("EngageZoneTrigger");
    registry.Register<BoxEngageZone>("BoxEngageZone", [](BoxEngageZone& c, FieldReader& f) {
        // The locals start from the shape's current values, so a field the read leaves untouched
        // is set back to what it was.
        float width = c.Width(), height = c.Height(), rotation = c.Rotation();
        ReadAtLeast(f, "width", width, BoxClipper::kMinSize);
        ReadAtLeast(f, "height", height, BoxClipper::kMinSize);
        f.Read("rotationDegrees", rotation);
        if (rotation < -90 || rotation > 90) f.Error("rotationDegrees", "must be within -90..90");
        c.SetWidth(width);
        c.SetHeight(height);
        c.SetRotation(rotation);
        f.ReadRef("trigger", c.trigger);
    });
    registry.Register<CircleEngageZone>("CircleEngageZone", [](CircleEngageZone& c, FieldReader& f) {
        float radius = c.Radius();
        int segments = c.SegmentCount();
        ReadAtLeast(f, "radius", radius, CircleClipper::kMinRadius);
        f.Read("segmentCount", segments);
        // Three is the fewest segments that can enclose an area.
        if (segments < 3) f.Error("segmentCount", "must be at least 3");
        c.SetRadius(radius);
        c.SetSegmentCount(segments);
        f.ReadRef("trigger", c.trigger);
    });
}

} // namespace Crowd
