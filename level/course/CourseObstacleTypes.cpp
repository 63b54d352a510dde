/*
 * Connects component names used in templates to their C++ types. Most registrations carry a reader
 * that copies named values and references into a new component's public fields and reports values
 * out of range through FieldReader::Error. The obstacle behaviours share ReadBehaviour for their
 * common fields, and RequirePositive covers durations, lengths and speeds that must not be zero.
 * The key strings are the template format: renaming a field in C++ is free, but changing its
 * string also means changing the templates.
 */
#include "level/course/CourseObstacleTypes.h"

#include "framework/util/Trigger2DListener.h"
#include "level/course/BonusEnding.h"
#include "level/course/BullScript.h"
#include "level/course/Chest.h"
#include "level/course/Coin.h"
#include "level/course/CoinManager.h"
#include "level/course/CoinMultiplier.h"
#include "level/course/DeathZone.h"
#include "level/course/Goal.h"
#include "level/course/HoleScript.h"
#include "level/course/InteractableObstacle.h"
#include "level/course/Mover.h"
#include "level/course/ObstacleBehaviours.h"
#include "level/course/ObstacleBody.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Format.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Text.h"

#include <array>

using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {

// Reads the fields of the common base, so an obstacle reader calls it first and then adds its own.
// A new base field needs to be read only here.
void ReadBehaviour(ObstacleBehaviour& c, FieldReader& f) {
    f.Read("_disableOnGuyTouch", c._disableOnGuyTouch);
    f.ReadRef("_obstacle", c._obstacle);
}

// Written as a negated test so that NaN is reported along with zero and negative numbers; value <=
// 0 would let NaN through. It looks at the field after the read, whatever the read left there.
void RequirePositive(FieldReader& f, std::string_view key, float value) {
    if (!(value > 0)) f.Error(key, "must be positive");
}

// Templates give the state as a word. A new BullState needs a row here and a larger array size, or
// templates cannot name it.
constexpr std::array<EnumName<BullScript::BullState>, 4> kBullStates{{
    {"loading", BullScript::BullState::loading},
    {"idle", BullScript::BullState::idle},
    {"walking", BullScript::BullState::walking},
    {"sleeping", BullScript::BullState::sleeping},
}};

} // namespace

void RegisterLevelCourseObstacleTypes(platform::resources::ComponentRegistry& registry) {
    // Registered without a reader, so no template values are copied into it here.
    registry.Register<InteractableObstacle>("InteractableObstacle");
    registry.Register<ObstacleAddForce>("ObstacleAddForce", [](ObstacleAddForce& c, FieldReader& f) {
        ReadBehaviour(c, f);
        f.Read("force", c.force);
    });
    // The killer has no settings beyond the shared ones.
    registry.Register<ObstacleKiller>("ObstacleKiller",
                                      [](ObstacleKiller& c, FieldReader& f) { ReadBehaviour(c, f); });
    registry.Register<ObstacleLocker>("ObstacleLocker", [](ObstacleLocker& c, FieldReader& f) {
        ReadBehaviour(c, f);
        f.Read("_unlockedColor", c._unlockedColor);
        f.Read("_lockedColor", c._lockedColor);
        f.ReadRefs("_renderers", c._renderers);
        f.ReadRef("_animationTarget", c._animationTarget);
        f.Read("_scaleOffset", c._scaleOffset);
        f.Read("_animationSeconds", c._animationSeconds);
        // Only the duration is checked; _scaleOffset may have either sign or be zero.
        RequirePositive(f, "_animationSeconds", c._animationSeconds);
    });
    registry.Register<ObstacleMover>("ObstacleMover", [](ObstacleMover& c, FieldReader& f) {
        ReadBehaviour(c, f);
        f.Read("_pathTravelSeconds", c._pathTravelSeconds);
        // The key has to match the templates letter for letter, and the error report further down
        // uses the same spelling.
        f.Read("_pathLenght", c._pathLenght);
        f.Read("_pathRotation", c._pathRotation);
        f.Read("_startingPathPercentage", c._startingPathPercentage);
        f.ReadRef("_rail", c._rail);
        RequirePositive(f, "_pathTravelSeconds", c._pathTravelSeconds);
        RequirePositive(f, "_pathLenght", c._pathLenght);
        // This is a fraction despite its name: 0.25 is a quarter of the path, while 25 is
        // reported. Both ends, 0 and 1, are accepted.
        if (c._startingPathPercentage < 0 || c._startingPathPercentage > 1)
            f.Error("_startingPathPercentage", "must lie in 0..1");
    });
    registry.Register<ObstacleRotator>("ObstacleRotator", [](ObstacleRotator& c, FieldReader& f) {
        ReadBehaviour(c, f);
        // Unchecked because each sign is a usable direction and 0 simply means no turning.
        f.Read("_degreesPerSecond", c._degreesPerSecond);
    });
    registry.Register<ObstacleTilter>("ObstacleTilter", [](ObstacleTilter& c, FieldReader& f) {
        ReadBehaviour(c, f);
        f.Read("_amplitude", c._amplitude);
        f.Read("_swingSeconds", c._swingSeconds);
        // The amplitude is free, but a swing has to take some time.
        RequirePositive(f, "_swingSeconds", c._swingSeconds);
    });
    registry.Register<ObstacleBody>("ObstacleBody",
                                    [](ObstacleBody& c, FieldReader& f) { f.ReadRef("_root", c._root); });
    registry.Register<DeathZone>("DeathZone", [](DeathZone& c, FieldReader& f) {
        // May be left out: DeathZone::Awake then takes the box on its own object.
        f.ReadRef("_trigger", c._trigger);
        f.Read("_alsoKillBadGuys", c._alsoKillBadGuys);
    });
    registry.Register<HoleScript>("HoleScript", [](HoleScript& c, FieldReader& f) {
        f.ReadRef("circle", c.circle);
        f.ReadRef("box", c.box);
        f.ReadRef("party", c.party);
        f.Read("deathDelay", c.deathDelay);
        // Unlike the durations above, 0 is accepted here and means no delay, so RequirePositive
        // would be too strict.
        if (c.deathDelay < 0) f.Error("deathDelay", "must not be negative");
    });
    registry.Register<BullScript>(
        "BullScript", [](BullScript& c, FieldReader& f) { f.Read("state", c.state, kBullStates); });
    registry.Register<Mover>("Mover", [](Mover& c, FieldReader& f) {
        f.Read("_froozeOnGuyEnterTrigger", c._froozeOnGuyEnterTrigger);
        f.ReadRef("_trigger", c._trigger);
        // The length is not range-checked, in contrast to _seconds below.
        f.Read("_length", c._length);
        f.Read("_seconds", c._seconds);
        f.Read("_reverseInitialDirection", c._reverseInitialDirection);
        RequirePositive(f, "_seconds", c._seconds);
    });
    // magnet, heroOnly, sucking and suckDuration are public fields of the coin too, but this
    // reader does not fill them, so a template cannot set them here.
    registry.Register<Coin>("Coin", [](Coin& c, FieldReader& f) {
        f.ReadRef("_rotationTarget", c._rotationTarget);
        f.Read("_rotationSpeed", c._rotationSpeed);
        f.ReadRef("_pickUpFX", c._pickUpFX);
        f.ReadRef("_glow", c._glow);
        f.Read("_glowMaxDiameter", c._glowMaxDiameter);
        f.Read("_glowSizeSeconds", c._glowSizeSeconds);
        f.Read("_degreesPerWorldUnit", c._degreesPerWorldUnit);
        // The glow's growth is timed by this value, so it must stay above zero. The spin speed and
        // the glow diameter are taken as they come.
        RequirePositive(f, "_glowSizeSeconds", c._glowSizeSeconds);
    });
    // Only the label comes from the template; CoinManager::Init sets the counts and the multiplier
    // for each level.
    registry.Register<CoinManager>(
        "CoinManager", [](CoinManager& c, FieldReader& f) { f.ReadRef("_coinCounter", c._coinCounter); });
    registry.Register<CoinMultiplier>("CoinMultiplier", [](CoinMultiplier& c, FieldReader& f) {
        f.Read("_lockedColor", c._lockedColor);
        f.Read("_unlockedColor", c._unlockedColor);
        // Not checked: with 0 the band skips its flash and goes straight to the unlocked colour.
        f.Read("_toUnlockedSeconds", c._toUnlockedSeconds);
        f.Read("_flashSpeed", c._flashSpeed);
        f.Read("_multiplier", c._multiplier);
        // Any other value would set the level's reward to nothing in the non-counter cohorts.
        if (!CoinMultiplier::ValidMultiplier(c._multiplier))
            f.Error("_multiplier",
                    platform::Format("a coin band is worth {} to {}, not {}", CoinMultiplier::kMinMultiplier,
                                     CoinMultiplier::kMaxMultiplier, c._multiplier));
        f.ReadRef("_multiplierUI", c._multiplierUI);
        // Optional, since CoinMultiplier::Awake falls back to the listener on the band's own
        // object.
        f.ReadRef("_trigger", c._trigger);
        f.ReadRefs("_background2", c._background2);
        f.ReadRef("LeftGem", c.LeftGem);
        f.ReadRef("RightGem", c.RightGem);
        // For a band of x1 to x5 outside the Counter187 cohort, Awake replaces this with the fixed
        // factor. The template's number therefore does not change such a band's reward.
        f.Read("newBalancingMultiplyer", c.newBalancingMultiplyer);
        f.Read("flashLightColor", c.flashLightColor);
        f.ReadRef("audioSource", c.audioSource);
    });
    registry.Register<Chest>("Chest", [](Chest& c, FieldReader& f) {
        f.Read("_rootRotationDegrees", c._rootRotationDegrees);
        f.Read("_rootRotationSpeed", c._rootRotationSpeed);
        f.Read("_topRotationDegrees", c._topRotationDegrees);
        f.Read("_topRotationSpeed", c._topRotationSpeed);
        // The angles may be negative to turn the other way, so direction belongs there and the
        // speeds have to be positive.
        RequirePositive(f, "_rootRotationSpeed", c._rootRotationSpeed);
        RequirePositive(f, "_topRotationSpeed", c._topRotationSpeed);
        f.ReadRef("_root", c._root);
        f.ReadRef("_top", c._top);
        f.ReadRef("_trigger", c._trigger);
        f.ReadRefs("_effects", c._effects);
        f.ReadRef("audioSource", c.audioSource);
    });
    // The goal needs no values from the template, so it has no reader.
    registry.Register<Goal>("Goal");
    registry.Register<BonusEnding>("BonusEnding",
                                   [](BonusEnding& c, FieldReader& f) { f.ReadRef("_zone", c._zone); });
}
