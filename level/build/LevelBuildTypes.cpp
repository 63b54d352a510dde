/*
 * Tells the registry how templates fill the level builder's components and the level data set.
 * Public fields are read in place, while values behind setters are read into locals and handed
 * over afterwards. Minimum sizes go through ReadAtLeast, which reports a value that is too small
 * and keeps the earlier one. Enum fields are matched against the two name tables.
 */
#include "level/build/LevelBuildTypes.h"

#include "level/build/AreaSpawner.h"
#include "level/build/AwakeBattleZoneSpawner.h"
#include "level/build/LevelDataSet.h"
#include "level/build/LevelManager.h"
#include "level/build/Section.h"
#include "level/build/SpawnZone.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/terrain/BoxClipper.h"
#include "level/terrain/CircleClipper.h"
#include "level/terrain/ClippableTerrain.h"
#include "level/terrain/DestructibleBlock.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

#include <array>

using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {

// The array size is written out: a fourth row does not compile until the 3 is raised, and a size
// larger than the rows would leave a blank entry at the end.
constexpr std::array<EnumName<SectionType>, 3> kSectionTypes = {{
    {"Initial", SectionType::Initial},
    {"Mid", SectionType::Mid},
    {"Final", SectionType::Final},
}};

constexpr std::array<EnumName<LevelDatabaseSettings::LevelDatabaseName>, 5> kDatabaseNames = {{
    {"Default", LevelDatabaseSettings::LevelDatabaseName::Default},
    {"DefaultEasierOnboarding", LevelDatabaseSettings::LevelDatabaseName::DefaultEasierOnboarding},
    {"QorStandardLevels", LevelDatabaseSettings::LevelDatabaseName::QorStandardLevels},
    {"QorRandomOnly", LevelDatabaseSettings::LevelDatabaseName::QorRandomOnly},
    {"FixedChurn", LevelDatabaseSettings::LevelDatabaseName::FixedChurn},
}};

// Sizes the template must keep positive: a smaller value is a load error, not a silent clamp.
void ReadAtLeast(FieldReader& f, std::string_view key, float& out, float minimum) {
    // Works on a copy so that a rejected value does not reach the field: a `blockSize` of 0 is
    // below 0.01, so it is reported and the component's default stays.
    float value = out;
    f.Read(key, value);
    if (value < minimum)
        f.Error(key, "must be at least " + std::to_string(minimum));
    else
        out = value;
}

// The type of `out` picks the overload, since an int field cannot bind to a float reference.
// Mixing up the literal type of the minimum therefore does not send a field to the wrong version.
void ReadAtLeast(FieldReader& f, std::string_view key, int& out, int minimum) {
    int value = out;
    f.Read(key, value);
    if (value < minimum)
        f.Error(key, "must be at least " + std::to_string(minimum));
    else
        out = value;
}

} // namespace

void RegisterLevelBuildTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<LevelManager>("LevelManager", [](LevelManager& c, FieldReader& f) {
        // Only the path is stored here. LevelManager::Init loads the data set, and if that fails
        // every level is generated.
        f.Read("levelDataSet", c.levelDataSetPath);
        f.Read("beginLevelPos", c.beginLevelPos);
        f.ReadRef("initialSection", c.initialSectionObject);
        f.ReadRef("levelBackground", c.levelBackground);
    });
    registry.Register<Section>("Section", [](Section& c, FieldReader& f) {
        f.Read("sectionType", c.sectionType, kSectionTypes);
        // The height sits behind a setter, so the local starts from the current height; when the
        // template's value is rejected, SetHeight just gets the same number back.
        int height = c.HeightUnits();
        ReadAtLeast(f, "height", height, 1);
        c.SetHeight(height);
        // 0 is a valid entry and means no wish of its own: ComputeEnemyCount lets only values
        // above 0 replace its estimate.
        ReadAtLeast(f, "finalBZEnemies", c.finalBZEnemies, 0);
    });
    // Registered without a reader because it takes no fields from the template.
    registry.Register<SpawnZone>("SpawnZone");
    registry.Register<AreaSpawner>("AreaSpawner", [](AreaSpawner& c, FieldReader& f) {
        ReadAtLeast(f, "radius", c.radius, 0.0f);
        // 0 is allowed: the spawn routine then skips its crowd loop and goes straight on to the
        // hero.
        int count = c.Count();
        ReadAtLeast(f, "count", count, 0);
        c.SetCount(count);
        f.Read("twoGroups", c.twoGroups);
    });
    registry.Register<AwakeAreaSpawner>("AwakeAreaSpawner");
    registry.Register<AwakeBattleZoneSpawner>(
        "AwakeBattleZoneSpawner",
        [](AwakeBattleZoneSpawner& c, FieldReader& f) { ReadAtLeast(f, "enemiesCount", c.enemiesCount, 0); });
    registry.Register<WorldObject>("WorldObject", [](WorldObject& c, FieldReader& f) {
        f.ReadRef("guysParentNode", c.guysParentNode);
        f.ReadRef("bushParentNode", c.bushParentNode);
        f.ReadRef("sectionParentNode", c.sectionParentNode);
    });
    registry.Register<ThemeManager>("ThemeManager");
    registry.Register<BoxClipper>("BoxClipper", [](BoxClipper& c, FieldReader& f) {
        // The locals start from the component's current values, so a width or height below
        // kMinSize is reported and the setter gets the old size again.
        float width = c.Width(), height = c.Height(), rotation = c.Rotation();
        ReadAtLeast(f, "width", width, BoxClipper::kMinSize);
        ReadAtLeast(f, "height", height, BoxClipper::kMinSize);
        f.Read("rotationDegrees", rotation);
        if (rotation < -90 || rotation > 90) f.Error("rotationDegrees", "must be within -90..90");
        c.SetWidth(width);
        c.SetHeight(height);
        c.SetRotation(rotation);
    });
    registry.Register<CircleClipper>("CircleClipper", [](CircleClipper& c, FieldReader& f) {
        // All three values are read before the first setter runs, so the setters see the radius
        // and segment count only after their minimum checks.
        float radius = c.Radius();
        bool multiply = c.MultiplyByXScale();
        int segments = c.SegmentCount();
        ReadAtLeast(f, "radius", radius, CircleClipper::kMinRadius);
        f.Read("multiplyByXScale", multiply);
        // Three is the fewest corners a closed polygon can have.
        ReadAtLeast(f, "segmentCount", segments, 3);
        c.SetRadius(radius);
        c.SetMultiplyByXScale(multiply);
        c.SetSegmentCount(segments);
    });
    registry.Register<ClippableTerrain>("ClippableTerrain", [](ClippableTerrain& c, FieldReader& f) {
        ReadAtLeast(f, "blockSize", c.blockSize, 0.01f);
        ReadAtLeast(f, "simplifyEpsilonPercent", c.simplifyEpsilonPercent, 0.0f);
        ReadAtLeast(f, "resolutionX", c.resolutionX, 1);
        ReadAtLeast(f, "resolutionY", c.resolutionY, 1);
        ReadAtLeast(f, "depth", c.depth, 0.0f);
    });
    registry.Register<DestructibleBlock>("DestructibleBlock");
    registry.RegisterAsset<LevelDataSet>("LevelDataSet", [](LevelDataSet& d, FieldReader& f) {
        f.Read("defaultDatabaseJson", d.defaultDatabaseJson);
        // The default has to be named because it serves twice: PathFor returns it for names
        // without an entry, and GetLevelData turns to it when a named catalogue fails.
        if (d.defaultDatabaseJson.empty())
            f.Error("defaultDatabaseJson", "must name the default catalogue text");
        // Duplicate names are not rejected here; PathFor takes the first entry that matches, so
        // the order in the template decides.
        f.ReadStructs("levelDatabaseJsons", d.levelDatabaseJsons,
                      [](LevelDataSet::NamedDatabase& named, FieldReader& g) {
                          g.Read("levelDatabaseName", named.levelDatabaseName, kDatabaseNames);
                          g.Read("database", named.database);
                          if (named.database.empty()) g.Error("database", "must name a catalogue text");
                      });
    });
}
