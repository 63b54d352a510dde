// Whole final battles with the game's power data: the same crowd against the same formation,
// with each power and without one. Each power has to win by about the margin its strikes make,
// magnet has to change nothing, and the level's clearing takes every effect with it.
#include "tests/crowd/powers/PowerFieldFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace powers_test {
namespace {

class PowerStrikesTest : public PowerField {
protected:
    struct Outcome {
        int own = 0;
        int foes = 0;
        // Strikes left of the last battle's budget, or -1 without a power.
        int strikesLeft = -1;
    };

    static constexpr int kOwn = 30;
    static constexpr int kFoes = 36;

    // One final battle with the data at `path` selected (none: no power), then the level's end.
    Outcome Play(const std::string& path, bool hero) {
        platform::Random::InitState(3);
        Manager(path.empty() ? none : GameData(path));
        Zone(kFoes, 3);
        Own(kOwn);
        if (hero && !path.empty()) Hero({0, kZoneY - 9, 0});
        Fight();
        const Powers::Power* power = manager->CurrentPower();
        const Outcome outcome{OwnLeft(), zone->RemainingBadGuys(), power ? power->RemainingAttacks() : -1};
        level->ClearLevel();
        Engine().Destroy(&zone->GetObject());
        zone = nullptr;
        Step();
        EXPECT_EQ(Debris(), 0u) << path << ": the level's end leaves no effect";
        Engine().Destroy(&manager->GetObject());
        manager = nullptr;
        Step();
        std::printf("%-26s own %2d foes %2d\n", path.empty() ? "(no power)" : path.c_str(), outcome.own,
                    outcome.foes);
        return outcome;
    }

    struct Case {
        const char* power;
        // Own units more than without a power, at least.
        int gain;
    };

    Powers::PowerData none;
};

TEST_F(PowerStrikesTest, EachLegacyPowerWinsTheBattleByItsMargin) {
    // Two battles without a power give the measure and its spread (the pools' order changes
    // from one battle to the next, and with it the bodies' order in the solver).
    const Outcome first = Play("", false);
    const Outcome second = Play("", false);
    const int base = std::max(first.own, second.own);
    const int spread = std::abs(first.own - second.own);
    const Outcome magnet = Play("Powers/Classic/Magnet", false);
    EXPECT_LE(std::abs(magnet.own - base), spread + 2) << "magnet does nothing in battle";
    const float share = GameData("Powers/Classic/Magnet").enemiesHitPercentage;
    EXPECT_EQ(magnet.strikesLeft, static_cast<int>(std::ceil(share * kFoes))) << "and spends nothing";
    // Their strikes kill, freeze or turn some ten of the 36 enemies; wind only scatters them.
    for (const Case c : {Case{"Earth", 7}, Case{"Wind", -2}, Case{"Fire", 4}, Case{"Ice", 5},
                         Case{"Lightning", 6}, Case{"Water", 7}}) {
        const Outcome with = Play(std::string("Powers/Classic/") + c.power, false);
        EXPECT_EQ(with.foes, 0) << c.power;
        EXPECT_GE(with.own - base, c.gain) << c.power << ": " << with.own << " against " << base;
    }
}

TEST_F(PowerStrikesTest, EachHeroPowerSpendsItsStrikesAndWins) {
    // A hero's budget is its multiplier, two or three strikes a battle: about as many units as
    // the battle's own chance moves, so the measure is the strikes spent, against the magnet
    // hero (a hero that strikes nothing).
    Play("", true);
    const Outcome magnet = Play("Powers/Hero/Magnet", true);
    for (const char* power : {"Earth", "Wind", "Fire", "Ice", "Lightning", "Water"}) {
        const Outcome with = Play(std::string("Powers/Hero/") + power, true);
        EXPECT_EQ(with.foes, 0) << power;
        EXPECT_GE(with.own, magnet.own - 2) << power;
        if (std::string_view(power) != "Fire") {
            EXPECT_EQ(with.strikesLeft, 0) << power << " spends its budget";
        }
    }
}

} // namespace
} // namespace powers_test
