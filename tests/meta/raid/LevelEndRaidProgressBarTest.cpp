// The level-end raid's progress bar: milestones light in the frame the fill passes them as
// buildings go down, the bar wins every currency flight while it is registered, and each hit
// building sends one coin to its counter.
#include "meta/raid/LevelEndRaidProgressBar.h"

#include "app/GameTypes.h"

#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberPanel.h"
#include "framework/toolbox/UiExtensions.h"
#include "meta/raid/RaidBuildingView.h"
#include "platform/core/Object.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/flow/DooberSignals.h"
#include "shell/player/CurrencyData.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Raid::LevelEndRaidProgressBar;

class ProgressBarTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::Object* root = Create("Bar");
        root->AddComponent<platform::ui::RectTransform>();
        bar = root->AddComponent<LevelEndRaidProgressBar>();
        // As many milestones as TotalBuildings below, so one fallen building is worth a quarter of
        // the bar and one milestone.
        for (int i = 0; i < 4; ++i) {
            platform::Object* mark = Create("Milestone", root);
            milestones.push_back(mark->AddComponent<Raid::RaidProgressBarMilestone>());
            bar->_milestones.emplace_back(milestones.back());
        }
        platform::Object* coins = Create("Coins", root);
        auto* rect = coins->AddComponent<platform::ui::RectTransform>();
        // Away from the origin and from the (1, 1) of FixedProvider, so a position shows which
        // provider gave it.
        rect->SetAnchoredPosition({120, 340});
        bar->_coinsDooberTarget = rect;
        bar->_coinsLabel = coins->AddComponent<platform::ui::Text>();
        info.TotalBuildings = 4;
        config.StolenCurrency = &coin;
        bar->_raidInfo = &info;
        bar->_raidConfigData = &config;
        bar->_signalHub = &hub;
    }
    // One flag per milestone, in the order the bar holds them.
    std::vector<bool> Passed() const {
        std::vector<bool> out;
        for (auto* m : milestones)
            out.push_back(m->Passed());
        return out;
    }

    Raid::RaidInfo info;
    Raid::RaidConfigData config;
    Data::CurrencyData coin;
    Corvane::SignalHub::SignalHub hub;
    LevelEndRaidProgressBar* bar = nullptr;
    std::vector<Raid::RaidProgressBarMilestone*> milestones;
};

TEST_F(ProgressBarTest, MilestonesLightAsBuildingsGoDownAndAJumpLightsSeveralAtOnce) {
    constexpr float kFrame = 1.0f / 60;
    info.BuildingDestroyed(); // a quarter down: the fill passes 0.24 but never 0.25
    // Each frame halves what is left of the way, so the gap shrinks from 0.25 to under 1e-4 within
    // 12 frames; 120 leave ample room.
    for (int frame = 0; frame < 120; ++frame)
        bar->Step(kFrame);
    EXPECT_NEAR(bar->Fill(), 0.25f, 1e-4f);
    EXPECT_EQ(Passed(), (std::vector<bool>{true, false, false, false}));

    // Two more down and a long frame: the fill jumps to 0.75 and lights 1 and 2 together.
    info.BuildingDestroyed();
    info.BuildingDestroyed();
    // At 30 x 1 the step is far more than the whole way, so the fill must be capped at its target;
    // without the cap it would overshoot 0.75.
    bar->Step(1);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.75f);
    EXPECT_EQ(Passed(), (std::vector<bool>{true, true, true, false}));

    // Staying above a threshold lights nothing twice; the last one needs the whole castle.
    info.BuildingDestroyed();
    bar->Step(1);
    EXPECT_EQ(Passed(), (std::vector<bool>{true, true, true, true}));

    // The fill eases: one frame covers half the way at 30 x 1/60.
    EXPECT_FLOAT_EQ(LevelEndRaidProgressBar::NextFill(0, 1, kFrame), 0.5f);
    // No time passed means no movement, even with the target still ahead.
    EXPECT_FLOAT_EQ(LevelEndRaidProgressBar::NextFill(0.2f, 0.6f, 0), 0.2f);
}

// Gives (1, 1) for whatever currency or camera it is asked about, standing in for the HUD's
// counter.
class FixedProvider final : public Qor::UI::DooberPositionProvider<const Data::CurrencyData*> {
public:
    using Qor::UI::DooberPositionProvider<const Data::CurrencyData*>::GetScreenPosition;
    // Overriding one overload would hide any others of the same name in the base; the using
    // declaration above keeps them callable.
    std::optional<platform::Vec2> GetScreenPosition(const Data::CurrencyData* const&,
                                                    const platform::render::Camera*) override {
        return platform::Vec2{1, 1};
    }
};

TEST_F(ProgressBarTest, TheBarWinsCurrencyFlightsOverTheHudAndRefusesOtherKeys) {
    platform::Object* panelObject = Create("Panel");
    panelObject->AddComponent<platform::ui::RectTransform>();
    auto* panel = panelObject->AddComponent<Qor::UI::DooberPanel>();
    FixedProvider hud; // priority 0, registered first
    panel->TryRegisterPositionProvider<const Data::CurrencyData*>(&hud);
    // Registered after the HUD and still expected to win, so priority must decide rather than the
    // order of registration.
    panel->TryRegisterPositionProvider<const Data::CurrencyData*>(bar);
    // The variable must be a pointer to const: std::any keeps the exact type it is given, and
    // &coin passed directly would be stored as a pointer to non-const, which no cast to the key
    // type matches.
    const Data::CurrencyData* gem = &coin;
    const auto at = panel->GetPositionFromProvider(std::any(gem), typeid(const Data::CurrencyData*), nullptr);
    ASSERT_TRUE(at.has_value());
    // Worked out from the same rectangle the bar aims at, so the check does not depend on how
    // anchors map to the screen.
    const platform::Vec2 counter =
        Qor::Toolbox::RectTransformExtensions::GetScreenPosition(*bar->_coinsDooberTarget.Get(), nullptr);
    EXPECT_EQ(at->x, counter.x);
    EXPECT_EQ(at->y, counter.y);

    // Unregistered, the HUD answers again.
    panel->UnregisterPositionProvider<const Data::CurrencyData*>(bar);
    const auto back =
        panel->GetPositionFromProvider(std::any(gem), typeid(const Data::CurrencyData*), nullptr);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->x, 1);

    // Asked about something that is no currency: an error naming it, and no position.
    testing_support::LogCapture captured;
    // The any holds an int, so the cast to a currency pointer cannot succeed. The capture has to
    // exist before this call to see the error.
    EXPECT_FALSE(bar->GetScreenPosition(std::any(42), nullptr).has_value());
    EXPECT_GE(captured.Count(platform::log::Level::Error), 1);
}

TEST_F(ProgressBarTest, EachHitSendsOneCoinThatShowsTheStolenAmountOnArrival) {
    std::vector<Qor::UI::DooberPayload> sent;
    // The listener is filed under this, which is the handle used to remove it at the end of the
    // test.
    hub.Get<Castle::Signals::DooberSignal>().AddListener(
        this, [&sent](const Qor::UI::DooberPayload& payload) { sent.push_back(payload); });
    platform::Object* building = Create("Building");
    auto* view = building->AddComponent<Raid::RaidBuildingView>();
    info.StolenCurrency = 17.8f;
    // The handler is called directly, so the view needs no health behind it and only serves as the
    // place that was hit.
    bar->BuildingControllerOnOnDamaged(*view);
    info.StolenCurrency = 30;
    bar->BuildingControllerOnOnDamaged(*view);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Size.x, 120);
    // The target is a currency key and the origin a plain screen point, so the panel looks up a
    // provider for the landing place.
    EXPECT_EQ(sent[0].TargetType, std::type_index(typeid(const Data::CurrencyData*)));
    EXPECT_EQ(std::any_cast<const Data::CurrencyData*>(sent[0].Target), &coin);
    EXPECT_EQ(sent[0].OriginType, std::type_index(typeid(platform::Vec2)));
    // The amount is the one stolen when the building was hit, not when the coin lands.
    sent[0].DooberReachedTarget(1);
    // 17.8 is cut down to 17; rounding would show 18.
    EXPECT_EQ(bar->_coinsLabel->GetText(), "17");
    sent[1].DooberReachedTarget(1);
    EXPECT_EQ(bar->_coinsLabel->GetText(), "30");
    // The callback writes to the local vector, while the hub lives on in the fixture, so it must
    // go before the vector does.
    hub.RemoveAllListeners(this);
}

} // namespace

namespace {

// Content that breaks the screens' limits is refused when it loads, naming the field.
class RaidScreenContentTest : public testing_support::HeadlessTest {
protected:
    // Creates the missing folders first, since ofstream does not. The temporary stream closes at
    // the end of its statement, so the text is on disk before anything loads it.
    void Write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = dir.Path() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    testing_support::TempDir dir;
};

TEST_F(RaidScreenContentTest, TooManyRewardsForTheMilestonesOrNoFlightsAreLoadErrors) {
    // The JSON below names its components and data by type string, so these must be registered
    // before anything is instantiated.
    app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
    Write("data/Currencies/coin.json", R"({"type": "Data.CurrencyData", "Uid": "coin"})");
    // Three rewards in one set, against the two milestones of the bar template that refers to it.
    Write("data/Raid/Long.json", R"({"type": "Raid.LevelFinishRewards", "rewardSets": [{"Rewards": [
        {"CurrencyData": "Currencies/coin", "Amount": 1}, {"CurrencyData": "Currencies/coin", "Amount": 2},
        {"CurrencyData": "Currencies/coin", "Amount": 3}]}]})");
    Write("templates/Bar.json", R"({"name": "Bar", "components": [{"type": "RectTransform"},
        {"type": "Raid.LevelEndRaidProgressBar", "levelFinishRewards": "Raid/Long",
         "milestones": ["M0", "M1"]}], "children": [
        {"name": "M0", "components": [{"type": "Raid.RaidProgressBarMilestone"}]},
        {"name": "M1", "components": [{"type": "Raid.RaidProgressBarMilestone"}]}]})");
    // Zero icons at once is just below the smallest allowed value of one.
    Write("templates/Screen.json", R"({"name": "Screen", "components": [{"type": "RectTransform"},
        {"type": "Raid.LevelFinishedScreenZun", "maxDoobersAtOnce": 0}]})");
    auto& resources = Engine().Service<platform::resources::Resources>();
    resources.SetContentRoot(dir.Path());
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c :
         {Case{"Bar", "more entries than the bar has milestones"}, Case{"Screen", "at least one icon"}}) {
        // A fresh capture per case, so the first case's error cannot satisfy the second.
        testing_support::LogCapture captured;
        EXPECT_EQ(resources.Instantiate(c.path), nullptr) << c.path;
        EXPECT_TRUE(captured.Contains(c.message, platform::log::Level::Error)) << c.path;
    }
}

} // namespace
