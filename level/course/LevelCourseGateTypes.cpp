/*
 * Tells the component registry how to fill the gate and course types from authored data. Each
 * registration pairs a type name with a reader that copies keyed fields into the component's
 * public members, and some readers then check the ranges that the runtime code depends on. The key
 * strings are a contract with the data: they need not match the member names, and renaming one
 * cuts existing data off from its field.
 */
#include "level/course/LevelCourseGateTypes.h"

#include "framework/util/Trigger2DListener.h"
#include "level/course/ColoredMultiplier.h"
#include "level/course/Gate.h"
#include "level/course/GateTimer.h"
#include "level/course/GrowthEffector.h"
#include "level/course/GrowthMultiplier.h"
#include "level/course/GrowthSubtractor.h"
#include "level/course/Jumper.h"
#include "level/course/LargeKnightSpawner.h"
#include "level/course/Portal.h"
#include "level/course/PyramidBaseScript.h"
#include "level/course/PyramidTargetScript.h"
#include "level/course/SpawnJump.h"
#include "level/course/Spawner.h"
#include "level/course/Switch.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Text.h"

#include <array>

namespace {
using platform::resources::EnumName;
using platform::resources::FieldReader;

// The data names the operation by these strings, so renaming an enum value in code does not affect
// it as long as the string stays.
constexpr std::array<EnumName<GrowthOperation>, 2> kOperations{{
    {"Multiply", GrowthOperation::Multiply},
    {"Subtract", GrowthOperation::Subtract},
}};
// The names a Spawner may use for its unit type; a new type has to be added here, and the array
// size raised, before data can name it.
constexpr std::array<EnumName<Crowd::GoodGuyType>, 4> kGuyTypes{{
    {"GoodGuy", Crowd::GoodGuyType::GoodGuy},
    {"LargeKnight", Crowd::GoodGuyType::LargeKnight},
    {"GoodArcher", Crowd::GoodGuyType::GoodArcher},
    {"GoodHero", Crowd::GoodGuyType::GoodHero},
}};

// Fields common to both gate behaviours. It takes the base class, so the multiplier and subtractor
// readers call it first and then add their own fields.
void ReadBehaviour(AGrowthEffectorBehaviour& c, FieldReader& f) {
    f.ReadRefs("_valueText", c.valueText);
    f.Read("_valuePrefix", c.valuePrefix);
    f.ReadAsset("_theme", c.theme);
    f.ReadRefs("_backgrounds", c.backgrounds);
}

// Reports the problem against the field's key and leaves the stored value unchanged. Zero is
// accepted, unlike in the checks that ask for a positive value.
void NotNegative(FieldReader& f, std::string_view key, float value) {
    if (value < 0) f.Error(key, "must not be negative");
}
} // namespace

void RegisterLevelCourseGateTypes(platform::resources::ComponentRegistry& registry) {
    // A theme is an asset and not a component: behaviours refer to it by pointer, so several gates
    // can share one colour table.
    registry.RegisterAsset<GrowthEffectorTheme>(
        "GrowthEffectorTheme", [](GrowthEffectorTheme& d, FieldReader& f) {
            // The order of the entries matters, because the lookup takes the first one with a
            // matching multiplier.
            f.ReadStructs("_colors", d.colors, [](GrowthEffectorTheme::MultiplierColor& e, FieldReader& r) {
                r.Read("_multiplier", e.multiplier);
                r.Read("_color", e.color);
            });
            f.Read("_subtractColor", d.subtractColor);
            f.Read("_fallback", d.fallback);
            f.Read("_alpha", d.alpha);
        });

    registry.Register<GrowthMultiplier>("GrowthMultiplier", [](GrowthMultiplier& c, FieldReader& f) {
        ReadBehaviour(c, f);
        f.Read("_spawnAreaRadius", c.spawnAreaRadius);
        // The radius scales a random point in the unit circle; 0 puts every copy exactly at the
        // gate's centre.
        NotNegative(f, "_spawnAreaRadius", c.spawnAreaRadius);
    });
    registry.Register<GrowthSubtractor>("GrowthSubtractor", [](GrowthSubtractor& c, FieldReader& f) {
        ReadBehaviour(c, f);
        // The key's spelling differs from the member's and has to stay as the data has it.
        f.ReadRefs("_toogleable", c.toggleable);
        f.Read("_duration", c.duration);
        // The duration is the length of half a pulse, over which the scale is interpolated, so
        // zero would leave nothing to interpolate over.
        if (c.duration <= 0) f.Error("_duration", "must be positive");
    });
    registry.Register<GrowthEffector>("GrowthEffector", [](GrowthEffector& c, FieldReader& f) {
        f.Read("mysteryBox", c.mysteryBox);
        f.Read("random", c.random);
        f.Read("_operation", c.operation, kOperations);
        f.Read("_value", c.value);
        // Zero is allowed: a multiplier then makes no copies, and a subtractor kills no one.
        if (c.value < 0) f.Error("_value", "must not be negative");
        f.Read("_triggerAreaWidth", c.triggerAreaWidth);
        // The width becomes the x scale of the scalable objects, and zero would flatten them to
        // nothing.
        if (c.triggerAreaWidth <= 0) f.Error("_triggerAreaWidth", "must be positive");
        f.ReadRef("_trigger", c.trigger);
        f.ReadRef("_multiplier", c.multiplier);
        f.ReadRef("_subtractor", c.subtractor);
        f.ReadRefs("_scalables", c.scalables);
        f.ReadRef("backgroundSprite", c.backgroundSprite);
    });
    // Registered by name alone, with no fields to read from data.
    registry.Register<ColoredMultiplier>("ColoredMultiplier");

    registry.Register<Gate>("Gate", [](Gate& c, FieldReader& f) {
        f.ReadRefs("_walls", c.walls);
        f.ReadRefs("_effects", c.effects);
        f.ReadRef("_shaker", c.shaker);
    });
    registry.Register<GateTimer>("GateTimer", [](GateTimer& c, FieldReader& f) {
        f.Read("_countdownSeconds", c.countdownSeconds);
        NotNegative(f, "_countdownSeconds", c.countdownSeconds);
    });
    // Holds references to its gates, which are components registered separately above.
    registry.Register<GateManager>("GateManager",
                                   [](GateManager& c, FieldReader& f) { f.ReadRefs("_gates", c.gates); });
    // The two lists name what a press turns off and what it turns on; both are references to
    // things elsewhere in the level data.
    registry.Register<Switch>("Switch", [](Switch& c, FieldReader& f) {
        f.ReadRefs("_deactivateOnPress", c.deactivateOnPress);
        f.ReadRefs("_activateOnPress", c.activateOnPress);
        f.Read("_disabledColor", c.disabledColor);
        f.ReadRef("_collider2D", c.collider2D);
        f.ReadRef("_mesh", c.mesh);
    });

    registry.Register<Portal>("Portal");
    // The pairing lives in the set, which refers to both portals; a Portal itself reads no fields.
    registry.Register<PortalSet>("PortalSet", [](PortalSet& c, FieldReader& f) {
        f.ReadRef("portalA", c.portalA);
        f.ReadRef("portalB", c.portalB);
    });
    registry.Register<SpawnJump>("SpawnJump", [](SpawnJump& c, FieldReader& f) {
        f.Read("_height", c.height);
        f.Read("_duration", c.duration);
        if (c.duration <= 0) f.Error("_duration", "must be positive");
        f.Read("_minDelay", c.minDelay);
        f.Read("_maxDelay", c.maxDelay);
        NotNegative(f, "_minDelay", c.minDelay);
        // With the minimum already required to be at least 0, this keeps the delays a proper
        // range. Equal values pass and give a fixed delay.
        if (c.maxDelay < c.minDelay) f.Error("_maxDelay", "must not be below _minDelay");
        f.ReadRef("boxy", c.boxy);
        f.ReadRef("cute", c.cute);
    });
    registry.Register<Jumper>("Jumper", [](Jumper& c, FieldReader& f) {
        f.Read("_maxHeight", c.maxHeight);
        f.Read("_timeToMaxHeight", c.timeToMaxHeight);
        // The time is the length of the eased move in Jumper::Update, so it has to be above zero.
        if (c.timeToMaxHeight <= 0) f.Error("_timeToMaxHeight", "must be positive");
    });

    // The key is `guyType` although the member is `type`; its text is matched against the names in
    // kGuyTypes.
    registry.Register<Spawner>("Spawner",
                               [](Spawner& c, FieldReader& f) { f.Read("guyType", c.type, kGuyTypes); });
    registry.Register<NeutralGuyScript>("NeutralGuyScript", [](NeutralGuyScript& c, FieldReader& f) {
        f.ReadRef("boxy", c.boxy);
        f.ReadRef("cute", c.cute);
    });
    registry.Register<LargeKnightSpawner>("LargeKnightSpawner", [](LargeKnightSpawner& c, FieldReader& f) {
        f.ReadRef("oldAppearance", c.oldAppearance);
        f.ReadRef("cuteAppearance", c.cuteAppearance);
    });
    // Uses the same theme asset type as the growth gates, so a pyramid floor can take its colour
    // from the same table.
    registry.Register<PyramidBaseScript>("PyramidBaseScript", [](PyramidBaseScript& c, FieldReader& f) {
        f.ReadAsset("theme", c.theme);
        f.Read("multiplier", c.multiplier);
        f.Read("nextFloorNumber", c.nextFloorNumber);
    });
    registry.Register<PyramidTargetScript>("PyramidTargetScript");
}
