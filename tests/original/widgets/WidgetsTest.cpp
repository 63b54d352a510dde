// The original game's widgets over the real run loop: the ten-level progress bar, the two
// bonus-soldier offers and their timers, the idle time-out window's way back into play, and the
// player-name editor.
#include "original/widgets/EditNameScript.h"
#include "original/widgets/GoodGuyBoost.h"
#include "original/widgets/LevelProgressScript.h"
#include "original/widgets/TimeOutWindow.h"

#include "level/hud/ClassicScreen.h"
#include "level/hud/GameScreen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/config/RemoteRecords.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "tests/level/hud/HudFixture.h"

#include <set>
#include <string>
#include <vector>

using namespace Original::Widgets;
using Level::RunView;

namespace {

// Runs the widgets on the HUD fixture's engine, where they work with the shared player data, the
// currency model and the remote settings. Tests build a small object tree by hand, wire the
// widget's fields, then step time and invoke clicks. Several widgets do their setup when they are
// enabled, so their button is switched off while it is wired and on again to start or refresh
// them. The settings objects are shared, and what a test changes there would reach the next one
// without the teardown.
class WidgetsTest : public hud_test::HudTest {
protected:
    // The settings go back to their defaults before the base class tears down, since the tests
    // write to the shared objects and not to copies.
    void TearDown() override {
        *Brindle::GetItemOrDefault<AdditionalUnitsRVSettings>() = {};
        *Brindle::GetItemOrDefault<UnitsWithGemsSettings>() = {};
        Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame = true;
        HudTest::TearDown();
    }
    platform::Object* MakeButton(const char* name, platform::Object* parent = nullptr) {
        platform::Object* o = Create(name, parent);
        o->AddComponent<platform::ui::Button>();
        return o;
    }
    // Invokes the click handlers directly, without a pointer or a hit test, so the target need not
    // be laid out on screen.
    static void Click(platform::Object* o) { o->GetComponent<platform::ui::Button>()->OnClick().Invoke(); }
    static bool Interactable(platform::Object* o) {
        return o->GetComponent<platform::ui::Button>()->Interactable();
    }
    platform::input::Input& In() { return Engine().Service<platform::input::Input>(); }
    // The model takes changes and not totals, so the difference is applied: going from 149 to 150
    // adds 1, and from 150 to 100 takes 50 away.
    void SetGems(int gems) {
        model.ChangeCurrency(gem, gems - model.GetCurrencyValue(gem), TransactionInfo::Cheat());
    }
};

// The progress bar.

TEST_F(WidgetsTest, TheBarShowsTheLevelsPlaceInItsBlockOfTen) {
    platform::Object* root = Create("Progress");
    platform::Object* bar = Create("Bar", root);
    auto* fill = Create("Fill", bar)->AddComponent<platform::ui::Image>();
    LevelProgressScript* progress = root->AddComponent<LevelProgressScript>();
    progress->levelParent = bar;
    progress->progressImage = fill;
    // The bar expects its marks in order, since a mark's place in `levels` is its place in the
    // block of ten.
    for (int i = 0; i < 10; ++i) {
        platform::Object* markObject = Create("Mark", bar);
        auto* mark = markObject->AddComponent<ProgressLevel>();
        mark->levelLabel = Create("Label", markObject)->AddComponent<platform::ui::Text>();
        mark->gem = Create("Gem", markObject)->AddComponent<platform::ui::Image>();
        mark->image = markObject->AddComponent<platform::ui::Image>();
        progress->levels.push_back(mark);
    }
    // The place is the index modulo 10, plus 1, and the fill is (place - 1) / 9, so that the tenth
    // level fills the bar. Index 25 gives place 6 and a fill of 5/9. The first block shows
    // numbers; the later ones here show gems.
    struct Case {
        int levelIndex;
        int m;
        float fill;
        bool gems;
    } cases[] = {{0, 1, 0.0f, false},
                 {4, 5, 4.0f / 9, false},
                 {9, 10, 1.0f, false},
                 {10, 1, 0.0f, true},
                 {25, 6, 5.0f / 9, true}};
    for (const Case& c : cases) {
        QvPlayerData::set_levelIndex(c.levelIndex);
        // The bar is hidden and shown again for each case, because Show is what takes up the new
        // level index.
        progress->Hide();
        EXPECT_FALSE(bar->ActiveSelf());
        progress->Show();
        EXPECT_TRUE(bar->ActiveSelf());
        EXPECT_EQ(LevelProgressScript::BlockPosition(c.levelIndex), c.m);
        EXPECT_FLOAT_EQ(progress->Fill(), c.fill) << "index " << c.levelIndex;
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill);
        for (int i = 0; i < 10; ++i) {
            const ProgressLevel& mark = *progress->levels[static_cast<size_t>(i)].Get();
            // The current mark counts as passed too: for index 4 the place is 5, marks 0 to 4 are
            // passed and mark 4 is the current one.
            EXPECT_EQ(mark.Passed(), i < c.m) << "index " << c.levelIndex << " mark " << i;
            EXPECT_EQ(mark.Current(), i == c.m - 1) << "index " << c.levelIndex << " mark " << i;
            // A mark shows either its gem or its number, never both.
            EXPECT_EQ(mark.gem.Get()->GetObject().ActiveSelf(), c.gems);
            EXPECT_EQ(mark.levelLabel.Get()->GetObject().ActiveSelf(), !c.gems);
        }
    }
}

// The rewarded bonus soldiers.

TEST_F(WidgetsTest, TheVideoOffersAmountsNeverIncludeZero) {
    auto settings = Brindle::GetItemOrDefault<AdditionalUnitsRVSettings>();
    auto remote = Brindle::GetItemOrDefault<GameGlobalsRemote>();
    // `original` chooses between the mirrored list that rises to its largest amount and falls
    // again, and a single amount, here 10 for a setting of 20. With `enabled` off, the configured
    // 20 does not change the fixed list.
    struct Case {
        bool enabled;
        int amount;
        bool original;
        std::vector<int> expected;
    } cases[] = {
        {false, 20, true, {3, 5, 7, 10, 7, 5, 3}},
        {true, 20, true, {13, 15, 17, 20, 17, 15, 13}},
        {true, 5, true, {2, 4, 7, 4, 2}}, // n = 7: the "+0" entries are left out
        {true, 20, false, {10}},
    };
    for (const Case& c : cases) {
        settings->enabled = c.enabled;
        settings->amountOfUnits = c.amount;
        remote->preserveOriginalGame = c.original;
        EXPECT_EQ(GoodGuyBoost::PossibleAmounts(), c.expected) << c.enabled << " " << c.amount;
    }
}

TEST_F(WidgetsTest, TheVideoOfferSpinsForOneAndAHalfSecondsThenAsksForItsAmount) {
    platform::Object* button = MakeButton("BoostButton");
    // Switched off before the component is added, so that the draw starts only once the button and
    // the label are wired.
    button->SetActive(false);
    auto* offer = button->AddComponent<GoodGuyBoost>();
    offer->button = button;
    offer->label = Create("Label", button)->AddComponent<platform::ui::Text>();
    button->SetActive(true); // enabled: the draw starts
    const std::set<int> possible{3, 5, 7, 10};
    // The amount is already drawn when the offer is enabled. The spin that follows is display, and
    // this value must not change with it.
    ASSERT_TRUE(possible.contains(offer->boost));
    std::set<std::string> seen;
    // Twelve steps of 0.1 seconds stay inside the spin of 1.5 seconds, so the label is sampled
    // while it runs. The 0.4 seconds afterwards reach 1.6 and so pass its end.
    for (int i = 0; i < 12; ++i) {
        StepSeconds(0.1);
        seen.insert(offer->LabelText());
    }
    EXPECT_GT(seen.size(), 1u) << "the label runs through the amounts";
    StepSeconds(0.4);
    EXPECT_EQ(offer->LabelText(), "+" + std::to_string(offer->boost)) << "the draw ends on its amount";
    const std::string settled = offer->LabelText();
    StepSeconds(1);
    EXPECT_EQ(offer->LabelText(), settled);
    EXPECT_TRUE(Interactable(button));

    // The request stays unanswered, so the checks below see the state while the video is pending:
    // the amount is already handed to the screen and the button is locked against a second tap.
    answerAtOnce = false;
    Click(button);
    EXPECT_EQ(requests, std::vector<std::string>{"LevelBonusUnits"});
    EXPECT_EQ(Level::Hud::ClassicScreen::view()->bonusGuys, offer->boost);
    EXPECT_FALSE(Interactable(button));
}

TEST_F(WidgetsTest, ASingleAmountShowsAtOnceAndATapMidSpinTakesTheDrawnAmount) {
    auto settings = Brindle::GetItemOrDefault<AdditionalUnitsRVSettings>();
    settings->enabled = true;
    // This leaves a single possible amount, so there is nothing to spin through and the label is
    // right after one step.
    Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame = false;
    platform::Object* button = MakeButton("BoostButton");
    button->SetActive(false);
    auto* offer = button->AddComponent<GoodGuyBoost>();
    offer->button = button;
    button->SetActive(true);
    Step();
    EXPECT_EQ(offer->LabelText(), "+10") << "no spin for one amount";

    Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame = true;
    // Switching the button off and on draws again, now from the full list.
    button->SetActive(false);
    button->SetActive(true);
    // 0.3 seconds is well inside the spin, so the label may show some other amount when the tap
    // comes.
    StepSeconds(0.3);
    answerAtOnce = false;
    Click(button);
    EXPECT_EQ(offer->LabelText(), "+" + std::to_string(offer->boost));
    // Long enough for the spin to have run to its end had the tap not stopped it. The label must
    // still show the drawn amount.
    StepSeconds(2);
    EXPECT_EQ(offer->LabelText(), "+" + std::to_string(offer->boost)) << "the spin stopped at the tap";
}

// The bonus soldiers for gems.

TEST_F(WidgetsTest, TheGemOfferCostsMoreEachLevelAndNeverSellsBelowItsPrice) {
    QvPlayerData::set_levelIndex(4);
    // One gem short of the price of 150 at level index 4, to test the limit exactly.
    SetGems(149);
    platform::Object* button = MakeButton("BoostButtonWithGems");
    button->SetActive(false);
    auto* offer = button->AddComponent<GoodGuyBoostWithGems>();
    offer->button = button;
    offer->costText = Create("Cost", button)->AddComponent<platform::ui::Text>();
    offer->unitAmountText = Create("Amount", button)->AddComponent<platform::ui::Text>();
    button->SetActive(true);
    EXPECT_EQ(offer->Cost(), 150);
    EXPECT_EQ(offer->costText.Get()->GetText(), "150");
    EXPECT_EQ(offer->unitAmountText.Get()->GetText(), "+20");
    EXPECT_FALSE(Interactable(button));

    SetGems(150);
    // The offer compares gems with its price when it is enabled, so a new balance needs this
    // switch before the button reflects it.
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_TRUE(Interactable(button));
    SetGems(100); // spent elsewhere while the offer showed
    // The button is still enabled from the earlier balance of 150, so the tap itself has to check
    // the gems again. It takes nothing and locks the button.
    offer->ButtonTapped();
    EXPECT_EQ(model.GetCurrencyValue(gem), 100) << "no soldiers below the price";
    EXPECT_FALSE(Interactable(button));

    SetGems(200);
    button->SetActive(false);
    button->SetActive(true);
    // Here 200 - 150 leaves 50. The button locks after the sale, so one showing sells once.
    offer->ButtonTapped();
    EXPECT_EQ(model.GetCurrencyValue(gem), 50);
    EXPECT_FALSE(Interactable(button));
}

// The time-out window.

class TimeOutTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // Built held, as a template is: the window wakes with its container and button set.
        platform::Object* root = Engine().CreateHeldObject("TimeOutWindow");
        window = root->AddComponent<TimeOutWindow>();
        platform::Object* box = Engine().CreateObject("Container", root);
        box->AddComponent<platform::ui::Button>();
        continueButton = Engine().CreateObject("ContinueButton", box);
        continueButton->AddComponent<platform::ui::Button>();
        window->container = box;
        window->continueButton = continueButton;
        // Releasing the held tree wakes the window, which is why its fields are set before this.
        Engine().Release(*root);
        canvas->timeOutWindow = window;
        // The idle count belongs to play, so the upgrade screen is put away, a soldier is added
        // and play is started before a test waits for it.
        run->HideUpgradeScreen();
        Step();
        AddGuy();
        StartPlaying();
    }
    bool Shown() { return canvas->IsShown(RunView::TimeOutWindow); }
    // The window comes after 15 idle seconds, and 15.2 goes just past that. It also checks that
    // digging has stopped, so that a later resume has something to bring back.
    void IdleOut() {
        StepSeconds(15.2);
        ASSERT_TRUE(Shown());
        ASSERT_FALSE(Digging());
    }

    TimeOutWindow* window = nullptr;
    platform::Object* continueButton = nullptr;
};

TEST_F(TimeOutTest, TheTimeOutWindowsContinueResumesPlay) {
    IdleOut();
    Click(continueButton);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Digging());
    EXPECT_EQ(run->state, GameState::game);
    // 14.5 seconds after the continue is still below the limit, and one more second makes 15.5. A
    // count that had not started again would have brought the window back at once.
    StepSeconds(14.5);
    EXPECT_FALSE(Shown()) << "the idle count starts again from the continue";
    StepSeconds(1);
    EXPECT_TRUE(Shown());
}

TEST_F(TimeOutTest, BackEnterSpaceOrATapAnywhereResumeToo) {
    // The last way clicks the window's container, not the continue button, so a tap beside the
    // button counts as well.
    const std::function<void()> ways[] = {
        [this] { In().PressKey(platform::input::Key::Back); },
        [this] { In().PressKey(platform::input::Key::Submit); },
        [this] { In().TypeText(" "); },
        [this] { Click(window->container.Get()); },
    };
    int way = 0;
    for (const auto& resume : ways) {
        // The window has to time out anew in each round, since the way tried before has closed it.
        IdleOut();
        resume();
        // Key presses and typed text are taken up in a step, so the window cannot have closed
        // before it.
        Step();
        EXPECT_FALSE(Shown()) << "way " << way;
        EXPECT_TRUE(Digging()) << "way " << way;
        ++way;
    }
}

// The name editor.

TEST_F(WidgetsTest, TheNameEditorStoresTypedNamesCleanedAndCut) {
    platform::Object* root = Create("EditName");
    auto* fieldObject = Create("Field", root);
    auto* field = fieldObject->AddComponent<NameField>();
    field->text = Create("Text", fieldObject)->AddComponent<platform::ui::Text>();
    auto* editor = root->AddComponent<EditNameScript>();
    editor->field = field;
    editor->userLabel = Create("User", root)->AddComponent<platform::ui::Text>();
    Step();
    // The name before any edit is kept, since later checks compare against it until a case stores
    // another.
    const std::string fallback = QvPlayerData::username();
    EXPECT_EQ(editor->userLabel.Get()->GetText(), fallback);
    EXPECT_FALSE(editor->Editing());

    // Spaces at both ends and the control character are dropped, so the first case stores three
    // characters. The second is cut from 21 to 16 and ends in p. In the third, the erased letter
    // takes two bytes, and removing just one of them would leave broken text.
    struct Case {
        std::string typed;
        int erases;
        std::string stored; // empty: the name before stays
    } cases[] = {
        {"  Zo\xC3\xAB\x01 ", 0, "Zo\xC3\xAB"},
        {"Abcdefghijklmnopqrstu", 0, "Abcdefghijklmnop"}, // cut at 16 characters
        {"Ann\xC3\xAB", 1, "Ann"},                        // Backspace takes the whole character
        {"   ", 0, ""},
    };
    // Carried from case to case: the blank entry comes last and must leave the name Ann from the
    // case before it, not the first fallback.
    std::string expected = fallback;
    for (const Case& c : cases) {
        editor->StartEdit();
        ASSERT_TRUE(editor->Editing());
        // The field is emptied after editing starts, so that the typed text is the whole entry.
        field->SetValue("");
        In().TypeText(c.typed);
        Step();
        for (int i = 0; i < c.erases; ++i) {
            In().PressKey(platform::input::Key::Erase);
            Step();
        }
        In().PressKey(platform::input::Key::Submit);
        Step();
        Step();
        EXPECT_FALSE(editor->Editing()) << c.typed;
        if (!c.stored.empty()) expected = c.stored;
        EXPECT_EQ(QvPlayerData::username(), expected) << c.typed;
        EXPECT_EQ(editor->userLabel.Get()->GetText(), expected);
    }

    // The field is not cleared this time, because whatever it holds has to be thrown away by Back.
    editor->StartEdit();
    In().TypeText("Nope");
    Step();
    In().PressKey(platform::input::Key::Back);
    Step();
    Step();
    EXPECT_FALSE(editor->Editing());
    EXPECT_EQ(QvPlayerData::username(), expected) << "Back leaves the name as it was";
}

} // namespace
