/*
 * Tests the bar above a boss or hero, the boss body's attack swings and a bar made of several
 * images. A dressed boss gets its bar and body through its looks, and the tests change the boss
 * and step the engine to see both follow. Bars are separate root objects in the scene, so they are
 * counted there and their removal is checked apart from the unit. The swing tests rely on Attack
 * starting a swing and AttackDone ending it.
 */
#include "tests/crowd/looks/LooksFixture.h"

#include "crowd/looks/CuteBossScript.h"
#include "crowd/looks/MultiImageFill.h"
#include "crowd/looks/OverlayHealthScript.h"
#include "level/build/ThemeManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Crowd::GuyController;
using Crowd::OverlayHealthScript;
using looks_test::LooksTest;

class HealthBars : public LooksTest {
protected:
    // Returns null when the boss could not be made, so each test checks the result first. The boss
    // is held so that its own movement does not disturb positions or contact.
    GuyController* Boss(platform::Vec3 at = {}) {
        // The same look is given as plain and cute, so the boss looks alike whichever kind is in
        // use.
        GuyController* boss = Dressed(crowd_test::kBoss, "Looks/BadBossLook", "Looks/BadBossLook", at);
        if (boss) Hold(*boss);
        return boss;
    }
    int Bars() {
        int n = 0;
        const platform::Scene& scene = Engine().Scenes().ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (const platform::Object* root = scene.Root(i); root->GetComponent<OverlayHealthScript>()) ++n;
        return n;
    }
};

TEST_F(HealthBars, ABossBarShowsTheFinalMaximumAndFollowsTheBoss) {
    GuyController* boss = Boss();
    ASSERT_NE(boss, nullptr);
    OverlayHealthScript* bar = LooksOf(*boss).HealthBar();
    ASSERT_NE(bar, nullptr);
    // The label follows the boost applied by the reset, not the maximum SetLevels saw.
    EXPECT_FLOAT_EQ(bar->MaxHealth(), boss->ScaledMaxHealth());
    // The label shows the maximum rounded to a whole number, while MaxHealth keeps the fraction.
    EXPECT_EQ(bar->healthLabel->GetText(), std::to_string(std::lround(boss->ScaledMaxHealth())));

    Step();
    const platform::Vec3 v = camera->WorldToViewportPoint(boss->Position() + OverlayHealthScript::kOffset);
    // The viewport runs from 0 to 1 and the bar is placed from the middle of a 1080 by 1920
    // canvas, so a viewport x of 0.75 means 270 to the right.
    EXPECT_NEAR(bar->AnchoredPosition().x, (v.x - 0.5f) * 1080, 1e-3f);
    EXPECT_NEAR(bar->AnchoredPosition().y, (v.y - 0.5f) * 1920, 1e-3f);
    const platform::Vec2 before = bar->AnchoredPosition();
    boss->SetPosition({2, 3, 0});
    Step();
    EXPECT_GT(bar->AnchoredPosition().x, before.x);
    EXPECT_GT(bar->AnchoredPosition().y, before.y);
}

TEST_F(HealthBars, TheFillDropsWithHealthWhileTheLabelKeepsTheMaximum) {
    GuyController* boss = Boss();
    ASSERT_NE(boss, nullptr);
    OverlayHealthScript* bar = LooksOf(*boss).HealthBar();
    ASSERT_NE(bar, nullptr);
    const std::string label = bar->healthLabel->GetText();
    boss->WriteHealth(boss->ScaledMaxHealth() / 4);
    Step();
    EXPECT_NEAR(bar->Fill(), 0.25f, 1e-5f);
    // Only the fill shows the loss: at a quarter of its health the boss still has the full maximum
    // on its label.
    EXPECT_EQ(bar->healthLabel->GetText(), label);
}

TEST_F(HealthBars, SettingUpAgainReusesTheOneBarAndDeathRemovesIt) {
    GuyController* boss = Boss();
    ASSERT_NE(boss, nullptr);
    // Both calls set the boss up again, and the count below shows that neither leaves a second bar
    // behind.
    boss->SetLevels();
    boss->ResetGuy();
    Step();
    EXPECT_EQ(Bars(), 1);
    GuyController* hero = Dressed("GoodHero", "Looks/GoodGuyLook", "Looks/GoodGuyCuteLook", {3, 0, 0});
    ASSERT_NE(hero, nullptr);
    hero->BecomeHero();
    hero->BecomeHero();
    Step();
    // One bar for the boss and one for the hero, although BecomeHero ran twice.
    EXPECT_EQ(Bars(), 2);
    boss->Die(false, true);
    Step();
    EXPECT_EQ(Bars(), 1);
    EXPECT_EQ(LooksOf(*boss).HealthBar(), nullptr);
}

TEST_F(HealthBars, ABarWhoseTargetIsGoneHidesItself) {
    // A plain object is enough as a target, so the bar is tested here without a unit's death
    // removing it.
    platform::Object* target = Create("Target");
    platform::Object* made =
        Engine().Service<platform::resources::Resources>().Instantiate("UI/OverlayHealth");
    ASSERT_NE(made, nullptr);
    auto* bar = made->GetComponent<OverlayHealthScript>();
    bar->Init(*target, 5);
    Step();
    EXPECT_TRUE(made->ActiveSelf());
    Engine().Destroy(target);
    Step(2);
    // The bar is only switched off, not destroyed, which is why it can still be read here.
    EXPECT_FALSE(made->ActiveSelf());
}

// Derives from HealthBars to share its Boss helper.
class BossBody : public HealthBars {};

TEST_F(BossBody, AttacksWaitForTheEndOfTheSwingEvenInConstantContact) {
    GuyController* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Crowd::CuteBossScript* body = LooksOf(*boss).BossBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->guy, boss);
    GuyController* good = Dressed("GoodGuy", "Looks/GoodGuyLook", "Looks/GoodGuyCuteLook", {0, 0.3f, 0});
    ASSERT_NE(good, nullptr);
    Hold(*good);
    // Neither side loses health: only the swing count matters.
    good->SetAttack(0);
    boss->SetAttack(0);
    // Contact melee runs every fixed step; the body swings once per clip.
    StepSeconds(0.3);
    EXPECT_EQ(body->Attacks(), 1);
    EXPECT_TRUE(body->Attacking());
    // The first swing began within the first 0.3 s, so one more clip length reaches past its end
    // and into the second swing, but not to a third.
    StepSeconds(body->attackSeconds);
    EXPECT_EQ(body->Attacks(), 2);
}

TEST_F(BossBody, TheSwingIsDrawnFromTheThemesSlashes) {
    // The theme is a static shared with other tests, so it is saved here and put back once the
    // swings are drawn.
    const ThemeType saved = ThemeManager::theme;
    ThemeManager::theme = ThemeType::Viking;
    GuyController* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Crowd::CuteBossScript* body = LooksOf(*boss).BossBody();
    ASSERT_NE(body, nullptr);
    std::vector<std::string_view> seen;
    // The swing is drawn at random. With four equal choices, the chance that 60 draws miss one of
    // them is about one in ten million.
    for (int i = 0; i < 60; ++i) {
        body->Attack();
        seen.push_back(body->LastTrigger());
        // Ends the swing by hand, so the next Attack does not have to wait for the clip.
        body->AttackDone();
    }
    ThemeManager::theme = saved;
    for (std::string_view t : {"Slash", "SlashJump", "SlashCrouch", "Slash360"})
        EXPECT_NE(std::ranges::find(seen, t), seen.end()) << t;
    EXPECT_EQ(Crowd::CuteBossScript::AttackChoices(ThemeType::Golden).size(), 1u);
    EXPECT_EQ(Crowd::CuteBossScript::AttackChoices(ThemeType::Snowy).size(), 3u);
}

TEST_F(BossBody, AFrozenBodyForgetsItsSwing) {
    GuyController* boss = Boss();
    ASSERT_NE(boss, nullptr);
    Crowd::CuteBossScript* body = LooksOf(*boss).BossBody();
    ASSERT_NE(body, nullptr);
    body->Attack();
    boss->Freeze();
    boss->UnFreeze();
    // The swing was never finished with AttackDone, so it is the freeze that has to clear it;
    // otherwise the body would come back still marked as attacking.
    EXPECT_FALSE(body->Attacking());
}

} // namespace

namespace {

TEST_F(HealthBars, AMultiImageBarFillsEveryImageBetweenItsStubAndFull) {
    platform::Object* bar = Create("Bar");
    bar->AddComponent<platform::ui::RectTransform>();
    std::vector<platform::ui::Image*> images;
    for (const char* name : {"A", "B"}) {
        platform::Object* child = Create(name, bar);
        child->AddComponent<platform::ui::RectTransform>();
        images.push_back(child->AddComponent<platform::ui::Image>());
    }
    auto* fill = bar->AddComponent<Crowd::MultiImageFill>();
    // The shown fill is 0.3 + 0.7 * amount, with the amount kept within 0 and 1: 0.5 gives 0.65, 2
    // gives 1, and -1 gives the stub of 0.3.
    for (const auto& [amount, shown] : {std::pair{0.0f, 0.3f}, {0.5f, 0.65f}, {2.0f, 1.0f}, {-1.0f, 0.3f}}) {
        fill->SetFillAmount(amount);
        for (const platform::ui::Image* image : images)
            EXPECT_NEAR(image->FillAmount(), shown, 1e-5f) << amount;
    }
    // After -1 the bar reports the limited amount 0, not the value passed in nor the 0.3 its
    // images show.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
}

} // namespace
