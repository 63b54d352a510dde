#include "tests/crowd/powers/PowerFieldFixture.h"

#include <cstdio>

namespace powers_test {
namespace {

class PowerStrikesTest : public PowerField {};

TEST_F(PowerStrikesTest, Calibrate) {
    const char* own = std::getenv("OWN");
    const char* foes = std::getenv("FOES");
    const std::string set = std::getenv("SET") ? std::getenv("SET") : "Classic";
    for (std::string name : {"", "Magnet", "Earth", "Wind", "Fire", "Ice", "Lightning", "Water"}) {
        const std::string full = name.empty() ? "" : "Powers/" + set + "/" + name;
        const char* path = full.c_str();
        int sum = 0;
        const int seeds = std::getenv("SEEDS") ? std::atoi(std::getenv("SEEDS")) : 3;
        for (int seed = 1; seed <= seeds; ++seed) {
            platform::Random::InitState(static_cast<uint32_t>(seed));
            if (*path) Manager(GameData(path));
            Zone(foes ? std::atoi(foes) : 30, static_cast<uint32_t>(seed));
            Own(own ? std::atoi(own) : 30);
            if (*path && set != "Classic") Hero({0, kZoneY - 9, 0});
            const float t = Fight();
            if (std::getenv("VERBOSE")) std::printf("%-28s seed %d: own %d foes %d after %.1f s, debris %zu budget %d\n", path, seed, OwnLeft(), FoesLeft(), t, Debris(), manager && manager->CurrentPower() ? manager->CurrentPower()->RemainingAttacks() : -1);
            sum += OwnLeft() - zone->RemainingBadGuys();
            level->ClearLevel();
            Engine().Destroy(&zone->GetObject());
            zone = nullptr;
            Step();
            if (manager) Engine().Destroy(&manager->GetObject());
            manager = nullptr;
            Step();
        }
        std::printf("%-28s margin %d\n", path, sum);
    }
}

} // namespace
} // namespace powers_test
