/*
 * Checks the arithmetic that turns unit levels into looks, using plain values and no engine. A
 * defense level becomes three piece tiers, a tier becomes a piece and a colour, and a weapon level
 * becomes a weapon index and a colour. The tables hold values on both sides of the steps where a
 * result changes.
 */
#include "crowd/looks/LookTiers.h"

#include <gtest/gtest.h>

namespace {

using Crowd::ChoosePiece;
using Crowd::ChooseWeapon;
using Crowd::ComputeDefenseTiers;
using Crowd::DefenseTiers;

// Levels are dealt to the three pieces in turn, so 14 gives 5, 5 and 4. An enemy's level is first
// divided by five: 14 becomes 2, which gives 1, 1 and 0.
TEST(LookTiers, DefenseLevelsGivePiecesEveryLevelForOwnUnitsAndEveryFifthForEnemies) {
    struct Case {
        int defense;
        bool good;
        DefenseTiers tiers;
    };
    const Case cases[] = {
        {0, true, {0, 0, 0}},     {1, true, {1, 0, 0}},   {2, true, {1, 1, 0}},   {3, true, {1, 1, 1}},
        {4, true, {2, 1, 1}},     {14, true, {5, 5, 4}},  {15, true, {5, 5, 5}},  {60, true, {20, 20, 20}},
        {99, true, {20, 20, 20}}, // above the top level counts as the top level
        {-3, true, {0, 0, 0}},    {0, false, {0, 0, 0}},  {4, false, {0, 0, 0}},  {5, false, {1, 0, 0}},
        {10, false, {1, 1, 0}},   {14, false, {1, 1, 0}}, {15, false, {1, 1, 1}}, {60, false, {4, 4, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeDefenseTiers(c.defense, c.good), c.tiers)
            << "defense " << c.defense << (c.good ? " own" : " enemy");
}

// Bands are five tiers wide and start at tier 1: tier 6 gives piece (6 - 1) / 5 = 1 with remainder
// 0 as its colour. Tier 0 gets the same result as tier 1.
TEST(LookTiers, TiersPickOneOfFourPiecesAndATierColourWithinItsBand) {
    struct Case {
        int tier, piece, material;
    };
    const Case cases[] = {{0, 0, 0},  {1, 0, 0},  {5, 0, 4},  {6, 1, 0}, {10, 1, 4},
                          {11, 2, 0}, {15, 2, 4}, {16, 3, 0}, {20, 3, 4}};
    for (const Case& c : cases) {
        const Crowd::PieceChoice choice = ChoosePiece(c.tier);
        EXPECT_EQ(choice.piece, c.piece) << "tier " << c.tier;
        EXPECT_EQ(choice.material, c.material) << "tier " << c.tier;
    }
}

// The weapon is the remainder and the colour the quotient: 59 with 6 weapons gives 5 and 9. Level
// 80 counts as 59, because 60 would already wrap to weapon 0.
TEST(LookTiers, WeaponCyclesThroughTheLooksWeaponsAndClimbsTheColoursEachRound) {
    EXPECT_EQ(ChooseWeapon(59, 6, 20), (Crowd::WeaponChoice{5, 9}));
    EXPECT_EQ(ChooseWeapon(59, 6, 4), (Crowd::WeaponChoice{5, 3}));  // too few colours: the last one
    EXPECT_EQ(ChooseWeapon(80, 6, 20), (Crowd::WeaponChoice{5, 9})); // capped at the top level
    EXPECT_EQ(ChooseWeapon(7, 3, 20), (Crowd::WeaponChoice{1, 2}));
    // With no colours at all the weapon is still chosen, and -1 marks the missing colour.
    EXPECT_EQ(ChooseWeapon(7, 3, 0), (Crowd::WeaponChoice{1, -1}));
    // A look without weapons shows none instead of dividing by zero.
    EXPECT_EQ(ChooseWeapon(7, 0, 20), (Crowd::WeaponChoice{-1, -1}));
}

} // namespace
