/*
 * Checks what the unit pools and the template cache promise their callers: a returned object is
 * handed out again as the same object, fit for a new life, and misuse or a missing template ends
 * in a null result or a log line. The unit tests take from the pools directly instead of through
 * Spawn, so they see a unit just as the pool leaves it. Results that no return value shows are
 * read from the captured log. The low-memory tests let engine time pass first, because a pool is
 * flushed only after it has been left alone for a while.
 */
#include "tests/crowd/units/CrowdFixture.h"

#include "platform/physics/SimpleColliders.h"

namespace {

using crowd_test::CrowdTest;
using crowd_test::kBadGuy;

using GuyPools = CrowdTest;

TEST_F(GuyPools, FirstTakeMakesOnePoolNodeWithItsPattern) {
    Crowd::GuyController* a = pools->GetGuy("GoodGuy");
    Crowd::GuyController* b = pools->GetGuy("GoodGuy");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Two takes of one name share a single pool.
    EXPECT_EQ(pools->PoolCount(), 1u);
    platform::Object* root = pools->CommonRoot();
    ASSERT_NE(root, nullptr);
    // The root is inactive, yet the unit handed out is active in the hierarchy, so a unit in play
    // cannot be hanging below the root.
    EXPECT_FALSE(root->ActiveSelf());
    ASSERT_EQ(root->ChildCount(), 1u);
    platform::Object* node = root->Child(0);
    EXPECT_EQ(node->Name(), "GoodGuy-Pool");
    EXPECT_NE(node->Find("GoodGuy-Pattern"), nullptr);
    EXPECT_EQ(a->GetObject().Name(), "GoodGuy-Instance");
    EXPECT_TRUE(a->GetObject().ActiveInHierarchy());
}

TEST_F(GuyPools, ReturnedUnitIsHandedOutAgainAndItsColliderStaysMapped) {
    Crowd::GuyController* guy = pools->GetGuy("GoodGuy");
    ASSERT_NE(guy, nullptr);
    const platform::physics::Collider2D* collider = guy->Collider();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(pools->GetGuyForCollider(*collider), guy);

    pools->Return(*guy);
    EXPECT_FALSE(guy->GetObject().ActiveInHierarchy());
    EXPECT_EQ(pools->IdleCount("GoodGuy"), 1u);
    EXPECT_EQ(pools->GetGuy("GoodGuy"), guy);
    // The mapping from collider to unit survives the return and the next take, so a lookup by
    // collider finds the unit in its later lives too.
    EXPECT_EQ(pools->GetGuyForCollider(*collider), guy);
}

TEST_F(GuyPools, AReturnedUnitForgetsWhoFollowedItsLastLife) {
    Crowd::GuyController* guy = pools->GetGuy("GoodGuy");
    ASSERT_NE(guy, nullptr);
    int called = 0;
    guy->OnRemoved.Add([&called](Crowd::GuyController&) { ++called; });
    // This return raises no removal, so the follower is still registered when the unit goes back.
    // The pool has to drop it, or the death in the next life would call into something that
    // belonged to the last one.
    pools->Return(*guy); // back without a removal, as a level clear does
    Crowd::GuyController* again = pools->GetGuy("GoodGuy");
    ASSERT_EQ(again, guy);
    again->ResetGuy();
    again->Die(false, true);
    EXPECT_EQ(called, 0) << "a follower of the last life (a destroyed zone) was called";
}

TEST_F(GuyPools, ReturningTwiceIsRefusedAndLogged) {
    Crowd::GuyController* guy = pools->GetGuy(kBadGuy);
    ASSERT_NE(guy, nullptr);
    pools->Return(*guy);
    // If this were accepted, the unit would be idle twice and could be handed to two takers at
    // once. The idle count therefore stays at 1.
    pools->Return(*guy);
    EXPECT_TRUE(logs.Contains("Tried to return a Guy that was not currently unpooled"));
    EXPECT_EQ(pools->IdleCount(kBadGuy), 1u);
}

TEST_F(GuyPools, MissingTemplateGivesNoneAndNamesThePath) {
    EXPECT_EQ(pools->Get("Nope/NoSuchGuy"), nullptr);
    EXPECT_TRUE(logs.Contains("Could not load prefab: Nope/NoSuchGuy"));
    // A failed load leaves no empty pool behind.
    EXPECT_EQ(pools->PoolCount(), 0u);
}

TEST_F(GuyPools, LargeKnightIsALargeKnightAgainAfterAReturn) {
    Crowd::GuyController* knight = pools->GetGuy("LargeKnight");
    ASSERT_NE(knight, nullptr);
    EXPECT_TRUE(knight->IsLargeKnight());
    // Both the kind and the layer are changed while the unit is out, as play may do. The next
    // taker must get the template's values back.
    knight->SetLargeKnight(false);
    knight->GetObject().SetLayer(platform::physics::LayerNumber::GuyFloor2);
    pools->Return(*knight);
    Crowd::GuyController* again = pools->GetGuy("LargeKnight");
    ASSERT_EQ(again, knight);
    EXPECT_TRUE(again->IsLargeKnight());
    EXPECT_EQ(again->GetObject().Layer(), platform::physics::LayerNumber::Guy);
}

TEST_F(GuyPools, LowMemoryFlushesOnlyIdlePoolsWithNoUnitOut) {
    Crowd::GuyController* out = pools->GetGuy("GoodGuy");
    Crowd::GuyController* idle = pools->GetGuy(kBadGuy);
    ASSERT_TRUE(out && idle);
    pools->Return(*idle);

    StepSeconds(10);
    Engine().RaiseLowMemory(); // touched 10 s ago: kept
    EXPECT_EQ(pools->IdleCount(kBadGuy), 1u);

    // Together with the first wait this makes 35 s without use, and now the idle pool is flushed.
    // The own unit's pool is just as old but has a unit out, so it stays.
    StepSeconds(25);
    Engine().RaiseLowMemory();
    EXPECT_EQ(pools->IdleCount(kBadGuy), 0u);
    EXPECT_EQ(pools->OutCount(), 1u);
    // The template with a unit out keeps its pool, however long ago it was touched.
    pools->Return(*out);
    Crowd::GuyController* other = pools->GetGuy("GoodGuy");
    // Getting the same object back shows that its pool outlived both low-memory calls.
    EXPECT_EQ(other, out);
}

TEST_F(GuyPools, LowMemoryForgetsDestroyedUnitsAndThenFlushesTheirPool) {
    Crowd::GuyController* guy = pools->GetGuy(kBadGuy);
    Crowd::GuyController* spare = pools->GetGuy(kBadGuy);
    ASSERT_TRUE(guy && spare);
    pools->Return(*spare);
    // The unit is destroyed without being returned, so the pool still counts it as out, and that
    // alone would protect the pool from a flush.
    Engine().Destroy(&guy->GetObject());
    StepSeconds(31);
    Engine().RaiseLowMemory();
    // One call does both: it first forgets the destroyed unit and then, with none out any more,
    // flushes the spare one.
    EXPECT_EQ(pools->OutCount(), 0u);
    EXPECT_EQ(pools->IdleCount(kBadGuy), 0u);
    // The pool still works after the flush.
    EXPECT_NE(pools->GetGuy(kBadGuy), nullptr);
}

using TemplateCache = CrowdTest;

TEST_F(TemplateCache, LogsEveryMissOfAMissingTemplate) {
    EXPECT_FALSE(templates->GetTemplate("Effects/Missing"));
    EXPECT_FALSE(templates->GetTemplate("Effects/Missing"));
    size_t misses = 0;
    // Each comparison adds 0 or 1, so the sum is the number of lines that name the missing
    // template.
    for (const auto& line : logs.Lines())
        misses += line.text.find("Missing prefab:Effects/Missing") != std::string::npos;
    EXPECT_EQ(misses, 2u);
    EXPECT_EQ(templates->GetNewInstance("Effects/Missing"), nullptr);
}

TEST_F(TemplateCache, PooledGetterOfAMissingTemplateLogsOnlyOnce) {
    EXPECT_EQ(templates->GetPooledInstance("Effects/Gone"), nullptr);
    // Only the growth of the log matters here: the first miss may write what it likes, the second
    // must add nothing. The plain getter above, by contrast, logs at each call.
    const size_t after = logs.Lines().size();
    EXPECT_EQ(templates->GetPooledInstance("Effects/Gone"), nullptr);
    EXPECT_EQ(logs.Lines().size(), after);
}

TEST_F(TemplateCache, PreparedPoolHandsOutItsInstancesInactive) {
    templates->PreparePool("BloodSplat", 3);
    EXPECT_EQ(templates->IdleCount("BloodSplat"), 3u);
    platform::Object* splat = templates->GetPooledInstance("BloodSplat");
    ASSERT_NE(splat, nullptr);
    // Unlike a unit from the unit pools, a pooled effect arrives inactive, so the taker has to
    // switch it on.
    EXPECT_FALSE(splat->ActiveInHierarchy());
    EXPECT_EQ(templates->IdleCount("BloodSplat"), 2u);
    templates->ReturnToPool("BloodSplat", splat);
    EXPECT_EQ(templates->IdleCount("BloodSplat"), 3u);
    EXPECT_EQ(templates->GetPooledInstance("BloodSplat"), splat);
}

TEST_F(TemplateCache, SecondManagerRemovesItself) {
    // Held by a handle because the object is destroyed during the test. The handle then tests as
    // false, where a plain pointer would dangle.
    platform::Handle<platform::Object> second = Create("Second");
    second->AddComponent<Crowd::TemplateManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Crowd::ITemplateManager::Instance(), templates);
}

} // namespace
