/*
 * Tells the component registry how to fill the look, animation and camera components from content.
 * RegisterCrowdLookTypes gives the registry a type name and a lambda for each component; the
 * lambda reads named fields into public members and, where a value could not work, reports an
 * error against the field. The type and field names are what content is matched by, so changing
 * one of these strings also means changing the content that uses it, while a C++ member can be
 * renamed freely.
 */
#include "crowd/looks/CrowdLookTypes.h"

#include "crowd/camera/CrowdFollow.h"
#include "crowd/looks/AppearanceScript.h"
#include "crowd/looks/CuteBossScript.h"
#include "crowd/looks/GuyLooks.h"
#include "crowd/looks/MultiImageFill.h"
#include "crowd/looks/OverlayHealthScript.h"
#include "crowd/units/ArcherAnim.h"
#include "crowd/units/Oscillator.h"
#include "crowd/units/RotateGuy.h"
#include "crowd/units/SleepTimer.h"
#include "crowd/units/SpawnAnimation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <string>

namespace Crowd {

namespace {
using platform::resources::EnumName;
using platform::resources::FieldReader;

// The spellings content may use for the enum, paired with their values. A new enumerator needs a
// row here, and a larger array size, before content can name it.
constexpr std::array<EnumName<RotateGuy::RestDirection>, 2> kRestDirections{{
    {"Up", RotateGuy::RestDirection::Up},
    {"Down", RotateGuy::RestDirection::Down},
}};
constexpr std::array<EnumName<SleepTimer::UpdateMode>, 3> kSleepModes{{
    {"Normal", SleepTimer::UpdateMode::Normal},
    {"Fixed", SleepTimer::UpdateMode::Fixed},
    {"Late", SleepTimer::UpdateMode::Late},
}};

// Only fills the handles and colours. AppearanceScript::Resolve later turns the handles into the
// pointers that Setup works with.
void ReadAppearance(AppearanceScript& c, FieldReader& f) {
    f.ReadRef("head", c.head);
    f.ReadRef("body", c.body);
    f.ReadRef("bow", c.bow);
    f.ReadRefs("weapons", c.weapons);
    f.ReadRefs("armorParts", c.armorParts);
    f.ReadRefs("weaponParts", c.weaponParts);
    f.Read("materials", c.materials);
    f.ReadRef("party", c.party);
    // helmet1..helmet4 and the like: the pieces of tiers 1-5, 6-10, 11-15 and 16 up.
    for (size_t i = 0; i < AppearanceScript::kPieceCount; ++i) {
        // Field names count from one and the arrays from zero: i = 0 reads helmet1, armor1 and
        // shield1 into index 0, and i = 3 reads helmet4, armor4 and shield4 into index 3.
        const std::string n = std::to_string(i + 1);
        f.ReadRef("helmet" + n, c.helmets[i]);
        f.ReadRef("armor" + n, c.armors[i]);
        f.ReadRef("shield" + n, c.shields[i]);
    }
}
} // namespace

void RegisterCrowdLookTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<AppearanceScript>("AppearanceScript", [](AppearanceScript& c, FieldReader& f) {
        // Asks which fields the content has, with piece 1 speaking for its family. A look with
        // none of these fields may go without tier colours.
        const bool pieces = f.Has("weapons") || f.Has("armor1") || f.Has("helmet1") || f.Has("shield1");
        ReadAppearance(c, f);
        // Tier colours are indexed by tier: a look with pieces needs them.
        if (pieces && c.materials.empty())
            f.Error("materials", "a look with pieces needs at least one tier colour");
    });
    registry.Register<CuteBossScript>("CuteBossScript", [](CuteBossScript& c, FieldReader& f) {
        f.Read("attackSeconds", c.attackSeconds);
        f.Read("walkSeconds", c.walkSeconds);
        f.ReadRef("arm", c.arm);
        // BuildAnimator uses attackSeconds unchanged as the length of every slash clip. It raises
        // walkSeconds to at least 0.05, so a value of 0.01 passes the check below but plays as
        // 0.05.
        if (c.attackSeconds <= 0) f.Error("attackSeconds", "must be positive");
        if (c.walkSeconds <= 0) f.Error("walkSeconds", "must be positive");
    });
    registry.Register<OverlayHealthScript>("OverlayHealthScript", [](OverlayHealthScript& c, FieldReader& f) {
        f.ReadRef("healthImage", c.healthImage);
        f.ReadRef("healthLabel", c.healthLabel);
    });
    registry.Register<MultiImageFill>("MultiImageFill", [](MultiImageFill& c, FieldReader& f) {
        f.Read("minFill", c.minFill);
        f.Read("maxFill", c.maxFill);
        f.ReadRefs("fillImages", c.fillImages);
        // Equal bounds are accepted; only a reversed range is an error.
        if (c.minFill > c.maxFill) f.Error("minFill", "must not exceed maxFill");
    });
    registry.Register<GuyLooks>("GuyLooks", [](GuyLooks& c, FieldReader& f) {
        // The content names are shorter than the members: "plain" fills plainLook and "cute" fills
        // cuteLook.
        f.Read("plain", c.plainLook);
        f.Read("cute", c.cuteLook);
        f.ReadRef("anchor", c.anchor);
        // One look is enough. With both empty the mistake would otherwise go unnoticed, since
        // GuyLooks::MakeLook returns null for an empty path without logging anything.
        if (c.plainLook.empty() && c.cuteLook.empty())
            f.Error("plain", "a unit's looks need a plain or a cute look");
    });
    registry.Register<Oscillator>("Oscillator", [](Oscillator& c, FieldReader& f) {
        f.Read("angle", c.angle);
        f.Read("axis", c.axis);
    });
    registry.Register<RotateGuy>("RotateGuy", [](RotateGuy& c, FieldReader& f) {
        f.Read("hopHeight", c.hopHeight);
        f.Read("maxRotDegreesPerSecond", c.maxRotDegreesPerSecond);
        // Read through kRestDirections, so content writes "Up" or "Down" rather than a number.
        f.Read("restDir", c.restDir, kRestDirections);
        // Zero is allowed here, unlike for the durations, which must be above zero.
        if (c.maxRotDegreesPerSecond < 0) f.Error("maxRotDegreesPerSecond", "must not be negative");
    });
    registry.Register<SpawnAnimation>("SpawnAnimation", [](SpawnAnimation& c, FieldReader& f) {
        f.Read("duration", c.duration);
        f.Read("scaleOffset", c.scaleOffset);
        if (c.duration <= 0) f.Error("duration", "must be positive");
    });
    registry.Register<ArcherAnim>("ArcherAnim",
                                  [](ArcherAnim& c, FieldReader& f) { f.Read("axis", c.axis); });
    registry.Register<SleepTimer>("SleepTimer", [](SleepTimer& c, FieldReader& f) {
        f.Read("mode", c.mode, kSleepModes);
        f.Read("minSleepTravelDistance", c.minSleepTravelDistance);
        f.Read("sleepAfterSeconds", c.sleepAfterSeconds);
        // A distance of zero is valid; only negative ones are reported.
        if (c.minSleepTravelDistance < 0) f.Error("minSleepTravelDistance", "must not be negative");
    });
    registry.Register<CrowdFollow>("CrowdFollow", [](CrowdFollow& c, FieldReader& f) {
        f.Read("touchDownSmoothTime", c.touchDownSmoothTime);
        f.Read("touchUpSmoothTime", c.touchUpSmoothTime);
        f.Read("touchUpTimeDelay", c.touchUpTimeDelay);
        f.Read("maxSpeed", c.maxSpeed);
        f.Read("distance", c.distance);
        f.Read("battleZoneYOffset", c.battleZoneYOffset);
        f.Read("finalBattleZoneYOffset", c.finalBattleZoneYOffset);
        f.Read("runnerContainerPosZ", c.runnerContainerPosZ);
        f.Read("runnerContainerRotX", c.runnerContainerRotX);
        f.Read("runnerContainerDistance", c.runnerContainerDistance);
        f.Read("runnerCamBgColor", c.runnerCamBgColor);
        f.Read("runnerCamFarClipPlane", c.runnerCamFarClipPlane);
        f.Read("fogDensity", c.fogDensity);
        // Where a speed limit goes into SmoothDamp, it is multiplied by the smooth time to bound
        // the distance handled. Zero would make that bound zero and hold the value still, and a
        // negative limit would reverse the bounds given to std::clamp.
        if (c.maxSpeed <= 0) f.Error("maxSpeed", "must be positive");
    });
}

} // namespace Crowd
