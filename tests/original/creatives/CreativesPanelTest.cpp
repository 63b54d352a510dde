// The creatives panel from its template: stepping and labels, each entry reaching the part of
// the game that reads it, what survives a restart, typed colours, and the hooks it leaves.
#include "original/creatives/AdminSettingsView.h"
#include "original/creatives/HideUIScript.h"

#include "app/GameTypes.h"
#include "crowd/camera/CrowdFollow.h"
#include "crowd/powers/PowerWorld.h"
#include "crowd/units/UnitWorld.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/commons/TouchManager.h"
#include "level/build/AreaSpawner.h"
#include "level/build/ThemeManager.h"
#include "level/run/GameRunServices.h"
#include "level/run/RunPlayerDataHost.h"
#include "original/views/SoundSettingsKeys.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/quality/OptimizeFPS.h"
#include "tests/support/Headless.h"

#include <functional>
#include <string>

namespace {

using Original::AdminSettingsView;
using Numeric = AdminSettingsView::Numeric;
using platform::storage::PlayerPrefs;

// Holds the process-wide state these tests lean on: the player-data host, the developer request,
// the creatives flag and the no-ads flag. These are statics, so they outlive a panel and a test;
// SetUp puts the flags at known values and TearDown takes everything back.
class CreativesPanelTest : public testing_support::HeadlessTest {
protected:
    // The base fixture comes up first and goes down last, so the type registration and the host
    // are handled while it is up. The developer request must be made before Open, because the
    // panel looks at it.
    void SetUp() override {
        HeadlessTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        Level::RunPlayerDataHost::Install();
        QvGameGlobals::creativesManagerOn = false;
        QvPlayerData::set_no_ads(false);
        // The panel acts only where debug options are offered: in every build, as --developer asks.
        Game::DeveloperMode::SetRequested(true);
    }
    void TearDown() override {
        Game::DeveloperMode::SetRequested(false);
        QvGameGlobals::creativesManagerOn = false;
        QvPlayerData::set_no_ads(false);
        // Detaches the host that SetUp installed, so a later test does not read upgrades through
        // one left over from here.
        QvPlayerDataHost::Install(nullptr);
        HeadlessTest::TearDown();
    }
    // Creates the panel from its template and runs one frame so that it can start. The panel is
    // then taken from the static view(), not from the created root, so it must have registered
    // itself there by the end of that frame. Any error in the captured log fails the test, which
    // makes each Open a check of the template as well.
    AdminSettingsView& Open() {
        platform::Object* root =
            Engine().Service<platform::resources::Resources>().Instantiate("UI/Original/AdminSettingsView");
        EXPECT_NE(root, nullptr);
        Step();
        EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
        return *AdminSettingsView::view();
    }
    // Destroys the panel at once and runs a frame. Tests that open a second panel rely on this,
    // since view() holds a single instance.
    void Close(AdminSettingsView& panel) {
        Engine().DestroyImmediate(&panel.GetObject());
        Step();
    }
    // An entry is named by a pointer to the panel's handle field, so a case table can be written
    // without a panel and applied to whichever one is open.
    static AdminButtonScript& Entry(AdminSettingsView& panel, AdminSettingsView::Entry entry) {
        return *(panel.*entry).Get();
    }
    static std::string Label(AdminSettingsView& panel, AdminSettingsView::Entry entry) {
        return Entry(panel, entry).label.Get()->GetText();
    }
};

// Each case puts an entry at `from`, takes one step and compares index and label. Level, attack,
// defense, added guys and quality stop at their ends; sizes, armies, boss, power and theme go
// round, so bad guy size 0 stepped back gives 9 and boss 7 stepped on gives 0.
TEST_F(CreativesPanelTest, StepsStopAtTheirEndsOrGoRoundAndSwitchTheEntryOn) {
    AdminSettingsView& panel = Open();
    struct Case {
        Numeric entry;
        int from;
        int direction;
        int index;
        const char* label;
    };
    for (const Case& c : {
             // Labels are built in different ways. Level shows the index plus one (index 42 reads
             // 43), attack, defense and added guys show the index itself, and sizes and armies
             // show the value found at the index (guy size 3 reads 1.25, guy army 9 reads 200).
             Case{Numeric::level, 0, -1, 0, "LEVEL: 1"},
             Case{Numeric::level, 41, +1, 42, "LEVEL: 43"},
             Case{Numeric::attack, QvGameGlobals::upgradeMaxAttack, +1, QvGameGlobals::upgradeMaxAttack,
                  "ATTACK: 59"},
             Case{Numeric::defense, 0, -1, 0, "DEFENSE: 0"},
             Case{Numeric::addedGuys, 15, +1, 15, "AddedGuys: 15"},
             Case{Numeric::guySize, 2, +1, 3, "GUY SCALE: 1.25"},
             Case{Numeric::badGuySize, 0, -1, 9, "BAD GUY SCALE: 3.00"},
             Case{Numeric::guyArmy, 9, +1, 0, "GUY ARMY: 1"},
             Case{Numeric::guyArmy, 0, -1, 9, "GUY ARMY: 200"},
             Case{Numeric::badGuyArmy, 3, +1, 4, "Bad Guy Army: 20"},
             Case{Numeric::boss, 7, +1, 0, "BOSS: Basic"},
             Case{Numeric::power, 1, -1, 0, "Power: none"},
             Case{Numeric::power, 7, +1, 0, "Power: none"},
             Case{Numeric::quality, 2, +1, 2, "QUALITY: Low"},
             Case{Numeric::quality, 0, -1, 0, "QUALITY: High"},
             Case{Numeric::theme, 7, +1, 0, "THEME: Basic"},
         }) {
        AdminButtonScript& e = Entry(panel, AdminSettingsView::EntryOf(c.entry));
        // Some entries appear in several cases, so the switch is cleared each time: a true
        // changed() must come from this case. It is expected even where the index cannot move, as
        // with attack at its maximum.
        e.SetChanged(false);
        panel.SetIndex(c.entry, c.from);
        c.direction > 0 ? panel.Next(c.entry) : panel.Previous(c.entry);
        EXPECT_TRUE(e.changed()) << c.label;
        EXPECT_EQ(panel.Index(c.entry), c.index) << c.label;
        EXPECT_EQ(e.label.Get()->GetText(), c.label);
    }
    // These read what the last case of each entry left behind: guy army went back from 0 to index
    // 9, which is 200, and guy size went from 2 to index 3, which is 1.25.
    EXPECT_EQ(Entry(panel, &AdminSettingsView::guyArmyButton).value, 200) << "the value follows the index";
    EXPECT_EQ(Entry(panel, &AdminSettingsView::guySizeButton).value, 1.25f);
}

// Nothing is tapped before the captions are read, so they come from the panel's start alone. Some
// entries have a caption of their own for the off state, while guy size and level show the game's
// current value in their usual format.
TEST_F(CreativesPanelTest, EntriesOffShowTheGamesOwnValuesAndDefaultCaptions) {
    AdminSettingsView& panel = Open();
    struct Case {
        AdminSettingsView::Entry entry;
        const char* label;
    };
    for (const Case& c :
         {Case{&AdminSettingsView::guyArmyButton, "DEFAULT GUY ARMY"},
          Case{&AdminSettingsView::badGuyArmyButton, "DEFAULT BAD GUY ARMY"},
          Case{&AdminSettingsView::bossButton, "DEFAULT BATTLE"},
          Case{&AdminSettingsView::powerButton, "No Power"},
          Case{&AdminSettingsView::guySizeButton, "GUY SCALE: 1.00"},
          Case{&AdminSettingsView::levelButton, "LEVEL: 1"},
          Case{&AdminSettingsView::cameraAngleButton, "DEFAULT CAMERA"},
          Case{&AdminSettingsView::UIButton, "UI VISIBLE"},
          Case{&AdminSettingsView::fingerButton, "NO FINGER"}, Case{&AdminSettingsView::fpsButton, "FPS OFF"},
          Case{&AdminSettingsView::selfPlayingButton, "Selfplaying OFF"}})
        EXPECT_EQ(Label(panel, c.entry), c.label);
    // A tap turns the entry on and the reset button turns it off; the caption has to follow both
    // without a frame in between.
    Entry(panel, &AdminSettingsView::fpsButton).ButtonTapped();
    EXPECT_EQ(Label(panel, &AdminSettingsView::fpsButton), "FPS ON");
    Entry(panel, &AdminSettingsView::fpsButton).ResetButtonTapped();
    EXPECT_EQ(Label(panel, &AdminSettingsView::fpsButton), "FPS OFF");
}

// Sends each entry through one cycle: set the index, tap on, read the value where the game reads
// it, tap off, read again. No frame is stepped inside the loop, so an override has to be visible
// to its reader as soon as the tap returns.
TEST_F(CreativesPanelTest, EachEntryReachesItsReaderOnlyWhileSwitchedOn) {
    AdminSettingsView& panel = Open();
    // The UI entry has no value to read, so its effect is watched on a small HUD object. The
    // canvas group is wired by hand because this object does not come from a template; its alpha
    // goes to 0 while the entry is on and back to 1 after.
    platform::Object* hud = Create("Hud");
    auto* group = hud->AddComponent<platform::ui::CanvasGroup>();
    auto* hide = hud->AddComponent<Original::HideUIScript>();
    hide->canvasGroup = group;
    Level::GameRunServices* services = Create("Services")->AddComponent<Level::GameRunServices>();
    // Turns an override that may be empty into text, so one table can hold readers of different
    // types. std::to_string prints floating-point numbers with six decimals, which is why the bad
    // guy army is expected as "3.000000" and the whole-number guy army as "100".
    const auto text = [](auto value) -> std::string {
        if (!value) return "none";
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, platform::Color>)
            return std::to_string(value->r);
        else
            return std::to_string(*value);
    };
    struct Case {
        AdminSettingsView::Entry entry;
        int index;
        // Called after each tap, so it has to fetch the live value each time; a value captured
        // when the table is built would miss the change.
        std::function<std::string()> reader;
        std::string on, off;
    };
    // The expected text is what the reader gets, which is not always the index: guy size 5 gives
    // 2.0, bad guy size 0 gives 0.5, guy army 7 gives 100 and bad guy army 1 gives 3. Plain
    // switches stay at index 0 and answer 1 or 0 from the tap alone.
    const Case cases[] = {
        {&AdminSettingsView::levelButton, 6,
         [&] {
             // The level override carries a changed flag beside its index, so an override to index
             // 0 stays distinct from no override.
             auto o = services->LevelOverride();
             return o.changed ? std::to_string(o.index) : "none";
         },
         "6", "none"},
        {&AdminSettingsView::attackButton, 9, [] { return std::to_string(QvPlayerData::attack()); }, "9",
         "0"},
        {&AdminSettingsView::defenseButton, 4, [] { return std::to_string(QvPlayerData::defense()); }, "4",
         "0"},
        {&AdminSettingsView::addedGuysButton, 3, [] { return std::to_string(QvPlayerData::addedGuys()); },
         "3", "0"},
        {&AdminSettingsView::guySizeButton, 5,
         [&] { return text(Crowd::UnitWorld::Current().sizeOverride(true)); }, "2.000000", "none"},
        {&AdminSettingsView::badGuySizeButton, 0,
         [&] { return text(Crowd::UnitWorld::Current().sizeOverride(false)); }, "0.500000", "none"},
        {&AdminSettingsView::guyArmyButton, 7, [&] { return text(AreaSpawner::armyOverride()); }, "100",
         "none"},
        {&AdminSettingsView::badGuyArmyButton, 1,
         [&] { return text(Crowd::ZoneWorld::Current().armyOverride()); }, "3.000000", "none"},
        {&AdminSettingsView::bossButton, 3, [&] { return text(Crowd::ZoneWorld::Current().bossOverride()); },
         "3", "none"},
        {&AdminSettingsView::powerButton, 2,
         [&] { return text(Powers::PowerWorld::Current().powerOverride()); }, "2", "none"},
        {&AdminSettingsView::themeButton, 5, [&] { return text(ThemeManager::themeOverride); }, "5", "none"},
        {&AdminSettingsView::cameraAngleButton, 0,
         [] { return std::to_string(Crowd::CrowdFollow::runnerViewEntry()); }, "1", "0"},
        {&AdminSettingsView::fingerButton, 0,
         [] { return std::to_string(LudrekVantorel::Commons::Controls::TouchManager::fingerEntryOn()); }, "1",
         "0"},
        {&AdminSettingsView::fpsButton, 0, [] { return std::to_string(OptimizeFPS::fpsEntryChanged()); }, "1",
         "0"},
        {&AdminSettingsView::UIButton, 0, [&] { return std::to_string(group->Alpha()); }, "0.000000",
         "1.000000"},
        {&AdminSettingsView::selfPlayingButton, 0,
         [] { return std::to_string(QvPlayerDataHost::Get().SelfPlaying()); }, "1", "0"},
    };
    for (const Case& c : cases) {
        AdminButtonScript& e = Entry(panel, c.entry);
        e.SetIndex(c.index);
        e.ButtonTapped(); // on
        EXPECT_EQ(c.reader(), c.on) << e.settingName;
        e.ButtonTapped(); // off
        EXPECT_EQ(c.reader(), c.off) << e.settingName;
    }

    // Colours: the entry's own colour while on, the game's otherwise.
    AdminButtonScript& grass = Entry(panel, &AdminSettingsView::grassTopColorButton);
    // Typing a colour also switches the entry on, so no tap is needed. The text is red, green and
    // blue in hex: FF in the red pair becomes 1.0.
    panel.InputFieldChanged(grass, "FF0000");
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(ThemeManager::colorOverrides.grassTop.has_value());
    EXPECT_EQ(ThemeManager::colorOverrides.grassTop->r, 1.0f);
    grass.ResetButtonTapped();
    EXPECT_FALSE(ThemeManager::colorOverrides.grassTop.has_value());
    // The guy colour must reach only the side asked for with true; the side asked for with false
    // keeps its own colour.
    AdminButtonScript& own = Entry(panel, &AdminSettingsView::guyColorButton);
    panel.InputFieldChanged(own, "00FF00");
    ASSERT_TRUE(Crowd::UnitWorld::Current().colorOverride(true).has_value());
    EXPECT_EQ(Crowd::UnitWorld::Current().colorOverride(true)->g, 1.0f);
    EXPECT_FALSE(Crowd::UnitWorld::Current().colorOverride(false).has_value());
}

// Switching self-play on also sets the no-ads flag in the player data, and switching it off does
// not undo that. The fixture clears the flag around each test, so the lasting effect stays inside
// this one.
TEST_F(CreativesPanelTest, SelfPlayRemovesAdsForGoodAndIsReadByItsAccessor) {
    AdminSettingsView& panel = Open();
    EXPECT_FALSE(AdminSettingsView::SelfPlayingOn());
    Entry(panel, &AdminSettingsView::selfPlayingButton).ButtonTapped();
    EXPECT_TRUE(AdminSettingsView::SelfPlayingOn());
    EXPECT_TRUE(QvPlayerData::no_ads());
    Entry(panel, &AdminSettingsView::selfPlayingButton).ButtonTapped();
    EXPECT_FALSE(AdminSettingsView::SelfPlayingOn());
    EXPECT_TRUE(QvPlayerData::no_ads()) << "kept after the entry is off";
}

// A restart is played by closing one panel and opening another, with PlayerPrefs carrying the
// state between them. Either the creatives flag or the tester flag is enough to keep the
// overrides; with neither, the new panel starts with them off.
TEST_F(CreativesPanelTest, OverridesSurviveARestartOnlyForTesters) {
    struct Case {
        const char* who;
        bool managerOn;
        int testerFlag;
        bool kept;
    };
    for (const Case& c :
         {Case{"creatives mode already on", true, 0, true},
          // The settings view may start after the panel: the flag alone decides.
          Case{"tester flag, settings not started yet", false, 1, true}, Case{"a player", false, 0, false}}) {
        // Both permissions are withdrawn before the first panel opens, so a case does not inherit
        // those of the case before it.
        QvGameGlobals::creativesManagerOn = false;
        PlayerPrefs::SetInt(Original::SoundSettingsKeys::testerAccess, 0);
        AdminSettingsView& before = Open();
        before.SetIndex(Numeric::attack, 7);
        Entry(before, &AdminSettingsView::attackButton).SetChanged(true);
        Entry(before, &AdminSettingsView::selfPlayingButton).SetChanged(true);
        Close(before);

        // The permissions change between the two panels, so only the reopening can be what decides
        // whether the stored overrides are kept.
        QvGameGlobals::creativesManagerOn = c.managerOn;
        PlayerPrefs::SetInt(Original::SoundSettingsKeys::testerAccess, c.testerFlag);
        AdminSettingsView& after = Open();
        const AdminButtonScript& attack = Entry(after, &AdminSettingsView::attackButton);
        EXPECT_EQ(attack.changed(), c.kept) << c.who;
        EXPECT_EQ(Entry(after, &AdminSettingsView::selfPlayingButton).changed(), c.kept) << c.who;
        // Checks the effect and not just the switch: a kept override brings index 7 back to the
        // attack the game reads, a dropped one leaves 0.
        EXPECT_EQ(QvPlayerData::attack(), c.kept ? 7 : 0) << c.who;
        // The default of -1 tells a missing key from a cleared one. For a player the stored switch
        // must be 0, so the override is gone from storage too and cannot return at a later start.
        EXPECT_EQ(PlayerPrefs::GetInt("attackButtonChanged", -1), c.kept ? 1 : 0) << c.who;
        Close(after);
    }
}

// Three inputs go into the same entry in turn, each leaving it ready for the next: the colour it
// already shows, text that does not parse, then a new colour. Only the last may switch it on.
TEST_F(CreativesPanelTest, ATypedColourSwitchesTheEntryOnOnlyWhenItDiffers) {
    AdminSettingsView& panel = Open();
    AdminButtonScript& wall = Entry(panel, &AdminSettingsView::wallColorButton);
    ASSERT_FALSE(wall.changed());
    // Read before anything is typed, while the entry is off, so this is the colour in use and not
    // an override.
    const std::string current = wall.colorString();
    panel.InputFieldChanged(wall, current);
    EXPECT_FALSE(wall.changed()) << "the theme's own colour typed again";
    panel.InputFieldChanged(wall, "zz");
    EXPECT_FALSE(wall.changed()) << "text that is no colour changes nothing";
    panel.InputFieldChanged(wall, "123456");
    EXPECT_TRUE(wall.changed());
    // The text is stored under the entry's setting name followed by "Color".
    EXPECT_EQ(PlayerPrefs::GetString("wallColorButtonColor", ""), "123456");
}

// The hooks are statics of the classes that read them, so they would outlive the panel. Closing
// must empty them, or the game would go on calling into a destroyed panel.
TEST_F(CreativesPanelTest, AClosedPanelLeavesNoOverrideBehind) {
    AdminSettingsView& panel = Open();
    for (AdminSettingsView::Entry e : {&AdminSettingsView::themeButton, &AdminSettingsView::guyArmyButton,
                                       &AdminSettingsView::powerButton, &AdminSettingsView::levelButton})
        Entry(panel, e).ButtonTapped();
    // Shows that the tap did set an override, so finding none after the close means something.
    ASSERT_TRUE(ThemeManager::themeOverride.has_value());
    Close(panel);
    EXPECT_FALSE(ThemeManager::themeOverride.has_value());
    // Tested without calling it: the hook itself must be empty, which is stricter than a hook that
    // answers with no value.
    EXPECT_FALSE(AreaSpawner::armyOverride);
    EXPECT_FALSE(Powers::PowerWorld::Current().powerOverride);
    EXPECT_FALSE(Level::GameRunServices::levelEntry);
    EXPECT_FALSE(Level::RunPlayerDataHost::entries.selfPlaying);
    EXPECT_EQ(AdminSettingsView::view(), nullptr);
}

} // namespace
