/*
 * Ties type names used in content to the component classes, each with an optional reader that
 * copies named content fields into the new component. Theme and palette types come from their own
 * registration functions, the rest are listed here. Readers also check ranges that the components
 * rely on and report a bad value against its field name.
 */
#include "level/props/LevelPropTypes.h"

#include "framework/commons/Shaker.h"
#include "framework/commons/TouchManager.h"
#include "level/props/ArcWallScript.h"
#include "level/props/BloodSplat.h"
#include "level/props/CameraShaker.h"
#include "level/props/HapticManager.h"
#include "level/props/LevelDecorations.h"
#include "level/props/LevelMarkers.h"
#include "level/props/NumberedBlock.h"
#include "level/props/Palette.h"
#include "level/props/Theme.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Text.h"

using platform::resources::FieldReader;

// The quoted type and field names are what content refers to, so changing one breaks content that
// uses it, while the C++ members can be renamed freely.
void RegisterLevelPropTypes(platform::resources::ComponentRegistry& registry) {
    RegisterThemeAsset(registry);
    RegisterPaletteTypes(registry);
    registry.Register<HapticManager>("HapticManager",
                                     [](HapticManager& c, FieldReader& f) { f.ReadRef("input", c._input); });
    // The presets are read as assets, unlike the references to objects and components read with
    // ReadRef elsewhere.
    registry.Register<CameraShaker>("CameraShaker", [](CameraShaker& c, FieldReader& f) {
        f.ReadAsset("castleDoorPreset", c._castleDoorPreset);
        f.ReadAsset("tapPreset", c._tapPreset);
    });
    registry.Register<BloodSplat>("BloodSplat", [](BloodSplat& c, FieldReader& f) {
        f.ReadRefs("bloodFX", c._bloodFX);
        f.ReadRef("bloodSprite", c._bloodSprite);
    });
    registry.Register<ArcWallScript>("ArcWallScript", [](ArcWallScript& c, FieldReader& f) {
        f.Read("radius", c._radius);
        f.Read("arcAngle", c._arcAngle);
        // Checked after the read so that it sees the content's value; a radius equal to the
        // thickness is refused too.
        if (c._radius <= ArcWallScript::kThickness)
            f.Error("radius", "must be larger than the wall's 0.3 thickness");
    });
    registry.Register<NumberedBlock>("NumberedBlock", [](NumberedBlock& c, FieldReader& f) {
        f.Read("initialCount", c.initialCount);
        f.Read("animationMaxScaleOffset", c._animationMaxScaleOffset);
        f.Read("animSeconds", c._animSeconds);
        f.Read("minSecondsBetweenDecreese", c._minSecondsBetweenDecreese);
        f.ReadRef("renderer", c._renderer);
        f.ReadRef("text", c._text);
        // Zero passes: only negative durations are reported.
        if (c._animSeconds < 0) f.Error("animSeconds", "must not be negative");
        // With zero the block takes one queued unit on every Update instead of waiting between
        // them.
        if (c._minSecondsBetweenDecreese < 0) f.Error("minSecondsBetweenDecreese", "must not be negative");
    });
    registry.Register<EmissionCycleScript>("EmissionCycleScript", [](EmissionCycleScript& c, FieldReader& f) {
        // Without a renderer the component finds no material on Start and its Update does nothing.
        f.ReadRef("renderer", c.renderer);
        f.Read("color", c.color);
    });
    registry.Register<PerlinNoiseOffset>("PerlinNoiseOffset", [](PerlinNoiseOffset& c, FieldReader& f) {
        f.Read("increment", c._increment);
        f.Read("scale", c._scale);
    });
    // A radius of 0 is accepted here and keeps the object from turning.
    registry.Register<RotationSimulator>(
        "RotationSimulator", [](RotationSimulator& c, FieldReader& f) { f.Read("radius", c._radius); });
    registry.Register<VisibilityInOriginalGame>("VisibilityInOriginalGame",
                                                [](VisibilityInOriginalGame& c, FieldReader& f) {
                                                    // While this is false the component leaves its
                                                    // object alone, whatever the remote says.
                                                    f.Read("activeIfOriginalGame", c.activeIfOriginalGame);
                                                });
    // Registered without a reader: this type and the others listed this way take no fields from
    // content.
    registry.Register<EdgeScript>("EdgeScript");
    registry.Register<WorldParentScript>("WorldParentScript");
    registry.Register<RotateAtAwake>("RotateAtAwake");
    registry.Register<CityEffect>("CityEffect");
    registry.Register<CityCameraScript>("CityCameraScript", [](CityCameraScript& c, FieldReader& f) {
        f.ReadRef("trn", c.trn);
        f.ReadRef("cam", c.cam);
    });
    registry.Register<GemAtChestScript>("GemAtChestScript");
    registry.Register<PoolManager>("PoolManager");
    // The three markers have no behaviour, but content can name them only if they are registered.
    registry.Register<WallPartScript>("WallPartScript");
    registry.Register<NewBehaviourScript>("NewBehaviourScript");
    registry.Register<Rotator>("Rotator");
}
