#pragma once
// The state of one survival run between its levels: the limits and amounts of every boost kind,
// the power held, the revive charges, and the rules that draw, apply and spend them. The run's
// attack and defense levels live in the player data. No scene here, so the rules can be checked
// on their own.
#include "crowd/powers/PowerTypes.h"
#include "original/survival/SurvivalBoost.h"

#include <optional>
#include <vector>

namespace Original {

struct SurvivalRun {
    static constexpr int kArmyCap = 20;
    static constexpr int kKnightCap = 3;
    static constexpr int kPowerCap = 10;
    static constexpr int kReviveCap = 10;
    static constexpr int kShieldCap = 10;

    int lastLevel = -1;
    int attackLimit = 0;
    int defenseLimit = 0;
    int powerLevel = 0;
    int powerLimit = 10;
    int shieldLevel = 0;
    int shieldLimit = 10;
    float shieldTime = 3;
    int reviveLevel = 0;
    int reviveLimit = 1;
    bool reviveUsed = false;
    int reviveRVUsed = 0;
    int reviveRVLimit = 1;
    int armyLevel = 0;
    int armyLimit = 10;
    int knightLevel = 0;
    int knightLimit = 1;
    int shields = 0;
    Powers::PowerType power = Powers::PowerType::none;

    // A new run: every amount back to its start, the run's attack and defense to 0 and their
    // limits to the upgrade caps.
    void Start();

    // The weighted bag of the current survival level, in its fixed order; `skip` leaves one
    // kind out.
    std::vector<SurvivalBoost> Bag(const SurvivalManagerRemote& tune,
                                   std::optional<SurvivalBoostType> skip = std::nullopt) const;
    // One boost drawn uniformly from the bag. With `skip`, a boost of another kind while one is
    // left; when only the skipped kind is left (gems alone), one of that kind again rather than
    // none.
    SurvivalBoost Draw(const SurvivalManagerRemote& tune,
                       std::optional<SurvivalBoostType> skip = std::nullopt) const;

    // Adds the boost to the run within its caps (gems are credited to the balance); answers the
    // amount the boost bar shows for its kind.
    int Apply(const SurvivalBoost& boost);
    // The bar's amount for a kind.
    int Amount(SurvivalBoostType type) const;

    // Shield charges of a battle: ceil(level × 0.5 ÷ limit × enemies), in single precision.
    static int ShieldCharges(int shieldLevel, int shieldLimit, int enemyCount);
    // How long a shield lasts at a survival level: 1 s at level 1 up to 2.5 s from level 10.
    static float ShieldSeconds(int survivalLevel);
    // The gems a gems boost of that variant gives at a survival level.
    static int GemsStep(int survivalLevel, int index);
    // A power's share of the enemies hit in survival.
    float PowerShare() const;
};

} // namespace Original
