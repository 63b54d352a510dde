/*
 * Holds the rules of a survival run without touching the scene. Start resets the amounts, Bag
 * lists what the current level may offer with repeated entries as weights, Draw picks one entry,
 * and Apply adds the chosen boost to the run. Attack and defense are read from and written to
 * QvPlayerData, so the struct alone is not the whole state of a run.
 */
#include "original/survival/SurvivalRun.h"

#include "platform/core/Random.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TransactionInfo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Original {

namespace {

void AddCopies(std::vector<SurvivalBoost>& bag, int copies, SurvivalBoostType type, int index) {
    for (int i = 0; i < copies; ++i)
        bag.emplace_back(type, index);
}

} // namespace

std::string_view ToString(SurvivalBoostType type) {
    static constexpr std::array<std::string_view, kSurvivalBoostTypeCount> names{
        "attack", "defense", "army", "knight", "power", "revive", "shield", "gems"};
    const auto at = static_cast<size_t>(type);
    return at < names.size() ? names[at] : "unknown";
}

// Setting lastLevel to -1, which no level equals, makes the next SurvivalScreen::Show prepare
// fresh offers. The limits set here decide what Bag offers; the k...Cap constants bound what Apply
// stores.
void SurvivalRun::Start() {
    lastLevel = -1;
    powerLevel = 0;
    powerLimit = 10;
    shieldLevel = 0;
    shieldLimit = 10;
    shieldTime = 3;
    QvPlayerData::set_attackSurvival(0);
    attackLimit = QvGameGlobals::upgradeMaxAttack;
    QvPlayerData::set_defenseSurvival(0);
    defenseLimit = QvGameGlobals::upgradeMaxDefense;
    reviveLevel = 0;
    reviveLimit = 1;
    knightLevel = 0;
    knightLimit = 1;
    power = Powers::PowerType::none;
    reviveUsed = false;
    reviveRVUsed = 0;
    reviveRVLimit = 1;
    armyLevel = 0;
    armyLimit = 10;
    shields = 0;
}

// A kind's chance is its share of the entries. With attack and defense below their limits and the
// other kinds still locked by level, the bag holds 3 + 3 + 10 = 16 entries, so gems come up 10
// times in 16.
std::vector<SurvivalBoost> SurvivalRun::Bag(const SurvivalManagerRemote& tune,
                                            std::optional<SurvivalBoostType> skip) const {
    using T = SurvivalBoostType;
    const int level = QvPlayerData::survivalLevel();
    const int attack = QvPlayerData::attackSurvival();
    const int defense = QvPlayerData::defenseSurvival();
    std::vector<SurvivalBoost> bag;
    auto take = [&](T type) { return !skip || *skip != type; };
    if (take(T::attack)) {
        if (attack < attackLimit) AddCopies(bag, 3, T::attack, 1);
        // The +3 variant is offered only while it fits whole: with a limit of 20 it is still there
        // at 17, which it takes to exactly 20, and gone at 18.
        if (attack < attackLimit - 2 && level >= tune.attack2BoostFromLevel) AddCopies(bag, 2, T::attack, 2);
    }
    if (take(T::defense)) {
        if (defense < defenseLimit) AddCopies(bag, 3, T::defense, 1);
        if (defense < defenseLimit - 2 && level >= tune.defence2BoostFromLevel)
            AddCopies(bag, 2, T::defense, 2);
    }
    if (take(T::power) && powerLevel < powerLimit && level >= tune.powerBoostFromLevel) {
        // Until a power is held, each of the seven has one entry; afterwards only the held one is
        // offered, so a run never switches powers through the bag.
        if (power == Powers::PowerType::none) {
            for (int p = 1; p <= 7; ++p)
                bag.emplace_back(T::power, p);
        } else {
            bag.emplace_back(T::power, static_cast<int>(power));
        }
    }
    // Gems have no level or limit condition, so a bag that does not skip them is never empty. The
    // larger the variant, the fewer its entries.
    if (take(T::gems)) {
        AddCopies(bag, 4, T::gems, 1);
        AddCopies(bag, 3, T::gems, 2);
        AddCopies(bag, 2, T::gems, 3);
        AddCopies(bag, 1, T::gems, 4);
    }
    if (take(T::army) && armyLevel < armyLimit && level >= tune.armyBoostFromLevel)
        AddCopies(bag, 3, T::army, 1);
    if (take(T::knight) && knightLevel < knightLimit && level >= tune.knightBoostFromLevel)
        AddCopies(bag, 1, T::knight, 1);
    // Once a revive has been spent, the kind stays out of the bag until Start clears reviveUsed.
    if (take(T::revive) && reviveLevel < reviveLimit && level >= tune.reviveBoostFromLevel && !reviveUsed)
        AddCopies(bag, 3, T::revive, 1);
    if (take(T::shield) && shieldLevel < shieldLimit && level >= tune.shieldBoostFromLevel)
        AddCopies(bag, 3, T::shield, 1);
    return bag;
}

SurvivalBoost SurvivalRun::Draw(const SurvivalManagerRemote& tune,
                                std::optional<SurvivalBoostType> skip) const {
    // Drawing from the bag without the skipped kind ends at once, where drawing again until the
    // kind differs never ends once gems are the only kind left.
    std::vector<SurvivalBoost> bag = Bag(tune, skip);
    // Reached when the skip removed the last kind on offer; the full bag then allows a repeat.
    if (bag.empty()) bag = Bag(tune);
    if (bag.empty()) return SurvivalBoost(SurvivalBoostType::gems, 1);
    return bag[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(bag.size())))];
}

int SurvivalRun::Apply(const SurvivalBoost& boost) {
    using T = SurvivalBoostType;
    switch (boost.type) {
    case T::attack:
        // No clamp is applied here for attack and defense; the conditions in Bag keep the steps
        // within the limits.
        QvPlayerData::set_attackSurvival(QvPlayerData::attackSurvival() + boost.step);
        break;
    case T::defense:
        QvPlayerData::set_defenseSurvival(QvPlayerData::defenseSurvival() + boost.step);
        break;
    case T::army:
        armyLevel = std::min(armyLevel + boost.step, kArmyCap);
        break;
    case T::knight:
        knightLevel = std::min(knightLevel + boost.step, kKnightCap);
        break;
    case T::power:
        power = static_cast<Powers::PowerType>(boost.index);
        // Each power boost adds one level whatever its step, which GetBoostData sets to the level
        // held before.
        powerLevel = std::min(powerLevel + 1, kPowerCap);
        break;
    case T::revive:
        reviveLevel = std::min(reviveLevel + boost.step, kReviveCap);
        break;
    case T::shield:
        shieldLevel = std::min(shieldLevel + boost.step, kShieldCap);
        break;
    case T::gems:
        // The boost shows its amount flying to the gem counter: the balance takes it too.
        QvPlayerData::AddGems(boost.step,
                              TransactionInfo(TransactionPlacement::level, TransactionSubPlacement::free));
        // Gems are not kept in the run, so the credited sum is returned where the other kinds
        // return their new total.
        return boost.step;
    }
    return Amount(boost.type);
}

int SurvivalRun::Amount(SurvivalBoostType type) const {
    using T = SurvivalBoostType;
    switch (type) {
    case T::attack:
        return QvPlayerData::attackSurvival();
    case T::defense:
        return QvPlayerData::defenseSurvival();
    case T::army:
        return armyLevel;
    case T::knight:
        return knightLevel;
    case T::power:
        return powerLevel;
    case T::revive:
        return reviveLevel;
    case T::shield:
        return shieldLevel;
    case T::gems:
        return 0;
    }
    return 0;
}

int SurvivalRun::ShieldCharges(int level, int limit, int enemyCount) {
    if (limit <= 0) return 0;
    // Level 3 of 10 against 15 enemies gives 2.25, rounded up to 3 charges. At the full limit the
    // charges cover half the enemies.
    const float charges =
        static_cast<float>(level) * 0.5f / static_cast<float>(limit) * static_cast<float>(enemyCount);
    return static_cast<int>(std::ceil(charges));
}

float SurvivalRun::ShieldSeconds(int survivalLevel) {
    // Level 4 is a third of the way from 1 to 10 and gives 1.5 s.
    return 1 + 1.5f * std::clamp(static_cast<float>(survivalLevel - 1) / 9.0f, 0.0f, 1.0f);
}

int SurvivalRun::GemsStep(int survivalLevel, int index) {
    // Variant 2 is worth 30 per level, so at level 3 it gives 3 × 30 + 50 = 140 gems.
    const int per = 10 + 10 * std::clamp(index, 1, 4);
    return survivalLevel * per + 50;
}

float SurvivalRun::PowerShare() const {
    return powerLimit > 0 ? static_cast<float>(powerLevel) / static_cast<float>(powerLimit) : 0;
}

} // namespace Original
