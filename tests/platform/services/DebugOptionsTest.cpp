// The debug options registry: entries by category, what the panel does with them, and the
// ways to open it (F1 through the input service, a three-finger tap).
#include "platform/services/DebugOptions.h"

#include "platform/input/Input.h"
#include "tests/support/Headless.h"

#include <string>

using namespace platform::services;
using platform::log::Level;

namespace {

class DebugOptionsTest : public testing_support::HeadlessTest {
protected:
    // The tests add entries through one call and read them back through the next, so each call has
    // to reach the same registry.
    DebugOptions& Options() { return Engine().Service<DebugOptions>(); }
};

TEST_F(DebugOptionsTest, EntriesAreGroupedByCategoryInOrder) {
    bool god = false;
    Options().AddToggle(
        "Cheats", "God mode", [&] { return god; }, [&](bool v) { god = v; });
    Options().AddReadout("Stats", "FPS", [] { return std::string("60"); });
    DebugEntryId coins = Options().AddButton("Cheats", "Add coins", [] {});
    // A category is listed once, in the order of first use: the second "Cheats" entry comes after
    // "Stats" but adds nothing here.
    EXPECT_EQ(Options().Categories(), (std::vector<std::string_view>{"Cheats", "Stats"}));
    ASSERT_EQ(Options().Entries().size(), 3u);
    // Entries keep the order in which they were added and are not sorted by category, so the third
    // one added is at index 2.
    EXPECT_EQ(Options().Entries()[2].label, "Add coins");

    int presses = 0;
    // Category and label together identify an entry. Adding the pair again keeps the id and swaps
    // the action, so the press below reaches the new lambda.
    EXPECT_EQ(Options().AddButton("Cheats", "Add coins", [&] { ++presses; }), coins); // replaced in place
    EXPECT_EQ(Options().Entries().size(), 3u);
    EXPECT_TRUE(Options().Press(coins));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Options().Find("Cheats", "Add coins")->id, coins);

    // The result is the number of entries removed, here "God mode" and "Add coins".
    EXPECT_EQ(Options().RemoveCategory("Cheats"), 2);
    EXPECT_EQ(Options().Categories(), (std::vector<std::string_view>{"Stats"}));
    EXPECT_FALSE(Options().Press(coins));
    EXPECT_TRUE(logs.Contains("DebugOptions.Press: no such entry", Level::Error));
}

TEST_F(DebugOptionsTest, ActionsReachTheGameAndNumbersStayInRange) {
    bool music = true;
    int level = 3;
    float speed = 1;
    DebugEntryId toggle = Options().AddToggle(
        "Audio", "Music", [&] { return music; }, [&](bool v) { music = v; });
    DebugEntryId ints = Options().AddInt(
        "Level", "Number", [&] { return level; }, [&](int v) { level = v; }, 1, 10);
    DebugEntryId floats = Options().AddFloat(
        "Level", "Speed", [&] { return speed; }, [&](float v) { speed = v; }, 0.5f, 4);
    DebugEntryId readout = Options().AddReadout("Level", "Level", [&] { return std::to_string(level); });

    EXPECT_TRUE(Options().SetToggle(toggle, false));
    EXPECT_FALSE(music);
    // Toggle is refused or acts according to the entry's current value, and its result is the
    // check here.
    EXPECT_FALSE(Options().Toggle(toggle));
    struct Case {
        DebugEntryId id;
        double set;
        double expected;
    };
    // Integers are rounded to the nearest and then held in 1..10: 7.6 gives 8, 99 gives 10 and -5
    // gives 1. Floats are only held in 0.5..4, so 2.25 passes unchanged.
    for (Case c : {Case{ints, 7.6, 8}, Case{ints, 99, 10}, Case{ints, -5, 1}, Case{floats, 2.25, 2.25},
                   Case{floats, 0, 0.5}, Case{floats, 1e9, 4}}) {
        // A value that had to be clamped still counts as set, so the result is true for each case.
        EXPECT_TRUE(Options().SetNumber(c.id, c.set));
        EXPECT_DOUBLE_EQ(Options().Number(c.id), c.expected) << "set " << c.set;
    }
    // The readout calls its lambda when asked. The last integer case set -5, which was clamped to
    // 1, so that is the level it shows.
    EXPECT_EQ(Options().Readout(readout), "1");
    EXPECT_FALSE(Options().SetToggle(ints, true)); // another kind of entry
    EXPECT_FALSE(Options().Press(toggle));
    EXPECT_EQ(level, 1);
}

TEST_F(DebugOptionsTest, BadEntriesAreRefused) {
    EXPECT_EQ(Options().AddButton("", "Reset", [] {}), -1);
    // The minimum 5 lies above the maximum 1, so no value could satisfy the range. A refused entry
    // gets the id -1 and is not stored.
    EXPECT_EQ(Options().AddInt(
                  "Level", "Number", [] { return 0; }, [](int) {}, 5, 1),
              -1);
    EXPECT_TRUE(logs.Contains("DebugOptions.AddButton: empty category or label", Level::Error));
    EXPECT_TRUE(logs.Contains("DebugOptions.AddInt 'Level/Number': the range 5..1 is empty", Level::Error));
    EXPECT_TRUE(Options().Entries().empty());
}

TEST_F(DebugOptionsTest, AButtonMayRemoveItself) {
    DebugEntryId id = -1;
    int presses = 0;
    // The lambda captures id by reference because the id is known only once AddButton has
    // returned; until then it is -1.
    id = Options().AddButton("Once", "Go", [&] {
        ++presses;
        // This runs while Press is still inside the action, so Press must not depend on the entry
        // once the action has been called.
        Options().Remove(id);
    });
    EXPECT_TRUE(Options().Press(id));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(Options().Entries().empty());
}

TEST_F(DebugOptionsTest, F1OpensAndClosesThePanel) {
    auto& input = Engine().Service<platform::input::Input>();
    // The result is dropped: the call makes sure the registry has been asked for before the frame
    // that handles the key.
    Options();
    input.PressKey(platform::input::Key::DebugPanel);
    Step();
    EXPECT_TRUE(Options().IsOpen());
    // A frame without a new press; a key taken as still pressed would close the panel again here.
    Step();
    EXPECT_TRUE(Options().IsOpen()); // one press, one toggle
    input.PressKey(platform::input::Key::DebugPanel);
    Step();
    EXPECT_FALSE(Options().IsOpen());
}

TEST_F(DebugOptionsTest, AThirdFingerTogglesThePanel) {
    Options().FingerDown(10);
    Options().FingerDown(11);
    // Fingers are told apart by id, so 10, 11 and 11 make two fingers, not three.
    Options().FingerDown(11); // the same finger again
    EXPECT_FALSE(Options().IsOpen());
    Options().FingerDown(12);
    EXPECT_TRUE(Options().IsOpen());
    Options().FingerDown(13); // a fourth finger changes nothing
    // Going from four fingers back to three is no new third finger, so the panel stays open.
    Options().FingerUp(13);
    EXPECT_TRUE(Options().IsOpen());
    // Fingers 10 and 11 are left, so finger 14 is a third one again and toggles the panel shut.
    Options().FingerUp(12);
    Options().FingerDown(14);
    EXPECT_FALSE(Options().IsOpen());
}

} // namespace
