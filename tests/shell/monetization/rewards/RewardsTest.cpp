// Reward configs by kind, the artifact draws, the reward particles' flight to their target, and
// the ticket store behind the rewards framework.
#include "framework/toolbox/UniqueDataAsset.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/monetization/rewards/Artifacts.h"
#include "shell/monetization/rewards/Hoplets.h"
#include "shell/monetization/rewards/RewardConfigs.h"
#include "shell/monetization/rewards/RewardsManager.h"
#include "shell/monetization/rewards/TargetedParticleSpawner.h"
#include "shell/player/PlayerModel.h"
#include "tests/support/Headless.h"

#include <set>

using namespace _Game::Common::Rewards;

// None, Cards, PowerUps and UnlockCard give a null pointer, so a caller of CreateReward has to
// check the result before using it.
TEST(RewardConfigsTest, TheFactoryMakesAmountOneConfigsOfTheKindsThatHaveOne) {
    for (ERewardConfigType none : {ERewardConfigType::None, ERewardConfigType::Cards,
                                   ERewardConfigType::PowerUps, ERewardConfigType::UnlockCard})
        EXPECT_EQ(RewardsConfigFactory::CreateReward(none), nullptr);
    auto shields = RewardsConfigFactory::CreateReward(ERewardConfigType::Shields);
    // ASSERT rather than EXPECT: the test stops here on a null pointer instead of dereferencing it
    // on the next line.
    ASSERT_NE(shields, nullptr);
    EXPECT_EQ(shields->Amount(), 1);
    // The cast to a reference throws std::bad_cast for any other class, so this line also checks
    // that the factory picked the concrete type.
    EXPECT_FALSE(dynamic_cast<ShieldsRewardConfig&>(*shields).Temporal());
    EXPECT_EQ(RewardsConfigFactory::CreateReward(ERewardConfigType::Hoplets)->TypeName(),
              "HopletsRewardConfig");

    EditableRewardConfig editable;
    editable.m_Type = ERewardConfigType::Coins;
    // The result tells whether the edit changed the config. Setting Coins gives true, a repeat
    // with the same m_Type gives false, and switching to Stars gives true again and replaces the
    // config.
    EXPECT_TRUE(editable.UpdateByEdition());
    EXPECT_FALSE(editable.UpdateByEdition());
    editable.m_Type = ERewardConfigType::Stars;
    EXPECT_TRUE(editable.UpdateByEdition());
    EXPECT_EQ(editable.RewardConfig()->RewardType(), ERewardConfigType::Stars);
}

// With a single tier in tierWeights the tier draw can only land on Legendary, which asks for four
// properties. Each must be of a different kind, and its value must come from a range whose max is
// exclusive: {10, 12} yields 10 or 11.
TEST(ArtifactsTest, ATierDrawsThatManyDistinctKindsWithValuesBelowTheRangeMax) {
    ArtifactsConfig config;
    config.tierWeights = {TierWeight(1, ArtifactTier::Legendary)};
    // Five kinds are one more than the tier needs, so each draw has to leave one out and a repeat
    // would be possible if kinds were not removed once drawn.
    for (int k = 1; k <= 5; ++k)
        config.properties.emplace_back(static_cast<ArtifactPropertyType>(k), k, RangeValue{10, 12});
    // The draws are random, so one run could pass by luck; fifty make a repeated kind or an 12
    // very likely to show.
    for (int run = 0; run < 50; ++run) {
        Artifact a = config.GenerateArtifact();
        ASSERT_EQ(a.properties.size(), 4u);
        std::set<ArtifactPropertyType> kinds;
        for (const ArtifactProperty& p : a.properties) {
            kinds.insert(p.type);
            EXPECT_TRUE(p.value == 10 || p.value == 11);
        }
        // The set drops repeats, so four entries mean that all four properties differ in kind.
        EXPECT_EQ(kinds.size(), 4u);
        EXPECT_EQ(a.id.size(), 36u);
    }
    // More wanted than there are kinds, and an empty range: every kind once, at its min.
    config.tierWeights = {TierWeight(1, ArtifactTier::God)};
    // The range {3, 3} holds no value below its max, yet the draw has to give 3 rather than fail
    // on a range of width zero.
    config.properties = {PropertyConfig(ArtifactPropertyType::Raid, 1, RangeValue{3, 3})};
    Artifact god = config.GenerateArtifact();
    // The count is capped by the kinds on offer. The assert also guards the index on the next
    // line.
    ASSERT_EQ(god.properties.size(), 1u);
    EXPECT_EQ(god.properties[0].value, 3);
}

class ParticlesTest : public testing_support::HeadlessTest {};

// The start and the target lie about 1432 px apart (600 across, 1300 up), so a particle that
// jumped to the target at once would be caught by the first distance check.
TEST_F(ParticlesTest, ParticlesLeaveTheEmitterAndEndOnTheTargetCallingBackOncePerParticle) {
    platform::Object* host = Create("Particles");
    auto* system = host->AddComponent<::UI::UIParticleSystem>();
    // One second of life puts the two waits below, 0.95 s and 0.1 s, on either side of the
    // particles' end.
    system->startLifetime = 1;
    auto* spawner = host->AddComponent<::UI::TargetedParticleSpawner>();
    spawner->m_ParticleSystem = system;
    int dead = 0;
    const platform::Vec3 from{100, 200, 0}, to{700, 1500, 0};
    // The callback holds a reference to the counter and runs during later steps, so the counter
    // has to outlive the flight.
    spawner->EmitParticleAtPositionToTarget(from, to, 5, [&] { ++dead; });
    ASSERT_EQ(system->ParticleCount(), 5u);
    Step();
    // Starts above any possible distance. If even the nearest particle is over 100 px away, all of
    // them are.
    float nearest = 1e9f;
    for (const ::UI::UIParticle& p : system->Particles())
        nearest = std::min(nearest, platform::Vec3::Distance(p.position, to));
    EXPECT_GT(nearest, 100); // early on they are still by the emitter
    // About 5% of the way is left after this. From at most 3000 px that is 150 px, just inside the
    // bound of 160.
    StepSeconds(0.95);
    // Pulled 95% of the way from wherever the outward flight got (at most ~3000 px off).
    for (const ::UI::UIParticle& p : system->Particles())
        EXPECT_LT(platform::Vec3::Distance(p.position, to), 160);
    EXPECT_EQ(dead, 0);
    // This takes the particles past their one second. Each one reports its death once, so five
    // particles give a count of five.
    StepSeconds(0.1);
    EXPECT_EQ(dead, 5);
    EXPECT_EQ(system->ParticleCount(), 0u);
}

// With m_LifetimeDependingOnDistance set, the lifetime comes from the path length, so
// startLifetime is not set on the system here.
TEST_F(ParticlesTest, LifetimeByDistanceScalesWithTheDistanceAndAZeroDistanceDoesNotDivideByZero) {
    platform::Object* host = Create("Particles");
    auto* system = host->AddComponent<::UI::UIParticleSystem>();
    auto* spawner = host->AddComponent<::UI::TargetedParticleSpawner>();
    spawner->m_ParticleSystem = system;
    spawner->m_LifetimeDependingOnDistance = true;
    spawner->EmitParticleAtPositionToTarget({0, 0, 0}, {10, 0, 0}, 1);
    spawner->EmitParticleAtPositionToTarget({0, 0, 0}, {20, 0, 0}, 1);
    // Start and target are the same point, so the path length is 0 and there is no direction to
    // normalise.
    spawner->EmitParticleAtPositionToTarget({5, 5, 0}, {5, 5, 0}, 1);
    auto particles = system->Particles();
    // The paths are 10 and 20 long, so the second lifetime is twice the first whatever the speed
    // is.
    EXPECT_FLOAT_EQ(particles[1].startLifetime, 2 * particles[0].startLifetime);
    Step(2);
    EXPECT_EQ(system->ParticleCount(), 2u); // the one with no way to go is gone at once
    // A spread of 0 leaves one possible direction, which makes the random function predictable: 90
    // degrees is (0, 1). The tolerance is needed because the cosine of 90 degrees is not exactly 0
    // in floating point.
    spawner->m_ShapeAngle = 0;
    spawner->m_ShapeDirection = 90;
    const platform::Vec2 up = spawner->RandomSpawnDirection();
    EXPECT_NEAR(up.x, 0, 1e-5);
    EXPECT_NEAR(up.y, 1, 1e-5);
}

// Every test starts from an empty preference store and a ticket currency with a known uid. The
// store is shared static state, so it is cleared again afterwards to keep values from leaking into
// other tests.
class TicketStoreTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::storage::PlayerPrefs::Reset();
        // Set before a test builds its manager, because the player's balances are told apart by
        // currency uid.
        Qor::Toolbox::UniqueDataAsset::UidField(ticket) = "hoplit";
    }
    void TearDown() override {
        platform::storage::PlayerPrefs::Reset();
        HeadlessTest::TearDown();
    }
    PlayerModel model;
    Data::CurrencyData ticket;
    Hoplets::HopletsSettings settings;
};

// One balance is followed through all its changes: 2 set, 2 spent, 6 given as a reward, 20 added
// with no-ads, which ends at 26.
TEST_F(TicketStoreTest, TicketsAreSpentOnlyWhenHeldAndEveryGrantCountsAsPurchased) {
    Hoplets::HopletsManager tickets(model, ticket, settings);
    std::vector<int> told;
    tickets.OnNbHopletsUpdated.Add([&](int count) { told.push_back(count); });
    EXPECT_FALSE(tickets.CanSkip());
    tickets.SetAmount(2);
    // Setting the amount directly does not mark the tickets as purchased; the reward further down
    // does.
    EXPECT_FALSE(tickets.WereHopletsPurchased());
    // Spending is all or nothing: asking for 3 with 2 held returns false and leaves the 2 in
    // place.
    EXPECT_FALSE(tickets.Consume(3));
    EXPECT_EQ(tickets.NbHopletsOwned(), 2);
    EXPECT_TRUE(tickets.Consume(2));
    EXPECT_FALSE(tickets.CanSkip());

    // Through the rewards framework: 3 tickets at a multiplier of 2; the no-ads gift adds 20.
    RewardsManager rewards(tickets);
    rewards.GiveReward(HopletsRewardConfig(3), EGameLocation::Shop, 2);
    EXPECT_EQ(tickets.NbHopletsOwned(), 6);
    EXPECT_TRUE(tickets.WereHopletsPurchased()) << "a gift counts as a purchase";
    tickets.OnNoAdsPurchaseSuccessful();
    EXPECT_EQ(tickets.NbHopletsOwned(), 26);
    EXPECT_EQ(model.GetCurrencyValue(ticket), 26) << "the tickets are the player's ticket balance";
    // One entry per change of the balance. The refused Consume(3) adds none, so listeners hear of
    // successful changes only.
    EXPECT_EQ(told, (std::vector<int>{2, 0, 6, 26}));

    // The no-ads call above added tickets but did not make the reward owned; only giving
    // NoAdsRewardConfig does that.
    EXPECT_FALSE(rewards.IsOwned(NoAdsRewardConfig()));
    rewards.GiveReward(NoAdsRewardConfig(), EGameLocation::Shop);
    EXPECT_TRUE(rewards.IsOwned(NoAdsRewardConfig()));
}

// IntroductionShown goes in as true, so a load that reset it to its default would be noticed. The
// stored text then holds false, which shows that a successful load overwrites the field.
TEST_F(TicketStoreTest, TheEarlierStorageIsReadWhenPresentAndLeftAloneWhenEmpty) {
    Hoplets::HopletsData data;
    data.IntroductionShown = true;
    EXPECT_FALSE(data.LoadFromPreviousStorage());
    EXPECT_TRUE(data.IntroductionShown) << "untouched";
    platform::storage::PlayerPrefs::SetString(
        Hoplets::HopletsData::kPreviousStorageKey,
        R"({"OwnedAmount": 4, "WereHopletsPurchased": true, "IntroductionShown": false, "PacksShown": true})");
    EXPECT_TRUE(data.LoadFromPreviousStorage());
    EXPECT_EQ(data.OwnedAmount, 4);
    EXPECT_TRUE(data.WereHopletsPurchased);
    EXPECT_FALSE(data.IntroductionShown);
    EXPECT_TRUE(data.PacksShown);
}
