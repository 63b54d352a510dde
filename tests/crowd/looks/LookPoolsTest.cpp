// Looks are pooled per look template by the unit pools: a unit wears one look at a time, taken
// at each reset and handed back when it changes looks or goes back to its pool.
#include "tests/crowd/looks/LooksFixture.h"

#include "crowd/looks/CuteBossScript.h"
#include "crowd/units/GuyAnimator.h"
#include "crowd/units/Oscillator.h"
#include "crowd/units/SpawnAnimation.h"

#include <set>
#include <vector>

namespace {

using Crowd::AppearanceScript;
using Crowd::GuyController;
using looks_test::LooksTest;

constexpr const char* kPlain = "Looks/GoodGuyLook";
constexpr const char* kCute = "Looks/GoodGuyCuteLook";

class LookPools : public LooksTest {
protected:
    GuyController* Soldier(platform::Vec3 at = {}) {
        GuyController* guy = Spawn("GoodGuy", at);
        if (guy) Hold(*guy);
        return guy;
    }
    static std::vector<AppearanceScript*> LooksUnder(const GuyController& guy) {
        std::vector<AppearanceScript*> all;
        guy.GetObject().GetComponentsInChildren(all, true);
        return all;
    }
};

TEST_F(LookPools, APooledUnitCarriesNoLookOfItsOwnAndWearsOnePerReset) {
    GuyController* guy = Soldier();
    ASSERT_NE(guy, nullptr);
    Crowd::GuyLooks& looks = LooksOf(*guy);
    // The pattern copy of the template carries no look.
    const platform::Object* pattern = pools->CommonRoot()->Find("GoodGuy-Pool/GoodGuy-Pattern");
    ASSERT_NE(pattern, nullptr);
    std::vector<AppearanceScript*> onPattern;
    pattern->GetComponentsInChildren(onPattern, true);
    EXPECT_TRUE(onPattern.empty());

    ASSERT_EQ(LooksUnder(*guy).size(), 1u);
    AppearanceScript* cute = looks.Current();
    EXPECT_EQ(cute, looks.Cute());
    EXPECT_EQ(looks.Plain(), nullptr);

    // Switching looks hands the cute one back and takes a plain one: still one look on the unit.
    QvGameGlobals::cuteBody = false;
    guy->ResetGuy();
    ASSERT_EQ(LooksUnder(*guy).size(), 1u);
    EXPECT_EQ(looks.Current(), looks.Plain());
    EXPECT_EQ(looks.Cute(), nullptr);
    EXPECT_EQ(pools->IdleLooks(kCute), 1u);
    EXPECT_NE(cute->GetObject().Parent(), &guy->GetObject());
    EXPECT_FALSE(cute->GetObject().ActiveInHierarchy());

    // And back: the same cute look comes out of its pool, no new one is made.
    QvGameGlobals::cuteBody = true;
    guy->ResetGuy();
    EXPECT_EQ(looks.Current(), cute);
    EXPECT_EQ(pools->LooksMade(kCute), 1u);
    EXPECT_EQ(pools->IdleLooks(kPlain), 1u);
}

TEST_F(LookPools, UnitsShareTheLooksOfTheirTemplateAcrossPoolReuse) {
    std::vector<GuyController*> guys;
    for (int i = 0; i < 3; ++i)
        guys.push_back(Soldier({static_cast<float>(i), 0, 0}));
    ASSERT_EQ(pools->LooksMade(kCute), 3u);
    std::set<AppearanceScript*> worn;
    for (GuyController* guy : guys)
        worn.insert(LooksOf(*guy).Current());
    ASSERT_EQ(worn.size(), 3u);

    // A returned unit hands its look back: the look waits idle in the pool, not on the unit.
    AppearanceScript* given = LooksOf(*guys[0]).Current();
    pools->Return(*guys[0]);
    pools->Return(*guys[1]);
    EXPECT_EQ(LooksOf(*guys[0]).Current(), nullptr);
    EXPECT_TRUE(LooksUnder(*guys[0]).empty());
    EXPECT_EQ(pools->IdleLooks(kCute), 2u);
    EXPECT_FALSE(given->GetObject().ActiveInHierarchy());

    // Many lives later the pools still hold just the looks of the units out at once.
    for (int round = 0; round < 20; ++round) {
        GuyController* a = Soldier();
        GuyController* b = Soldier();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(LooksUnder(*a).size(), 1u);
        EXPECT_TRUE(worn.contains(LooksOf(*a).Current()));
        EXPECT_TRUE(worn.contains(LooksOf(*b).Current()));
        pools->Return(*a);
        pools->Return(*b);
    }
    EXPECT_EQ(pools->LooksMade(kCute), 3u);
    EXPECT_EQ(pools->IdleLooks(kCute), 2u);
}

TEST_F(LookPools, AReusedLookFollowsItsNewUnit) {
    GuyController* first = Spawn("GoodGuy", {-2, 0, 0});
    ASSERT_NE(first, nullptr);
    AppearanceScript* look = LooksOf(*first).Current();
    pools->Return(*first);
    // The same look on another life of a unit, far away: it hangs under it, bounces at its
    // reset and swings its limbs on its clock.
    GuyController* second = Spawn("GoodGuy", {3, 5, 0});
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(LooksOf(*second).Current(), look);
    EXPECT_EQ(look->GetObject().Parent(), &second->GetObject());
    EXPECT_NEAR(look->GetTransform().Position().x, 3, 1e-4f);
    EXPECT_TRUE(look->GetObject().GetComponent<Crowd::SpawnAnimation>()->Playing());
    auto* leg = look->GetObject().Find("LegL")->GetComponent<Crowd::Oscillator>();
    ASSERT_NE(leg, nullptr);
    EXPECT_TRUE(leg->FollowsClock());
    const platform::Quat rest = leg->GetTransform().LocalRotation();
    StepSeconds(0.5); // running up the track: the unit's clock drives the swing
    EXPECT_NE(leg->GetTransform().LocalRotation(), rest);
}

TEST_F(LookPools, ABossBodyIsLentWithItsLookAndLetGoOnReturn) {
    GuyController* boss = Spawn(crowd_test::kBoss, {0, 0, 0});
    ASSERT_NE(boss, nullptr);
    Crowd::CuteBossScript* body = LooksOf(*boss).BossBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->guy, boss);
    pools->Return(*boss);
    EXPECT_EQ(body->guy, nullptr);
    EXPECT_FALSE(LooksOf(*boss).HasBossBody());
    GuyController* again = Spawn(crowd_test::kBoss, {0, 0, 0});
    ASSERT_EQ(again, boss);
    EXPECT_EQ(LooksOf(*again).BossBody(), body);
    EXPECT_EQ(body->guy, again);
}

} // namespace
