/*
 * Registers the settings view and the safe zone component with readers that fill their public
 * members from template fields. The type names carry an "Original." prefix that belongs to the
 * key, so templates have to use the full string.
 */
#include "original/views/OriginalViewTypes.h"

#include "level/hud/LevelHudTypes.h"
#include "original/views/QvSafeZone.h"
#include "original/views/SettingsView.h"
#include "platform/render/Camera.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Original {

using platform::resources::FieldReader;

void RegisterOriginalViewTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<SettingsView>("Original.SettingsView", [](SettingsView& v, FieldReader& f) {
        // The fields common to views are read by the shared helper, so this list holds only what
        // the settings view adds.
        Level::Hud::ReadViewFields(v, f);
        f.ReadRef("musicIcon", v.musicIcon);
        f.ReadRef("soundIcon", v.soundIcon);
        f.ReadRef("vibrateIcon", v.vibrateIcon);
        f.ReadRef("musicButton", v.musicButton);
        f.ReadRef("soundButton", v.soundButton);
        f.ReadRef("vibrateButton", v.vibrateButton);
        f.ReadRef("gdprButton", v.gdprButton);
        f.ReadRef("restoreButton", v.restoreButton);
        f.ReadRef("closeButton", v.closeButton);
        f.ReadRef("noAdsButton", v.noAdsButton);
        f.ReadRef("adminButton", v.adminButton);
        // The icons above are references to other parts, while the sprites are plain values, one
        // for each on and off state.
        f.Read("musicOnSprite", v.musicOnSprite);
        f.Read("musicOffSprite", v.musicOffSprite);
        f.Read("soundOnSprite", v.soundOnSprite);
        f.Read("soundOffSprite", v.soundOffSprite);
        f.Read("vibrateOnSprite", v.vibrateOnSprite);
        f.Read("vibrateOffSprite", v.vibrateOffSprite);
        f.ReadRef("versionLabel", v.versionLabel);
        f.Read("privacyPolicyUrl", v.privacyPolicyUrl);
        f.Read("noAdsBundleId", v.noAdsBundleId);
        f.Read("creativesMarker", v.creativesMarker);
    });
    registry.Register<QvSafeZone>("Original.QvSafeZone", [](QvSafeZone& z, FieldReader& f) {
        f.Read("topMargin", z.topMargin);
        f.Read("bottomMargin", z.bottomMargin);
        // The camera is a reference, unlike the two margins, which are stored as plain values.
        f.ReadRef("cam", z.cam);
    });
}

} // namespace Original
