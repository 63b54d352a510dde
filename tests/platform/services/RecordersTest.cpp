// The platform service recorders: localization, local notifications, haptics and design events.
#include "platform/services/DesignAnalytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Localization.h"
#include "platform/services/Notifications.h"

#include "tests/support/Headless.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace platform::services;
using platform::log::Level;

namespace {

class RecordersTest : public testing_support::HeadlessTest {
protected:
    // Copies the whole stream buffer into a string. A file that cannot be opened gives an empty
    // string, which json::parse then rejects by throwing.
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(RecordersTest, LocalizationFallsBackAndAnswersMissingKeysWithThemselves) {
    auto& loc = Engine().Service<Localization>();
    ASSERT_TRUE(loc.LoadJson("en", R"({"play": "Play", "coins": "Coins"})", "en.json"));
    ASSERT_TRUE(loc.LoadJson("de", R"({"play": "Spielen"})", "de.json"));
    loc.SetLanguage("de");
    EXPECT_EQ(loc.Translate("play"), "Spielen");
    EXPECT_EQ(loc.Translate("coins"), "Coins"); // from the fallback
    EXPECT_EQ(loc.Translate("shop.title"), "shop.title");
    // The second lookup of the same missing key has to stay silent, which the count of one warning
    // below confirms.
    EXPECT_EQ(loc.Translate("shop.title"), "shop.title");
    EXPECT_EQ(logs.Count(Level::Warning), 1);
    EXPECT_TRUE(logs.Contains("no text for 'shop.title' in 'de'", Level::Warning));
    // No table was loaded for "fr", yet the language can be chosen; lookups then depend on the
    // fallback.
    loc.SetLanguage("fr");
    loc.Translate("shop.title");
    EXPECT_EQ(logs.Count(Level::Warning), 2); // once per language
    // Has looks at the fallback too: the current language is "fr", and only the "en" table holds
    // "coins".
    EXPECT_TRUE(loc.Has("coins"));
    EXPECT_FALSE(loc.Has("shop.title"));
}

TEST_F(RecordersTest, LocalizationNamesBadTables) {
    auto& loc = Engine().Service<Localization>();
    EXPECT_FALSE(loc.LoadJson("en", "[1, 2]", "list.json"));
    // One text of the wrong type refuses the whole table, including the valid "ok".
    EXPECT_FALSE(loc.LoadJson("en", R"({"ok": "fine", "count": 3})", "en.json"));
    EXPECT_FALSE(loc.LoadFile("en", DataDir() / "missing.json"));
    EXPECT_TRUE(logs.Contains("Localization 'list.json': not a JSON object", Level::Error));
    EXPECT_TRUE(logs.Contains("Localization 'en.json': the text of 'count' is not a string", Level::Error));
    EXPECT_TRUE(logs.Contains("missing.json", Level::Error));
    EXPECT_FALSE(loc.Has("ok")); // nothing from the bad table was kept
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before LoadFile reads it.
    std::ofstream(DataDir() / "fr.json") << R"({"play": "Jouer"})";
    EXPECT_TRUE(loc.LoadFile("fr", DataDir() / "fr.json"));
    loc.SetLanguage("fr");
    EXPECT_EQ(loc.Translate("play"), "Jouer");
}

TEST_F(RecordersTest, NotificationsAreRecordedToTheirFile) {
    auto& notes = Engine().Service<Notifications>();
    notes.SetFolder(DataDir());
    // The fields are the id, the channel, the title, the body and the delay in seconds.
    ASSERT_TRUE(notes.Schedule({"chest", "rewards", "Your chest is ready", "Open it now", 3600}));
    ASSERT_TRUE(notes.Schedule({"energy", "energy", "Energy full", "", 600}));
    ASSERT_TRUE(notes.Schedule({"chest", "rewards", "Chest ready", "", 7200})); // replaces
    auto file = nlohmann::json::parse(Read(DataDir() / "notifications.json"));
    // Three calls leave two entries because "chest" was used twice. The replacement keeps its
    // place, so it is still at index 0.
    ASSERT_EQ(file["notifications"].size(), 2u);
    EXPECT_EQ(file["notifications"][0]["title"], "Chest ready");
    EXPECT_EQ(file["notifications"][0]["channel"], "rewards");
    // Only the difference is compared, since it depends on the delay alone and not on when the
    // test runs.
    EXPECT_EQ(file["notifications"][0]["fireAt"].get<int64_t>() -
                  file["notifications"][0]["scheduledAt"].get<int64_t>(),
              7200);
    EXPECT_TRUE(logs.Contains("Notification scheduled: 'energy' on 'energy'", Level::Info));

    EXPECT_EQ(notes.CancelChannel("rewards"), 1);
    // The channel's cancellation has already taken "chest", and cancelling an id that is not
    // pending answers false.
    EXPECT_FALSE(notes.Cancel("chest"));
    EXPECT_TRUE(notes.Cancel("energy"));
    // The file is read afresh to show that cancelling rewrites it and does not just change the
    // list in memory.
    file = nlohmann::json::parse(Read(DataDir() / "notifications.json"));
    EXPECT_TRUE(file["notifications"].empty());
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        EXPECT_EQ(entry.path().filename(), "notifications.json"); // no temp file left behind

    // Two refusals follow: an empty id, and then a negative delay. Neither may leave anything
    // pending.
    EXPECT_FALSE(notes.Schedule({"", "rewards", "t", "b", 1}));
    EXPECT_FALSE(notes.Schedule({"late", "rewards", "t", "b", -5}));
    EXPECT_TRUE(logs.Contains("needs an id and a channel", Level::Error));
    EXPECT_TRUE(logs.Contains("Notifications.Schedule 'late': the delay -5", Level::Error));
    EXPECT_TRUE(notes.PendingNotifications().empty());
}

TEST_F(RecordersTest, HapticsCountEachPresetUnlessDisabled) {
    auto& haptics = Engine().Service<Haptics>();
    haptics.Play(HapticPreset::Success);
    haptics.Play(HapticPreset::Success);
    haptics.Play(HapticPreset::HeavyImpact);
    haptics.Vibrate();
    EXPECT_EQ(haptics.Count(HapticPreset::Success), 2);
    EXPECT_EQ(haptics.Count(HapticPreset::Vibrate), 1);
    // Two successes, one heavy impact and the Vibrate call, which counts as a preset of its own,
    // make four.
    EXPECT_EQ(haptics.Total(), 4);
    EXPECT_TRUE(logs.Contains("Haptics: HeavyImpact"));
    haptics.SetEnabled(false);
    haptics.Play(HapticPreset::Failure);
    EXPECT_EQ(haptics.Count(HapticPreset::Failure), 0);
    // A play while disabled is left out of the preset's count but is still tallied as suppressed.
    EXPECT_EQ(haptics.Suppressed(), 1);
    // Walks the values from 0 up to Count, so a preset added without a name fails here. That needs
    // Count to stay the last enumerator.
    for (int i = 0; i < static_cast<int>(HapticPreset::Count); ++i)
        EXPECT_NE(HapticPresetName(static_cast<HapticPreset>(i)), "?");
}

TEST_F(RecordersTest, DesignEventsAppendAsJsonLines) {
    auto& analytics = Engine().Service<DesignAnalytics>();
    analytics.SetFolder(DataDir());
    ASSERT_TRUE(analytics.Event("level:complete:12", 3.5));
    ASSERT_TRUE(analytics.Event("shop:open"));
    std::istringstream lines(Read(DataDir() / "design_events.jsonl"));
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    // The failing third read proves that the file holds exactly two lines, without a blank one at
    // the end.
    EXPECT_FALSE(std::getline(lines, third));
    auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    EXPECT_EQ(a["event"], "level:complete:12");
    EXPECT_DOUBLE_EQ(a["value"].get<double>(), 3.5);
    EXPECT_EQ(a["seq"], 1);
    EXPECT_EQ(b["seq"], 2);
    // An event sent without a value has no "value" member at all, so it can be told from one whose
    // value is 0.
    EXPECT_FALSE(b.contains("value"));
    EXPECT_EQ(analytics.EventCount(), 2);
}

TEST_F(RecordersTest, DesignEventIdsAreChecked) {
    struct Case {
        const char* id;
        bool ok;
    };
    // An id has one to five parts separated by colons, none of them empty, so "a:" fails for its
    // empty second part and "a:b:c:d:e:f" for its sixth. Slashes and bytes outside ASCII are
    // refused as well.
    const Case cases[] = {
        {"a", true},
        {"Boss (3)!:win?", true},
        {"a:b:c:d:e", true},
        {"", false},
        {"a::b", false},
        {"a:", false},
        {"a:b:c:d:e:f", false},
        {"coins/earned", false},
        {"caf\xc3\xa9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!DesignAnalytics::ProblemWithId(c.id), c.ok) << c.id;
    // The length limit is inclusive: a single part of 64 characters passes and one of 65 does not.
    EXPECT_FALSE(DesignAnalytics::ProblemWithId(std::string(64, 'x')));
    EXPECT_TRUE(DesignAnalytics::ProblemWithId(std::string(65, 'x')));

    auto& analytics = Engine().Service<DesignAnalytics>();
    analytics.SetFolder(DataDir());
    EXPECT_FALSE(analytics.Event("a::b"));
    EXPECT_TRUE(
        logs.Contains("DesignAnalytics: event id 'a::b' is refused: it has an empty part", Level::Error));
    // The refusal comes before any writing, so the file is not even created.
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "design_events.jsonl"));
}

} // namespace
