#pragma once
// What the level content tests share: the first error a build logged, and the level run the
// game sets up before its first level (its types, unit pools and the units' and zones' ties to
// the builder), undone with the fixture.
#include "app/GameTypes.h"
#include "crowd/pools/GuyPoolManager.h"
#include "crowd/pools/InstallCrowd.h"
#include "crowd/units/UnitWorld.h"
#include "crowd/zones/ZoneWiring.h"
#include "crowd/zones/ZoneWorld.h"
#include "platform/resources/ComponentRegistry.h"
#include "tests/support/Headless.h"

#include <string>

namespace level_content_test {

inline std::string FirstError(const testing_support::LogCapture& logs) {
    for (const auto& line : logs.Lines())
        if (line.level >= platform::log::Level::Error) return line.text;
    return {};
}

// Lives inside the test's engine: made in SetUp, gone before the engine in TearDown.
class GameLevelRun {
public:
    GameLevelRun() {
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        Crowd::WireUnitWorld();
        Crowd::WireZoneWorldToLevelRun(Crowd::ZoneWorld::Current());
    }
    ~GameLevelRun() {
        Crowd::ZoneWorld::Current() = {};
        Crowd::UnitWorld::Current() = {};
    }
    GameLevelRun(const GameLevelRun&) = delete;
    GameLevelRun& operator=(const GameLevelRun&) = delete;

    Crowd::GuyPoolManager pools;
};

} // namespace level_content_test
