/*
 * Registers the two ad test components by the names templates use, each with a reader that copies
 * template fields into the component. Counts and the section height are checked on the way in: a
 * number that fails is reported through the reader and does not reach the component, which keeps
 * the value it had.
 */
#include "level/adtest/AdTestTypes.h"

#include "level/adtest/AdHand.h"
#include "level/adtest/AdLevelManager.h"
#include "level/terrain/ClippableTerrain.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/RectTransform.h"

#include <string_view>

using platform::resources::FieldReader;

namespace {

// Reads into a copy, so a value below 1 is reported and `out` stays as it was: a template count of
// 0 leaves the default of 1.
void ReadCount(FieldReader& f, std::string_view key, int& out) {
    int value = out;
    f.Read(key, value);
    if (value < 1)
        f.Error(key, "must be at least 1");
    else
        out = value;
}

} // namespace

void RegisterLevelAdTestTypes(platform::resources::ComponentRegistry& registry) {
    using Level::AdTest::AdHand;
    using Level::AdTest::AdLevelManager;
    registry.Register<AdLevelManager>("AdLevelManager", [](AdLevelManager& c, FieldReader& f) {
        f.ReadRef("camera", c.camera);
        f.ReadRef("_deathScreen", c._deathScreen);
        f.ReadRef("_debugSpawns", c._debugSpawns);
        f.Read("_battleZoneBadGuysCount", c._battleZoneBadGuysCount);
        f.Read("_sectionTemplates", c._sectionTemplates);
        // There is no default to fall back on here, so after the error the list stays empty.
        if (c._sectionTemplates.empty())
            f.Error("_sectionTemplates", "must name at least one section template");
        f.ReadRef("_terrain", c._terrain);
        f.Read("_battleZoneTemplate", c._battleZoneTemplate);
        if (c._battleZoneTemplate.empty())
            f.Error("_battleZoneTemplate", "must name the battle zone template");
        ReadCount(f, "_battleZoneCount", c._battleZoneCount);
        ReadCount(f, "_betweenSectionsCount", c._betweenSectionsCount);
        f.Read("_beginLevelPos", c._beginLevelPos);
        // The same copy-then-check for a float: 0 or -5 is an error and the default of 20 stays.
        float height = c._sectionHeight;
        f.Read("_sectionHeight", height);
        if (height <= 0)
            f.Error("_sectionHeight", "must be positive");
        else
            c._sectionHeight = height;
    });
    registry.Register<AdHand>("AdHand", [](AdHand& c, FieldReader& f) {
        f.ReadRef("_input", c._input);
        f.ReadRef("_hand", c._hand);
    });
}
