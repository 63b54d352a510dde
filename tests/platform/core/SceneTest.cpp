// Scenes: loading over frames, held activation, additive and single loads, the persistent scene.
#include "tests/platform/core/Recorder.h"
#include "tests/support/Headless.h"

using core_test::Journal;
using core_test::Recorder;
using platform::LoadSceneMode;
using platform::Scene;

class SceneTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (const char* name : {"Boot", "Game", "Castle"}) {
            // The builder runs only when the scene activates, long after this loop, so it copies
            // name; the pointer stays good because it refers to a string literal.
            Engine().Scenes().RegisterScene(name, [this, name](Scene&) {
                platform::Object* root = Engine().CreateObject(std::string(name) + "Root");
                // Leaves only lifecycle entries, so the expected journals don't depend on how many
                // frames are stepped.
                root->AddComponent<Recorder>(journal, name)->logFrames = false;
                Engine().CreateObject("Child", root);
            });
        }
    }
    // The recorders refer to it until the engine goes in TearDown, so it has to live longer than
    // they do.
    Journal journal;
};

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercent) {
    auto load = Engine().Scenes().LoadSceneAsync("Game", LoadSceneMode::Additive);
    // Must come before the first step: a load that isn't held activates within the two steps the
    // other tests take.
    load->SetAllowSceneActivation(false);
    EXPECT_EQ(load->Progress(), 0.0f);
    // More steps than a free load needs, so the progress below shows a load that is held, not one
    // that is slow.
    Step(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(Engine().Scenes().GetSceneByName("Game"), nullptr);
    EXPECT_TRUE(journal.empty());
    bool completed = false;
    // Set before activation is allowed, so that it is in place when the load completes.
    load->completed = [&](platform::SceneLoad&) { completed = true; };
    load->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(completed);
    Scene* game = Engine().Scenes().GetSceneByName("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->Find("GameRoot/Child"), nullptr);
    // Start would be logged as well, but it has not run by the end of the step that activates the
    // scene.
    EXPECT_EQ(journal, (Journal{"Game.Awake", "Game.OnEnable"}));
}

TEST_F(SceneTest, SingleLoadReplacesAllButThePersistentScene) {
    platform::Object* keeper = Create("Keeper");
    Engine().Scenes().DontDestroyOnLoad(*keeper);
    platform::Object* temp = Create("Temp");
    // A raw pointer could not be tested once the object is gone; the handle turns false instead.
    platform::Handle<platform::Object> hTemp = temp;
    Engine().Scenes().LoadSceneAsync("Boot", LoadSceneMode::Single);
    Step(2);
    Engine().Scenes().LoadSceneAsync("Castle", LoadSceneMode::Additive);
    Step(2);
    EXPECT_FALSE(hTemp);
    EXPECT_NE(Engine().Scenes().PersistentScene().Find("Keeper"), nullptr);
    // The additive load of Castle leaves Boot the active scene.
    EXPECT_EQ(Engine().Scenes().ActiveScene().Name(), "Boot");
    ASSERT_NE(Engine().Scenes().GetSceneByName("Castle"), nullptr);
    // Drops the entries from loading, so what is found below comes from the single load of Game.
    journal.clear();
    Engine().Scenes().LoadSceneAsync("Game", LoadSceneMode::Single);
    Step(2);
    EXPECT_EQ(Engine().Scenes().GetSceneByName("Boot"), nullptr);
    EXPECT_EQ(Engine().Scenes().GetSceneByName("Castle"), nullptr);
    EXPECT_EQ(Engine().Scenes().ActiveScene().Name(), "Game");
    EXPECT_NE(Engine().Scenes().PersistentScene().Find("Keeper"), nullptr);
    // The unloaded scenes' components were disabled and destroyed.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Boot.OnDestroy"), journal.end());
    // Only presence is checked here, not the order in which the two scenes go.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Castle.OnDestroy"), journal.end());
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjects) {
    Engine().Scenes().LoadSceneAsync("Game", LoadSceneMode::Additive);
    Step(2);
    journal.clear();
    std::vector<std::string> unloaded;
    Engine().Scenes().sceneUnloaded.push_back([&](const std::string& n) { unloaded.push_back(n); });
    auto op = Engine().Scenes().UnloadSceneAsync("Game");
    Step(2);
    EXPECT_TRUE(op->IsDone());
    // One pair of entries for two objects, because only the root carries a Recorder.
    EXPECT_EQ(journal, (Journal{"Game.OnDisable", "Game.OnDestroy"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Game"}));
}

TEST_F(SceneTest, UnknownSceneFailsWithAnError) {
    auto load = Engine().Scenes().LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    Step(2);
    // A failed load also counts as done, so code that polls IsDone does not wait forever; Failed
    // tells the two outcomes apart.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(logs.Contains("Nowhere", platform::log::Level::Error));
}

TEST_F(SceneTest, NewObjectsGoToTheActiveScene) {
    Engine().Scenes().LoadSceneAsync("Castle", LoadSceneMode::Additive);
    Step(2);
    Scene* castle = Engine().Scenes().GetSceneByName("Castle");
    ASSERT_NE(castle, nullptr);
    // Needed because an additive load does not make its scene the active one.
    ASSERT_TRUE(Engine().Scenes().SetActiveScene(*castle));
    platform::Object* o = Create("New");
    EXPECT_EQ(&o->GetScene(), castle);
    // The persistent scene is refused as the active scene.
    EXPECT_FALSE(Engine().Scenes().SetActiveScene(Engine().Scenes().PersistentScene()));
}

// At shutdown every scene is disabled before any is destroyed: a listener that one scene drops
// on disable still finds what another scene's objects own and free when they are destroyed,
// whichever scene goes first.
TEST_F(SceneTest, ShutdownDisablesEverySceneBeforeDestroyingAny) {
    Engine().Scenes().LoadSceneAsync("Game", LoadSceneMode::Additive);
    Step(2);
    Engine().Scenes().LoadSceneAsync("Castle", LoadSceneMode::Additive);
    Step(2);
    journal.clear();
    TearDown(); // the engine goes here; the fixture's own tear-down finds nothing left
    // Tearing down scene by scene would give Castle.OnDisable, Castle.OnDestroy and then the Game
    // pair. In both passes Castle, loaded later, goes first.
    EXPECT_EQ(journal, (Journal{"Castle.OnDisable", "Game.OnDisable", "Castle.OnDestroy", "Game.OnDestroy"}));
}
