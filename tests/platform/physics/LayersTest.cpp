// The 32-layer collision matrix: its data asset, the contact filter, and refiltering when an
// object changes layer.
#include "tests/platform/physics/PhysicsFixture.h"

#include <fstream>

using namespace physics_test;
using ph::LayerMatrix;
using ph::LayerNumber;
using Strings = std::vector<std::string>;

// Exercises the collision rules from plain lookups up to moving bodies. The first tests need no
// engine: they convert between layer names and numbers and load a LayerMatrix from JSON text. The
// later ones use the PhysicsTest world, where a frame is one fixed step of 0.02 s, and read a
// Listener's record to see which contacts began or ended. Order matters there: layers or the
// matrix are changed first, then a step is run, and only then is the record compared.
TEST(LayerNumbers, NamesAndNumbersRoundTrip) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"Default", 0},         {"Interactable", 9},    {"Guy", 10},       {"Map", 11},
                 {"Grass", 12},          {"Upgrades", 13},       {"BadGuy", 14},    {"Gem", 15},
                 {"ObstacleFloor1", 16}, {"ObstacleFloor2", 17}, {"GuyFloor1", 18}, {"GuyFloor2", 19},
                 {"Hidden", 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(ph::LayerFromName(c.name), c.number) << c.name;
        EXPECT_EQ(ph::LayerName(c.number), c.name);
    }
    // A number written as text is accepted as a layer if it fits the 32 layers, so "31" is the
    // last valid one and "32" yields nullopt.
    EXPECT_EQ(ph::LayerFromName("31"), 31);
    EXPECT_EQ(ph::LayerFromName("32"), std::nullopt);
    // Lookup is case-sensitive: "Guy" is layer 10, but "guy" is unknown.
    EXPECT_EQ(ph::LayerFromName("guy"), std::nullopt);
    // A valid number without a name gives an empty string, not an error.
    EXPECT_EQ(ph::LayerName(5), "");
    EXPECT_EQ(ph::LayerMask(LayerNumber::Guy, LayerNumber::Hidden), (1u << 10) | (1u << 20));
}

TEST(LayerMatrixFile, ReadsIgnoredPairsByNameNumberAndWildcard) {
    testing_support::LogCapture logs;
    LayerMatrix m;
    // The three pairs cover the accepted spellings: two names, a number mixed with a name (14 is
    // BadGuy), and "*" for a whole row.
    ASSERT_TRUE(m.LoadJson(R"({"ignore": [["Guy", "Guy"], [14, "Gem"], ["Hidden", "*"]]})", "test.json"));
    EXPECT_FALSE(m.Collides(LayerNumber::Guy, LayerNumber::Guy));
    EXPECT_FALSE(m.Collides(LayerNumber::Gem, LayerNumber::BadGuy)); // pairs are symmetric
    EXPECT_FALSE(m.Collides(LayerNumber::Default, LayerNumber::Hidden));
    // The wildcard reaches layers that have no name too, such as 31.
    EXPECT_FALSE(m.Collides(31, LayerNumber::Hidden));
    EXPECT_TRUE(m.Collides(LayerNumber::Guy, LayerNumber::BadGuy));
    EXPECT_TRUE(m.Collides(LayerNumber::Map, LayerNumber::Map));
    // A row is a bit mask of the layers it collides with. Zero means that the wildcard also
    // cleared Hidden against itself.
    EXPECT_EQ(m.Row(LayerNumber::Hidden), 0u);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST(LayerMatrixFile, BadContentIsRefusedNamingTheFile) {
    const char* cases[] = {
        "not json",
        "[]",
        R"({"ignore": {"Guy": "Guy"}})",
        R"({"ignore": [["Guy"]]})",
        R"({"ignore": [["Guy", "Nobody"]]})",
        R"({"ignore": [["Guy", 32]]})",
        R"({"ignore": [["Guy", -1]]})",
        R"({"ignore": [], "collide": []})",
    };
    LayerMatrix m;
    // One pair is switched off beforehand so that the matrix differs from a fresh one. A failed
    // load that reset it to defaults would then show up in the comparison with the copy.
    m.Set(1, 2, false);
    const LayerMatrix before = m;
    for (const char* text : cases) {
        // A new capture for each text keeps an error logged for an earlier case from satisfying
        // this one.
        testing_support::LogCapture logs;
        EXPECT_FALSE(m.LoadJson(text, "content/data/Broken.json")) << text;
        EXPECT_TRUE(logs.Contains("content/data/Broken.json", platform::log::Level::Error)) << text;
        EXPECT_EQ(m, before) << text;
    }
    testing_support::LogCapture logs;
    EXPECT_FALSE(m.LoadFile("/nonexistent/Physics2DSettings.json"));
    EXPECT_TRUE(logs.Contains("/nonexistent/Physics2DSettings.json", platform::log::Level::Error));
}

TEST_F(PhysicsTest, TheShippedMatrixLoadsAndKeepsTheCrowdsLayersApart) {
    LayerMatrix fromFile;
    ASSERT_TRUE(fromFile.LoadFile(ph::PhysicsWorld::DefaultLayerMatrixPath()));
    // The fixture's world has loaded the same file by itself during start-up, since nothing in the
    // test gives it a matrix.
    EXPECT_EQ(world->Layers(), fromFile);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
    struct Case {
        int a, b;
        bool collide;
    };
    for (Case c : {Case{LayerNumber::Guy, LayerNumber::Guy, true}, Case{LayerNumber::Guy, LayerNumber::BadGuy, true},
                   Case{LayerNumber::Guy, LayerNumber::Map, true}, Case{LayerNumber::Guy, LayerNumber::Grass, true},
                   Case{LayerNumber::Guy, LayerNumber::Gem, true}, Case{LayerNumber::BadGuy, LayerNumber::Gem, false},
                   Case{LayerNumber::GuyFloor1, LayerNumber::ObstacleFloor1, true},
                   Case{LayerNumber::GuyFloor1, LayerNumber::ObstacleFloor2, false},
                   Case{LayerNumber::GuyFloor2, LayerNumber::Guy, false}, Case{LayerNumber::Hidden, LayerNumber::Guy, false},
                   Case{LayerNumber::Hidden, LayerNumber::Hidden, false}})
        EXPECT_EQ(fromFile.Collides(c.a, c.b), c.collide) << c.a << " " << c.b;
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
    LayerMatrix m;
    m.Set(LayerNumber::Guy, LayerNumber::Guy, false);
    world->SetLayerMatrix(m);
    struct Case {
        int layerB;
        bool collide;
    } cases[] = {{LayerNumber::Guy, false}, {LayerNumber::BadGuy, true}, {LayerNumber::Default, true}};
    // Ball A starts at x = 0 with speed 5, and 40 steps of 0.02 s carry it about 4 units if
    // nothing is in the way, past B at x = 3. With radii of 0.5 the two touch once A reaches x =
    // 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layerB);
        Object* a = At("A", {0, 0});
        Object* b = At("B", {3, 0});
        a->SetLayer(LayerNumber::Guy);
        b->SetLayer(c.layerB);
        Ball(a)->SetVelocity({5, 0});
        Ball(b);
        auto* la = Listen(a);
        Step(40);
        EXPECT_EQ(la->Summary().empty(), !c.collide);
        // Passing through, A ends past where B stands; colliding, it stops at or behind it.
        EXPECT_EQ(a->GetTransform().Position().x > 3, !c.collide);
        // Both objects go before the next case, so that it starts from the same two positions with
        // no leftover bodies. The listener goes with A, so its pointer must not be used after
        // this.
        Engine().DestroyImmediate(a);
        Engine().DestroyImmediate(b);
    }
}

// Taking a unit into a layer that ignores what it touches ends the contact in the next step,
// without waiting for the two to separate; taking it back begins the contact again.
TEST_F(PhysicsTest, ChangingLayerRefiltersExistingContacts) {
    world->SetLayerCollision(LayerNumber::Hidden, LayerNumber::Default, false);
    Object* floor = At("Floor", {0, -1});
    // The floor is 1 high and centred at y = -1, so its top is at -0.5, exactly where the unit's
    // lower edge is (-0.25 - 0.25).
    floor->AddComponent<ph::BoxCollider2D>(Vec2{10, 1});
    Object* zone = At("Zone", {0, 0});
    zone->AddComponent<ph::CircleCollider2D>(2.0f)->SetTrigger(true);
    Object* unit = At("Unit", {0, -0.25f});
    Ball(unit, 0.25f);
    // The steady downward push keeps the unit pressed on the floor, and later makes it sink once
    // the floor is ignored.
    unit->AddComponent<ph::ConstantForce2D>(Vec2{0, -5});
    auto* lu = Listen(unit);
    Step(3);
    // The order of calls within a step is not part of the test, so they are sorted by the other
    // object's name before comparing.
    std::sort(lu->heard.begin(), lu->heard.end(), [](auto& x, auto& y) { return x.other < y.other; });
    ASSERT_EQ(lu->Summary(), (Strings{"enter Floor", "trigger-enter Zone"}));
    lu->heard.clear();

    unit->SetLayer(LayerNumber::Hidden);
    // Read before stepping: exits must carry the next step's number. A callback made directly from
    // SetLayer would carry this one and fail the check.
    int64_t changedAt = world->StepCount();
    Step();
    std::sort(lu->heard.begin(), lu->heard.end(), [](auto& x, auto& y) { return x.other < y.other; });
    EXPECT_EQ(lu->Summary(), (Strings{"exit Floor", "trigger-exit Zone"}));
    for (const Heard& h : lu->heard)
        EXPECT_EQ(h.step, changedAt + 1);
    Step(10);
    // Resting on the floor puts the centre near -0.25, so a value below -0.3 shows that the floor
    // no longer holds it.
    EXPECT_LT(unit->GetTransform().Position().y, -0.3f) << "it sinks into the floor it rested on";
    lu->heard.clear();

    // Lifts the unit back out of the floor, leaving its lower edge at -0.49, just above the top at
    // -0.5, so that the contact begins again at the surface.
    unit->GetTransform().SetLocalPosition({0, -0.24f, 0});
    unit->SetLayer(LayerNumber::Default);
    Step();
    std::sort(lu->heard.begin(), lu->heard.end(), [](auto& x, auto& y) { return x.other < y.other; });
    EXPECT_EQ(lu->Summary(), (Strings{"enter Floor", "trigger-enter Zone"}));
}

TEST_F(PhysicsTest, LoadingAMatrixRefiltersTheWorld) {
    Object* a = At("A", {0, 0});
    // With radii of 0.5 and centres 0.9 apart the balls overlap by 0.1, so the first step reports
    // a contact.
    Object* b = At("B", {0.9f, 0});
    a->SetLayer(LayerNumber::Guy);
    b->SetLayer(LayerNumber::Guy);
    Ball(a);
    Ball(b);
    auto* la = Listen(a);
    Step();
    ASSERT_EQ(la->Summary(), Strings{"enter B"});
    testing_support::TempDir dir;
    auto path = dir.Path() / "Physics2DSettings.json";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the world reads it.
    std::ofstream(path) << R"({"ignore": [["Guy", "Guy"]]})";
    ASSERT_TRUE(world->LoadLayerMatrix(path));
    Step();
    // The record was not cleared, so the earlier enter is still first. The exit follows one step
    // after the load, although neither ball was moved by the test.
    EXPECT_EQ(la->Summary(), (Strings{"enter B", "exit B"}));
}
