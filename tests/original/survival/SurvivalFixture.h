/*
 * Assembles the survival screens from bare objects and links them to the canvas of the HUD
 * fixture, so that tests drive a run by tapping buttons and stepping time. SetUp fills each
 * screen's fields while its root is held and releases the root afterwards. Mode start and end
 * signals are gathered in two lists that the tests compare or clear. A test calls StartRun first,
 * then taps its own way through the run or lets LoseLevel carry the prepared level to its game
 * over.
 */
#pragma once
// The survival screens built in code on the in-level canvas of the HUD tests: the survival
// screen with its two boost buttons, the combo, the play and quit buttons and the boost bar; the
// game-over screen with its revive and retry buttons; the won-level screen with its next button.
#include "original/survival/SurvivalBoostWidgets.h"
#include "original/survival/SurvivalGameOverScreen.h"
#include "original/survival/SurvivalLevelCompletedScreen.h"
#include "original/survival/SurvivalScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/flow/FlowSignals.h"
#include "tests/level/hud/HudFixture.h"

#include <vector>

namespace survival_test {

using namespace Original;

class SurvivalTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        // The base comes first, since the engine, the canvas and the signal hub used below belong
        // to it.
        HudTest::SetUp();
        platform::Object* root = Engine().CreateHeldObject("SurvivalScreen");
        screen = root->AddComponent<SurvivalScreen>();
        platform::Object* box = Engine().CreateObject("Container", root);
        screen->container = box;
        screen->boost1Button = MakeBoostButton(box, "Boost1", false);
        screen->boost2Button = MakeBoostButton(box, "Boost2", false);
        screen->comboButton = MakeBoostButton(box, "Combo", true);
        screen->playButton = MakeButton(box, "Play");
        screen->quitButton = MakeButton(box, "Quit");
        platform::Object* bar = Engine().CreateObject("Bar", box);
        // The loop index is cast to the kind, so the entries stand in kind order, from attack at 0
        // to gems at 7. This needs the kinds to be numbered from 0 without gaps.
        for (int k = 0; k < kSurvivalBoostTypeCount; ++k) {
            platform::Object* o = Engine().CreateObject("Entry", bar);
            auto* entry = o->AddComponent<SurvivalBoostScript>();
            entry->type = static_cast<SurvivalBoostType>(k);
            entry->label = o->AddComponent<platform::ui::Text>();
            screen->boosts.emplace_back(entry);
        }
        screen->levelInfoLabel = Engine().CreateObject("LevelInfo", box)->AddComponent<platform::ui::Text>();
        // Released after the last field is set, so the screen does not come alive half wired; the
        // two other screens follow the same order.
        Engine().Release(*root);
        canvas->survivalScreen = screen;

        platform::Object* overRoot = Engine().CreateHeldObject("SurvivalGameOverScreen");
        over = overRoot->AddComponent<SurvivalGameOverScreen>();
        platform::Object* overBox = Engine().CreateObject("Container", overRoot);
        over->container = overBox;
        over->reviveButton = MakeButton(overBox, "Revive");
        over->retryButton = MakeButton(overBox, "Retry");
        over->reviveAnim = Engine().CreateObject("ExtraLife", overBox);
        over->countdownLabel =
            Engine().CreateObject("Countdown", overBox)->AddComponent<platform::ui::Text>();
        Engine().Release(*overRoot);
        canvas->survivalGameOverScreen = over;

        platform::Object* doneRoot = Engine().CreateHeldObject("SurvivalLevelCompletedScreen");
        done = doneRoot->AddComponent<SurvivalLevelCompletedScreen>();
        platform::Object* doneBox = Engine().CreateObject("Container", doneRoot);
        done->container = doneBox;
        done->tapObject = MakeButton(doneBox, "Next");
        Engine().Release(*doneRoot);
        canvas->survivalLevelCompletedScreen = done;

        // The fixture itself is the listener's key, and TearDown removes both listeners by it. A
        // listener added under another key would outlast the lambda's captured fixture.
        hub.Get<Signals::GameModeStartSignal>().AddListener(
            this, [this](Signals::GameMode m) { starts.push_back(m); });
        hub.Get<Signals::GameModeEndSignal>().AddListener(this,
                                                          [this](Signals::GameMode m) { ends.push_back(m); });
        // A static flag, not a member of the fixture, so it is raised for each test before the
        // first frame runs; a test that ends its run finds it lowered and must raise it again.
        QvGameManager::isSurvival = true;
        Step();
    }
    void TearDown() override {
        // The lambdas write into this fixture's lists, so they are unhooked before the base is
        // torn down.
        hub.Get<Signals::GameModeStartSignal>().RemoveListener(this);
        hub.Get<Signals::GameModeEndSignal>().RemoveListener(this);
        HudTest::TearDown();
    }

    platform::Object* MakeButton(platform::Object* parent, const char* name) {
        platform::Object* o = Engine().CreateObject(name, parent);
        o->AddComponent<platform::ui::RectTransform>();
        o->AddComponent<platform::ui::Button>();
        // Starts hidden, so a button found active later was shown by its screen. The boost buttons
        // below are left active instead.
        o->SetActive(false);
        return o;
    }
    SurvivalBoostButton* MakeBoostButton(platform::Object* parent, const char* name, bool combo) {
        platform::Object* o = Engine().CreateObject(name, parent);
        o->AddComponent<platform::ui::RectTransform>()->SetSizeDelta({400, 500});
        o->AddComponent<platform::ui::Button>();
        auto* b = o->AddComponent<SurvivalBoostButton>();
        b->combo = combo;
        b->levelText = Engine().CreateObject("Heading", o)->AddComponent<platform::ui::Text>();
        b->selectedImage = Engine().CreateObject("Selected", o);
        return b;
    }
    // Raises the click event directly, without a pointer, so it does not show that the player
    // could have reached the button. Check that it is shown first where that matters. The object
    // must carry a Button, as the result is used unchecked.
    void Tap(platform::Object* o) { o->GetComponent<platform::ui::Button>()->OnClick().Invoke(); }
    void Tap(SurvivalBoostButton* b) { Tap(&b->GetObject()); }
    SurvivalBoostButton* B1() { return screen->boost1Button.Get(); }
    SurvivalBoostButton* B2() { return screen->boost2Button.Get(); }
    SurvivalBoostButton* Combo() { return screen->comboButton.Get(); }
    // A run started from the menu and its first screen shown.
    void StartRun() {
        // The frame between Init and Show lets the start of the run settle before the boosts are
        // offered.
        screen->Init();
        Step();
        screen->Show();
    }
    // Play of the prepared level up to its loss.
    void LoseLevel() {
        Step(); // a rebuild of the level ends with its frame
        // After a replay or a revive the chosen boost is kept and the play button is already
        // there. Otherwise a boost is picked and 1.1 s passes, just over the second the button
        // takes to appear.
        if (!screen->PlayShown()) {
            Tap(B1());
            StepSeconds(1.1);
        }
        Tap(screen->playButton.Get());
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_EQ(run->state, GameState::game);
        StepSeconds(1.2); // an empty crowd loses after the grace time
        ASSERT_EQ(run->state, GameState::gameover);
    }

    // Plain pointers to components that live on engine objects; they hold from SetUp until a test
    // destroys the object.
    SurvivalScreen* screen = nullptr;
    SurvivalGameOverScreen* over = nullptr;
    SurvivalLevelCompletedScreen* done = nullptr;
    // Signals are appended in the order they arrive, and nothing here empties the lists between
    // the phases of one test.
    std::vector<Signals::GameMode> starts;
    std::vector<Signals::GameMode> ends;
};

} // namespace survival_test
