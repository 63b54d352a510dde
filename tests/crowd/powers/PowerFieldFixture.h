#pragma once
// A final battle for the real powers: the game's unit templates and pools, a level builder
// that adds and removes units and owns the debris node, the final zone wired to it as the game
// wires it (its army, its targeting, its battle start that reaches the power manager), a
// corridor between two walls, the game's power data and the scene's power manager with the
// power classes installed. The own crowd starts below the zone and runs up into it.
#include "crowd/pools/InstallCrowd.h"
#include "crowd/powers/PowerClasses.h"
#include "crowd/powers/PowerContentTypes.h"
#include "crowd/powers/PowerData.h"
#include "crowd/powers/PowerManager.h"
#include "crowd/powers/PowerWorld.h"
#include "crowd/zones/BattleZone.h"
#include "crowd/zones/ZoneWiring.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/util/QvRandom.h"
#include "level/build/LevelManager.h"
#include "level/build/WorldObject.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/player/PlayerModel.h"
#include "tests/crowd/units/CrowdFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace powers_test {

using Crowd::GuyController;
using platform::Vec3;

class PowerField : public crowd_test::CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::physics::RegisterPhysicsTypes(registry);
        RegisterShellFeedbackTypes(registry);
        Powers::RegisterCrowdPowerTypes(registry);
        Powers::PowerWorld::Current() = {};
        Powers::PowerWorld::Current().powerSettings = [this] { return settings; };
        platform::Object* builder = Create("LevelManager");
        builder->SetActive(false);
        level = builder->AddComponent<LevelManager>();
        LevelManager::instance = level;
        platform::Object* nodes = Create("World");
        world = nodes->AddComponent<WorldObject>();
        world->guysParentNode = Create("Guys", nodes);
        world->bushParentNode = Create("Debris", nodes);
        world->sectionParentNode = Create("Sections", nodes);
        Crowd::WireUnitWorld();
        Crowd::WireZoneWorldToLevelRun(Crowd::ZoneWorld::Current());
        Powers::InstallPowers();
        for (float x : {-kHalfWidth - 0.5f, kHalfWidth + 0.5f}) {
            platform::Object* wall = Create("Wall");
            wall->GetTransform().SetPosition({x, kZoneY, 0});
            wall->AddComponent<platform::physics::BoxCollider2D>(platform::Vec2{1, 60});
        }
    }
    void TearDown() override {
        LevelManager::instance = nullptr;
        Crowd::ZoneWorld::Current() = {};
        Powers::PowerWorld::Current() = {};
        Powers::PowerData::SetPowerMaker({});
        CrowdTest::TearDown();
    }

    // The game's data asset, e.g. "Powers/Classic/Lightning".
    Powers::PowerData& GameData(const std::string& path) {
        auto* data = Engine().Service<platform::resources::Resources>().Load<Powers::PowerData>(path);
        EXPECT_NE(data, nullptr) << path;
        return *data;
    }
    // The scene's manager with `data` selected, set up for the level (its first frame).
    Powers::PowerManager& Manager(Powers::PowerData& data) {
        settings.heroEnabled = data.heroSettings.hasHero;
        platform::storage::PlayerPrefs::SetInt("PowerType", static_cast<int>(data.powerType));
        manager = Create("Powers")->AddComponent<Powers::PowerManager>();
        manager->classicPowers = {&data};
        manager->heroPowers = {&data};
        Step();
        return *manager;
    }

    // The final zone armed with `foes` enemies (a formation drawn from the seeded generator).
    Crowd::BattleZone& Zone(int foes, uint32_t seed = 1) {
        QvRandom::SetSeed(static_cast<int>(seed));
        platform::Object* o = Create("FinalZone");
        o->GetTransform().SetPosition({0, kZoneY, 0});
        zone = o->AddComponent<Crowd::BattleZone>();
        zone->targetUpdateFrequenceSeconds = 0.25f;
        zone->Init({foes, false});
        return *zone;
    }
    // Rows of own units across the corridor below the zone, the first row nearest to it.
    std::vector<GuyController*> Own(int count, float y = kZoneY - Crowd::IBattleZone::Height / 2 - 1) {
        std::vector<GuyController*> units;
        constexpr int kPerRow = 14;
        constexpr float kSpacing = 0.45f;
        for (int i = 0; i < count; ++i) {
            const Vec3 at{-kHalfWidth + 0.3f + static_cast<float>(i % kPerRow) * kSpacing,
                          y - static_cast<float>(i / kPerRow) * kSpacing, 0};
            auto* guy = dynamic_cast<GuyController*>(level->AddGoodGuy(at, Crowd::GoodGuyType::GoodGuy));
            EXPECT_NE(guy, nullptr);
            if (guy) units.push_back(guy);
        }
        return units;
    }
    // The level's hero from the selected power's template, with the power's hero values.
    GuyController* Hero(Vec3 at) {
        const std::optional<std::string> path = manager ? manager->HeroTemplate() : std::nullopt;
        EXPECT_TRUE(path.has_value());
        if (!path) return nullptr;
        auto* hero = dynamic_cast<GuyController*>(level->AddGoodGuy(at, Crowd::GoodGuyType::GoodHero, *path));
        const std::optional<Powers::HeroMultipliers> values =
            static_cast<Powers::IPowerManager*>(manager)->CurrentHeroMultipliers();
        if (hero && values) hero->BecomeHero(values->health, values->damage, values->scale);
        return hero;
    }

    // Steps until the zone falls, the crowd is gone or `seconds` have passed; the seconds it took.
    float Fight(float seconds = 60) {
        const double start = Engine().GetTime().TimeSinceStart();
        while (Engine().GetTime().TimeSinceStart() - start < seconds && !level->goodGuys.empty() &&
               !(zone && zone->Conquered()))
            Step();
        return static_cast<float>(Engine().GetTime().TimeSinceStart() - start);
    }
    int OwnLeft() const { return static_cast<int>(level->goodGuys.size()); }
    int FoesLeft() const { return static_cast<int>(level->badGuys.size()); }
    size_t Debris() const { return world->bushParentNode->ChildCount(); }
    template <class T> std::vector<T*> Effects() const {
        std::vector<T*> found;
        world->bushParentNode->GetComponentsInChildren(found, true);
        return found;
    }

    static constexpr float kHalfWidth = Crowd::BattleZone::Width / 2;
    static constexpr float kZoneY = 20;

    PowerSettings settings;
    LevelManager* level = nullptr;
    WorldObject* world = nullptr;
    Powers::PowerManager* manager = nullptr;
    Crowd::BattleZone* zone = nullptr;
};

} // namespace powers_test
