/*
 * Registers the theme asset and maps its content fields onto the theme's name, colours, textures
 * and raid zones.
 */
#include "level/props/Theme.h"

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

using platform::resources::FieldReader;

void RegisterThemeAsset(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<Theme>("Theme", [](Theme& t, FieldReader& f) {
        f.Read("name", t.name);
        // The colour keys sit at the top level of the asset, though they fill the nested
        // ThemePalette.
        f.Read("grassTop", t.colors.grassTop);
        f.Read("grassEdge", t.colors.grassEdge);
        f.Read("bush", t.colors.bush);
        f.Read("floor", t.colors.floor);
        f.Read("floorBackground", t.colors.floorBackground);
        f.Read("wall", t.colors.wall);
        f.Read("grassTexture", t.grassTexture);
        f.Read("bushTexture", t.bushTexture);
        f.Read("bgTexture", t.bgTexture);
        f.Read("raidZones", t.raidZones);
    });
}
