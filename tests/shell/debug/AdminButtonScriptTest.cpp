// Creatives-panel entries: their preference keys and defaults, the override flag's icon and
// inset, colour text that does and does not parse, the hand-off to the panel, and their
// debug options.
#include "shell/debug/AdminButtonScript.h"
#include "platform/services/DebugOptions.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/Headless.h"

using platform::Color;
using platform::log::Level;
using platform::services::DebugOptions;
using platform::storage::PlayerPrefs;

namespace {

// Tests panel entries that keep a flag, an index and a colour text in PlayerPrefs, under the
// setting's name followed by Changed, Index or Color. Init loads that state and brings icon, label
// inset and swatch into line with it; each setter writes its key and refreshes the same parts.
// Entries with the same setting name share their keys, which is how a test imitates a second run.
// Taps are passed to a panel, here one that records them, and the debug options reach the same
// setters from outside.
struct RecordingPanel final : IAdminPanel {
    void ButtonTapped(AdminButtonScript& entry) override { calls.push_back("tap " + entry.settingName); }
    void ResetButtonTapped(AdminButtonScript& entry) override {
        calls.push_back("reset " + entry.settingName);
    }
    std::vector<std::string> calls;
};

// The preferences and their folder are process-wide, so the fixture points them at this test's
// data folder and clears both afterwards.
class AdminButtonScriptTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::storage::DataFolder::SetPath(DataDir());
        // Reset drops the values held in memory, so it follows the path change: the next read then
        // comes from this test's folder.
        PlayerPrefs::Reset();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        PlayerPrefs::Reset();
        platform::storage::DataFolder::SetPath({});
    }
    // An entry as the panel's template lays it out: icon, label rect, colour text and, when
    // asked, a swatch tinted with the editor's colour.
    AdminButtonScript& MakeEntry(const std::string& name, bool withSwatch) {
        platform::Object* root = Create(name.c_str());
        auto* entry = root->AddComponent<AdminButtonScript>();
        entry->settingName = name;
        // Both are distances from the right edge, applied negated to the label's OffsetMax: 40
        // while the flag is off, and 120 while it is on and the icon needs the room.
        entry->maxX = 40;
        entry->minX = 120;
        // Valid indices run from 0 to 3.
        entry->indexCount = 4;
        entry->overrideIcon = Create("Icon", root);
        platform::Object* labelObject = Create("Label", root);
        entry->textRect = labelObject->AddComponent<platform::ui::RectTransform>();
        entry->label = labelObject->AddComponent<platform::ui::Text>();
        entry->field = Create("Field", root)->AddComponent<platform::ui::Text>();
        if (withSwatch) {
            entry->fieldImage = Create("Swatch", root)->AddComponent<platform::ui::Image>();
            entry->fieldImage->SetColor(kEditorTint);
        }
        return *entry;
    }

    // Matches no colour that the tests parse, so finding it again means the swatch was left
    // untouched.
    static constexpr Color kEditorTint{0.2f, 0.4f, 0.6f, 1};
};

} // namespace

TEST_F(AdminButtonScriptTest, FreshInstallLoadsEveryEntryOffWithDefaults) {
    AdminButtonScript& level = MakeEntry("Level", false);
    AdminButtonScript& tint = MakeEntry("GuyColor", true);
    level.Init();
    tint.Init();
    for (AdminButtonScript* entry : {&level, &tint}) {
        SCOPED_TRACE(entry->settingName);
        EXPECT_FALSE(entry->changed());
        EXPECT_EQ(entry->index(), 0);
        EXPECT_EQ(entry->colorString(), "");
        EXPECT_FALSE(entry->overrideIcon->ActiveSelf());
        EXPECT_EQ(entry->textRect->OffsetMax().x, -40);
        // The flag is stored back on load; the index is not.
        EXPECT_EQ(PlayerPrefs::GetInt(entry->settingName + "Changed", -1), 0);
        EXPECT_FALSE(PlayerPrefs::HasKey(entry->settingName + "Index"));
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelColor")); // no swatch, no colour
    // A missing key would give back "absent", so this shows that Init stores the colour text of an
    // entry that has a swatch.
    EXPECT_EQ(PlayerPrefs::GetString("GuyColorColor", "absent"), "");
    EXPECT_EQ(tint.fieldImage->GetColor(), kEditorTint); // an empty text leaves the editor's tint
}

TEST_F(AdminButtonScriptTest, StoredStateIsLoadedAndEverySetterWritesItsKey) {
    // Stored before the entry exists, as if left by an earlier run; Init has to pick it up.
    PlayerPrefs::SetInt("ThemeChanged", 1);
    PlayerPrefs::SetInt("ThemeIndex", 3);
    PlayerPrefs::SetString("ThemeColor", "FF8000");
    AdminButtonScript& theme = MakeEntry("Theme", true);
    theme.Init();
    EXPECT_TRUE(theme.changed());
    EXPECT_TRUE(theme.overrideIcon->ActiveSelf());
    EXPECT_EQ(theme.textRect->OffsetMax().x, -120);
    EXPECT_EQ(theme.index(), 3);
    EXPECT_EQ(theme.field->GetText(), "FF8000");
    // Hex 80 is 128, so green is 128/255, about 0.502, and not exactly one half.
    EXPECT_EQ(theme.fieldImage->GetColor(), (Color{1, 128 / 255.0f, 0, 1}));

    theme.SetChanged(false);
    theme.SetIndex(2);
    theme.SetColor(Color{0, 1, 0, 1});
    EXPECT_EQ(PlayerPrefs::GetInt("ThemeChanged", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ThemeIndex", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetString("ThemeColor"), "00FF00");
    EXPECT_FALSE(theme.overrideIcon->ActiveSelf());
    EXPECT_EQ(theme.textRect->OffsetMax().x, -40);

    // A second run reads what the first stored.
    PlayerPrefs::Reset();
    // A second object with the same setting name reads the same keys. Its values can only come
    // from storage, as it shares no members with the first entry.
    AdminButtonScript& again = MakeEntry("Theme", true);
    again.Init();
    EXPECT_FALSE(again.changed());
    EXPECT_EQ(again.index(), 2);
    EXPECT_EQ(again.color, (Color{0, 1, 0, 1}));
}

TEST_F(AdminButtonScriptTest, ColourTextParsesAsHtmlHexOrChangesNothing) {
    struct Case {
        const char* text;
        bool parses;
        Color color;
    };
    // Three digits are doubled, so F00 means FF0000; six give an opaque colour; eight add alpha,
    // where 80 is 128/255. Five digits, or a character that is not hex, do not parse.
    const Case cases[] = {
        {"00ff00", true, {0, 1, 0, 1}},
        {"F00", true, {1, 0, 0, 1}},
        {"0000FF80", true, {0, 0, 1, 128 / 255.0f}},
        {"", false, {}},
        {"GG0000", false, {}},
        {"#FF0000", false, {}}, // the "#" is added by the entry
        {"12345", false, {}},
        {"red", false, {}},
    };
    AdminButtonScript& entry = MakeEntry("Tint", true);
    entry.Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Member and swatch are both put back before each case, otherwise a failed parse would
        // show the previous case's colour and not the tint.
        entry.color = kEditorTint;
        entry.fieldImage->SetColor(kEditorTint);
        entry.SetColorString(c.text);
        // The text is stored and displayed as typed even when it does not parse.
        EXPECT_EQ(PlayerPrefs::GetString("TintColor"), c.text);
        EXPECT_EQ(entry.field->GetText(), c.text);
        Color expected = c.parses ? c.color : kEditorTint;
        // For text that does not parse, GetColor returns all zeros, whereas the color member and
        // the swatch keep their last good value. Callers of GetColor therefore see a different
        // answer from what the entry shows.
        EXPECT_EQ(entry.GetColor(), c.parses ? c.color : (Color{0, 0, 0, 0}));
        EXPECT_EQ(entry.color, expected);
        EXPECT_EQ(entry.fieldImage->GetColor(), expected);
    }
}

TEST_F(AdminButtonScriptTest, SetColorDropsAlphaAndBadTextDoesNotTurnBlack) {
    AdminButtonScript& entry = MakeEntry("Tint", true);
    entry.Init();
    // Channels are rounded to bytes: 0.5 × 255 = 127.5 becomes 128, hex 80, and 0.25 × 255 = 63.75
    // becomes 64, hex 40. The alpha of 0.3 has no place in the six digits and is lost.
    entry.SetColor(Color{1, 0.5f, 0.25f, 0.3f});
    EXPECT_EQ(entry.colorString(), "FF8040");
    // The text is applied last, so the entry shows what a reload will give.
    EXPECT_EQ(entry.fieldImage->GetColor(), (Color{1, 128 / 255.0f, 64 / 255.0f, 1}));
    PlayerPrefs::Reset();
    AdminButtonScript& reloaded = MakeEntry("Tint", true);
    reloaded.Init();
    EXPECT_EQ(reloaded.color, (Color{1, 128 / 255.0f, 64 / 255.0f, 1})); // opaque after a reload

    reloaded.SetColor(std::string_view("8000FF"));
    EXPECT_EQ(reloaded.color, (Color{128 / 255.0f, 0, 1, 1}));
    reloaded.SetColor(std::string_view("purple"));
    EXPECT_EQ(reloaded.color, (Color{128 / 255.0f, 0, 1, 1}));
    EXPECT_EQ(reloaded.colorString(), "purple"); // kept as typed, not rewritten as "000000"
    EXPECT_TRUE(logs.Contains("AdminButtonScript 'Tint': colour text 'purple' is not RRGGBB", Level::Error));
}

TEST_F(AdminButtonScriptTest, TapsGoToThePanel) {
    AdminButtonScript& entry = MakeEntry("ArmySize", false);
    // Without a panel a tap is logged as an error and goes no further; Init is not needed for
    // taps.
    entry.ButtonTapped();
    EXPECT_TRUE(logs.Contains("AdminButtonScript 'ArmySize' tapped without a panel", Level::Error));
    RecordingPanel panel;
    entry.SetPanel(&panel);
    entry.ButtonTapped();
    entry.ResetButtonTapped();
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"tap ArmySize", "reset ArmySize"}));
}

TEST_F(AdminButtonScriptTest, EntriesAppearInTheDebugOptionsAndLeaveWithTheirObject) {
    AdminButtonScript& scale = MakeEntry("UnitScale", false);
    AdminButtonScript& tint = MakeEntry("Tint", true);
    scale.Init();
    tint.Init();
    scale.Init(); // listed once however often the panel loads it
    auto& options = DebugOptions::Instance();
    const auto* toggle = options.Find("Creatives", "UnitScale");
    const auto* index = options.Find("Creatives", "UnitScale index");
    ASSERT_TRUE(toggle && index);
    EXPECT_EQ(options.Find("Creatives", "UnitScale colour"), nullptr);
    ASSERT_NE(options.Find("Creatives", "Tint colour"), nullptr);
    // Two options for UnitScale, toggle and index, and three for Tint, which also has a colour. A
    // second listing by the repeated Init would make seven.
    EXPECT_EQ(options.Entries().size(), 5u);

    // The option acts through the entry, so both the flag in memory and its stored key change.
    EXPECT_TRUE(options.SetToggle(toggle->id, true));
    EXPECT_TRUE(scale.changed());
    EXPECT_EQ(PlayerPrefs::GetInt("UnitScaleChanged"), 1);
    EXPECT_TRUE(options.SetNumber(index->id, 9)); // clamped to the panel's four values
    EXPECT_EQ(scale.index(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("UnitScaleIndex"), 3);

    const auto* colour = options.Find("Creatives", "Tint colour");
    EXPECT_EQ(options.Readout(colour->id), "(none)");
    tint.SetColor(Color{1, 1, 1, 1});
    // The readout follows the entry's current text under the same id. The "#" is added for display
    // and is not part of the stored text.
    EXPECT_EQ(options.Readout(colour->id), "#FFFFFF");

    Engine().Destroy(&scale.GetObject());
    // Gives the destruction a frame to take effect before the options are checked.
    Step();
    EXPECT_EQ(options.Find("Creatives", "UnitScale"), nullptr);
    EXPECT_EQ(options.Entries().size(), 3u); // the tint's three stay
}
