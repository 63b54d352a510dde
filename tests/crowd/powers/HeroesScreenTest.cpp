// The heroes screen as the flow opens it: the game's templates in the game's UI frame, over a
// manager with a small catalogue.
#include "crowd/powers/HeroesScreen.h"
#include "app/GameTypes.h"
#include "crowd/looks/MultiImageFill.h"
#include "crowd/powers/HeroPortrait.h"
#include "crowd/powers/HeroView.h"
#include "crowd/units/UnitWorld.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UISettings.h"
#include "level/build/AreaSpawner.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/services/Localization.h"
#include "platform/storage/PackagedAssets.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/TransactionInfo.h"
#include "tests/crowd/powers/PowersFixture.h"

namespace powers_test {
namespace {

using Corvane::UIFramework::UIFrame;
using Game::Flow::FlowScreen;
using Game::Flow::UIFrameFlowScreens;
using platform::storage::PlayerPrefs;
using Powers::HeroesScreen;
using Powers::HeroPortrait;

// Builds the real interface once per test: game types, texts, the UI frame from the game's plan,
// and a container from which the flow gets the player model and the frame. Each test then sets up
// a power manager and progress, opens the screen through the flow, and reads its labels and nodes.
class HeroesScreenTest : public PowersTest {
protected:
    void SetUp() override {
        PowersTest::SetUp();
        // A new container keeps registrations of earlier tests out. TearDown reloads it again,
        // because it would otherwise still refer to this test's model and frame.
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
        // The layer plan lists the game's other screens and stand-ins too.
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        Powers::InstallPowers();
        platform::services::Localization::Get().LoadFile("en", platform::storage::PackagedAssets::Root() /
                                                                   "localization" / "en.json");

        auto& resources = Engine().Service<platform::resources::Resources>();
        gem = resources.Load<Data::CurrencyData>("Currencies/gem");
        // A fatal check in SetUp makes the test framework skip the test body, so the tests can use
        // the pointers without checking them again.
        ASSERT_NE(gem, nullptr);
        const auto* plan = resources.Load<Corvane::UIFramework::UISettings>("UISettings");
        ASSERT_NE(plan, nullptr);
        frame = plan->BuildUIFrame();
        frame->Initialize();
        auto& project = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
        project.RegisterInstance(model);
        project.RegisterInstance(*frame);
        // Injection comes after both registrations, since the flow takes its dependencies from the
        // container at this point.
        project.Inject(flowScreens, true);

        // Earth has no mission and so is open from the start, while fire and lightning are tied to
        // missions. Together they give the tests both locked and unlocked heroes.
        earth = &Data(PowerType::earth, "Earth");
        levels = &Mission(MissionType::Level, 12, "fire_levels");
        levels->locKey = "mission-level";
        fire = &Data(PowerType::fire, "Fire", levels);
        fire->initialCost = 150;
        bosses = &Mission(MissionType::Bosses, 3, "bosses");
        lightning = &Data(PowerType::lightning, "Lightning", bosses);
        for (PowerData* data : {earth, fire, lightning}) {
            // Both names are derived from the power: earth gives the text key "power-earth-name"
            // and the model template "Heroes/Models/EarthModel".
            data->powerNameLocKey = "power-" + std::string(Powers::ToString(data->powerType)) + "-name";
            data->heroSettings.heroVisualTemplate = "Heroes/Models/" + data->powerName + "Model";
        }
    }
    void TearDown() override {
        Crowd::ZoneWorld::Current() = {};
        Crowd::UnitWorld::Current() = {};
        // These are static or global values that outlive the fixture, so they are cleared before
        // the next test.
        AreaSpawner::heroTemplate = {};
        UIFrameFlowScreens::ResetMappings();
        PowersTest::TearDown();
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
    }

    // Goes through the flow's mapping from screen to type, then asks the frame for the instance.
    // Tests call it again after closing and use the pointer it returns then.
    HeroesScreen* Open() {
        flowScreens.Open(FlowScreen::HeroesScreen);
        return frame->GetScreen<HeroesScreen>();
    }
    // A missing label yields a readable marker, so a comparison fails with a message instead of a
    // crash.
    static std::string TextOf(const platform::Handle<platform::ui::Text>& label) {
        return label ? label->GetText() : "<none>";
    }
    static bool Shown(const platform::Handle<platform::Object>& node) { return node && node->ActiveSelf(); }
    // Adds to the balance and does not set it: 149 followed by 1 makes 150.
    void Give(int gems) { model.ChangeCurrency(*gem, gems, TransactionInfo::Cheat()); }
    int Gems() const { return model.GetCurrencyValue(*gem); }

    UIFrame* frame = nullptr;
    UIFrameFlowScreens flowScreens;
    const Data::CurrencyData* gem = nullptr;
    PowerData* earth = nullptr;
    PowerData* fire = nullptr;
    PowerData* lightning = nullptr;
    MissionData* levels = nullptr;
    MissionData* bosses = nullptr;
};

TEST_F(HeroesScreenTest, CardsShowUnlockedHeroesFirstAndThePlayerWithoutAHeroIsInvitedToChoose) {
    // With the new heroes on, the catalogue comes from newHeroPowers, which is why the manager's
    // ordinary list is left empty.
    settings.useNewHero = true;
    Powers::PowerManager& manager = Manager({});
    manager.newHeroPowers = {lightning, fire, earth};
    // Three bosses meet lightning's mission of three. The value is stored before opening, so the
    // cards are sorted with it already in effect.
    PlayerPrefs::SetInt("PowerBosses", 3); // lightning reached
    HeroesScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Cards().size(), 3u);
    std::vector<std::string> order;
    for (const auto& card : screen->Cards())
        order.push_back(card->GetObject().Name());
    // The powers were given as lightning, fire, earth. Fire is the one still locked and goes last,
    // and the two unlocked heroes do not keep the given order.
    EXPECT_EQ(order,
              (std::vector<std::string>{"HeroPortraitearth", "HeroPortraitlightning", "HeroPortraitfire"}));
    // The active card is the one being viewed, and the selected card is the hero the player has
    // taken. A player without a hero gets an active card but no selected one, and the hand points
    // at the choice.
    EXPECT_EQ(screen->ActivePortrait(), screen->Cards()[0].Get());
    EXPECT_EQ(screen->SelectedPortrait(), nullptr);
    EXPECT_TRUE(Shown(screen->selectHand));
    EXPECT_EQ(TextOf(screen->heroName), "Earth");
    EXPECT_EQ(TextOf(screen->currentAttack), "<sprite name=\"attack\"> 21");
    EXPECT_EQ(TextOf(screen->currentDefense), "<sprite name=\"defense\"> 41");
    EXPECT_TRUE(screen->Cards()[0]->IsActive());
    EXPECT_FALSE(screen->Cards()[1]->IsActive());
    EXPECT_TRUE(screen->Cards()[2]->IsLocked());
    // The message after the check is evaluated only when the check fails. At least one line has
    // been logged by then, so front() has something to return.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0) << logs.Lines().front().text;

    // The hand lies over the top of the select button; a tap on it still selects the hero.
    Step();
    const platform::render::Rect hand =
        screen->selectHand->GetComponent<platform::ui::RectTransform>()->ScreenBounds();
    // Half the hand's width and 15 percent of its height in from the edge is a point that the hand
    // shares with the button, as the two hits below confirm.
    const platform::Vec2 tap{hand.x + hand.w / 2, hand.y + hand.h * 0.15f};
    const auto hits = Engine().Service<platform::ui::UiService>().Events().RaycastAll(tap);
    ASSERT_GE(hits.size(), 2u);
    // The hit list puts the hand in front and the button behind it. The tap can only work if the
    // hand lets it through to the button.
    EXPECT_EQ(hits[0].gameObject, screen->selectHand.Get());
    EXPECT_EQ(hits[1].gameObject, &screen->selectButton->GetObject());
    EXPECT_EQ(screen->SelectedPortrait(), nullptr);
    auto& input = Engine().Service<platform::input::Input>();
    // Press and release are given in separate frames, so the UI sees the pointer go down and then
    // up and takes it for a click.
    input.SetPointer(true, tap);
    Step();
    input.SetPointer(false, tap);
    Step();
    EXPECT_EQ(manager.Power(), PowerType::earth);
    EXPECT_EQ(screen->SelectedPortrait(), screen->Cards()[0].Get());
    EXPECT_FALSE(Shown(screen->selectHand));
}

// Follows one selection through the manager, the saved value, the button and the card, then checks
// that it is still there when the screen is opened again.
TEST_F(HeroesScreenTest, SelectingAHeroMakesItsPowerThePlayersAndDisablesTheButton) {
    Powers::PowerManager& manager = Manager({earth, fire});
    HeroesScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Shown(screen->selectHand)); // only with the new heroes
    EXPECT_TRUE(screen->selectButton->Interactable());
    EXPECT_EQ(TextOf(screen->selectButtonText), "SELECT");
    screen->selectButton->OnClick().Invoke();
    EXPECT_EQ(manager.Power(), PowerType::earth);
    // The choice is stored as the number of the enum value, so reordering the enum would change
    // what a saved game means.
    EXPECT_EQ(PlayerPrefs::GetInt("PowerType"), static_cast<int>(PowerType::earth));
    EXPECT_FALSE(screen->selectButton->Interactable());
    EXPECT_EQ(TextOf(screen->selectButtonText), "SELECTED");
    EXPECT_TRUE(screen->Cards()[0]->IsSelected());

    // Reopened, the selected hero is active and selected again; the preview shows it alone.
    screen->closeButton->OnClick().Invoke();
    EXPECT_FALSE(frame->IsOpen<HeroesScreen>());
    // Raised after closing, this makes fire the last card that was viewed. Opening again must
    // still return to the selected earth and not to fire.
    screen->Cards()[1]->OnHeroActivated.Raise(*screen->Cards()[1].Get());
    screen = Open();
    EXPECT_EQ(screen->SelectedPortrait(), screen->Cards()[0].Get());
    EXPECT_EQ(screen->ActivePortrait(), screen->Cards()[0].Get());
    ASSERT_NE(screen->Preview(), nullptr);
    ASSERT_NE(screen->Preview()->Model(PowerType::earth), nullptr);
    // The preview holds a model for each of the two heroes, so the one not being viewed has to be
    // switched off.
    EXPECT_TRUE(screen->Preview()->Model(PowerType::earth)->ActiveSelf());
    EXPECT_FALSE(screen->Preview()->Model(PowerType::fire)->ActiveSelf());
}

TEST_F(HeroesScreenTest, LevellingUpCostsTheGemPriceAndRaisesTheHerosStats) {
    Manager({earth, fire});
    // Twelve wins meet the levels mission, so fire is open in this test. This key counts mission
    // progress and is not the hero level, which is saved under "earthPowerLevel" below.
    PlayerPrefs::SetInt("PowerLevel", 12); // fire reached
    earth->initialCost = 150;
    // One gem below the price of 150, the closest balance that must still be refused.
    Give(149);
    HeroesScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen->levelUpCost), "<sprite name=\"gem\">150");
    EXPECT_FALSE(screen->levelUpButton->Interactable());
    // Called directly because a disabled button would not pass a click on. The method has to check
    // the price by itself and leave both level and gems alone.
    screen->OnHeroLevelUp(); // one short: nothing
    EXPECT_EQ(earth->CurrentLevel(), 1);
    EXPECT_EQ(Gems(), 149);

    Give(1); // the open screen follows the balance
    EXPECT_TRUE(screen->levelUpButton->Interactable());
    screen->levelUpButton->OnClick().Invoke();
    // The whole price is taken, 150 - 150 = 0, and with nothing left the button must go back to
    // disabled.
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(earth->CurrentLevel(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("earthPowerLevel"), 2);
    EXPECT_FALSE(screen->levelUpButton->Interactable());
    // The refused attempt above must not be reported, so there is exactly one entry, for the level
    // reached at a price of 150.
    ASSERT_EQ(analytics.upgrades.size(), 1u);
    EXPECT_EQ(analytics.upgrades[0], "earth 2 150 gems 0");
    // The level-up animation: the level, then attack and defense.
    EXPECT_EQ(TextOf(screen->levelBarText), "LEVEL 2");
    EXPECT_EQ(TextOf(screen->currentLevel), "Level 2");
    // The hero is already at level 2, yet attack still shows the old 21, since the stat texts
    // change later in the animation.
    EXPECT_EQ(TextOf(screen->currentAttack), "<sprite name=\"attack\"> 21");
    // Attack and defense each take one stat period, so two periods and a small margin bring both
    // to their new values, one higher than before.
    StepSeconds(2 * HeroesScreen::kLevelUpStatSeconds + 0.05);
    EXPECT_EQ(TextOf(screen->currentAttack), "<sprite name=\"attack\"> 22");
    EXPECT_EQ(TextOf(screen->currentDefense), "<sprite name=\"defense\"> 42");
    EXPECT_EQ(TextOf(screen->Cards()[0]->currentLevel), "LEVEL 2");
}

TEST_F(HeroesScreenTest, ALockedHeroShowsItsMissionUntilTheCheatUnlocksEveryHero) {
    Powers::PowerManager& manager = Manager({earth, fire});
    // Three wins out of twelve leave fire locked and give a bar filled to 3 / 12 = 0.25.
    PlayerPrefs::SetInt("PowerLevel", 3);
    HeroesScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    HeroPortrait& fireCard = *screen->Cards()[1].Get();
    // Raises the card's own event, which makes the locked hero the active one. The mission panel
    // then takes the place of the buttons and the level bar.
    fireCard.OnHeroActivated.Raise(fireCard);
    EXPECT_TRUE(Shown(screen->missionProgressionRoot));
    EXPECT_FALSE(Shown(screen->buttonsRoot));
    EXPECT_FALSE(Shown(screen->levelBarRoot));
    EXPECT_EQ(TextOf(screen->missionDescription), "Win 12 levels to unlock");
    EXPECT_EQ(TextOf(screen->missionProgressionText), "3 / 12");
    EXPECT_FLOAT_EQ(screen->missionProgressionBar->FillAmount(), 0.25f);
    EXPECT_EQ(TextOf(fireCard.missionProgressionText), "3 / 12");
    EXPECT_TRUE(Shown(fireCard.lockedMarker));

    // The debug cheat's path: unlock every power, then refresh the screen the frame holds.
    manager.UnlockAllPowers();
    // The screen is fetched by its mapped type and used through its interface, so this path does
    // not need to know the concrete class.
    auto* open = dynamic_cast<Powers::IHeroesScreen*>(
        frame->GetScreen(UIFrameFlowScreens::MappedType(FlowScreen::HeroesScreen)));
    // The cast is needed because the interface part of an object may have another address than the
    // object. The check also stops the test before a null pointer is used.
    ASSERT_EQ(open, static_cast<Powers::IHeroesScreen*>(screen));
    // The card and panels follow the unlock after this refresh, with fire still the active hero.
    open->RefreshScreen();
    EXPECT_FALSE(Shown(screen->missionProgressionRoot));
    EXPECT_TRUE(Shown(screen->buttonsRoot));
    EXPECT_TRUE(Shown(screen->levelBarRoot));
    EXPECT_FALSE(Shown(fireCard.lockedMarker));

    // The toggle works on the active hero, here fire, which the cheat had just opened. It locks
    // again and the mission panel returns without a separate refresh.
    screen->ToggleLockActiveHero();
    EXPECT_TRUE(fire->IsLocked());
    EXPECT_TRUE(Shown(screen->missionProgressionRoot));
}

} // namespace
} // namespace powers_test
