/*
 * Replaces the two global zone worlds with hooks that spawn into, read from and count in members
 * of the test. A zone asks for an enemy through a hook, the fixture builds the unit and lists it,
 * and the zone's battle start comes back as a counter and a copied list. SetUp installs the hooks
 * before a zone is made, and TearDown takes them out because they point into the test object.
 * Zones from MakeZone are not armed, which leaves room to set more fields before Init.
 */
#pragma once
// A headless engine with the mid-track zones' hooks pointed at lists the test owns: enemies and
// archers are fresh units made on request, own units are listed by the test, and the power's
// and the survival screen's battle starts are counted.
#include "crowd/units/GuyController.h"
#include "crowd/zones/MidBattleZoneWorld.h"
#include "crowd/zones/ZoneWorld.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "tests/support/Headless.h"

#include <span>
#include <vector>

namespace midzones_test {

using Crowd::GuyController;
using Crowd::GuyFaction;
using Crowd::IGuyController;
using platform::Vec3;

class MidZonesTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A fixed seed makes spawn places and random picks repeat from run to run.
        platform::Random::InitState(11);
        Crowd::ZoneWorld& world = Crowd::ZoneWorld::Current();
        // Starts from an empty world, so a hook that is not set below cannot be left over from
        // earlier code.
        world = Crowd::ZoneWorld{};
        // The span looks into the vector and is good until the vector changes. Making another unit
        // may move its storage, so the span should be fetched again after a spawn.
        world.goodGuys = [this] { return std::span<IGuyController* const>(goodGuys); };
        world.addBadGuy = [this](Vec3 p) -> IGuyController* { return Enemy(p); };
        world.powerBattleInit = [this](std::span<GuyController* const> enemies, int count) {
            ++powerInits;
            // The enemies are copied, so a test can compare them after the call has ended.
            powerEnemies.assign(enemies.begin(), enemies.end());
            powerCount = count;
        };
        world.isSurvival = [this] { return survival; };
        world.survivalBattleInit = [this](int count) { survivalInits.push_back(count); };
        Crowd::MidBattleZoneWorld& mid = Crowd::MidBattleZoneWorld::Current();
        mid = Crowd::MidBattleZoneWorld{};
        // Goes through Enemy, so an archer is listed with the other enemies and differs from them
        // by its flag.
        mid.addBadArcherGuy = [this](Vec3 p) -> IGuyController* {
            GuyController* archer = Enemy(p);
            archer->isArcher = true;
            return archer;
        };
        mid.badGuys = [this] { return std::span<IGuyController* const>(badGuys); };
    }
    void TearDown() override {
        Crowd::ZoneWorld::Current() = Crowd::ZoneWorld{};
        // This world goes back to its level-run hooks, whereas the zone world above is left empty.
        Crowd::MidBattleZoneWorld::Current() = Crowd::MidBattleZoneWorld::LevelRun();
        HeadlessTest::TearDown();
    }

    // Direction and speed are zero so that units keep their place while frames run and distances
    // stay as written. Faction and position are set before the reset.
    GuyController* MakeGuy(GuyFaction faction, Vec3 p) {
        platform::Object* o = Create(faction == GuyFaction::Good ? "Good" : "Bad");
        auto* guy = o->AddComponent<GuyController>();
        guy->faction = faction;
        guy->defaultDir = {0, 0};
        guy->maxSpeed = 0;
        guy->SetPosition(p);
        guy->ResetGuy();
        return guy;
    }
    GuyController* Enemy(Vec3 p) {
        GuyController* guy = MakeGuy(GuyFaction::Bad, p);
        badGuys.push_back(guy);
        return guy;
    }
    GuyController* OwnUnit(Vec3 p) {
        GuyController* guy = MakeGuy(GuyFaction::Good, p);
        goodGuys.push_back(guy);
        return guy;
    }
    // Works for zone types that have an enemy count and a spawn radius. The position is set before
    // the component is added, and Init is left to the caller.
    template <class Zone> Zone* MakeZone(Vec3 at, int enemies) {
        platform::Object* o = Create("Zone");
        o->GetTransform().SetPosition(at);
        auto* zone = o->AddComponent<Zone>();
        zone->enemiesCount = enemies;
        zone->spawnRadius = 1.5f;
        return zone;
    }

    std::vector<IGuyController*> goodGuys;
    std::vector<IGuyController*> badGuys;
    std::vector<GuyController*> powerEnemies;
    std::vector<int> survivalInits;
    int powerInits = 0;
    // Starts at -1 so that a battle start with zero enemies can be told from none at all.
    int powerCount = -1;
    bool survival = false;
};

} // namespace midzones_test
