// Doober flights: bursts, callbacks, providers, switching the panel off, time scale 0.
#include "framework/toolbox/DooberPanel.h"
#include "framework/toolbox/DooberElement.h"
#include "platform/tween/Animator.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace Qor::UI;
using platform::Vec2;

namespace {

// A key type of the game's own, answered by test providers.
struct Slot {
    int id = 0;
};
struct DerivedRect {}; // stands in for a type no provider is registered under

// Answers with one fixed point for slots up to a given id and declines the rest, so a test can
// choose which provider in the chain gives the answer.
class SlotProvider final : public DooberPositionProvider<Slot> {
public:
    SlotProvider(int priority, int answersUpTo, Vec2 point)
        : m_Priority(priority), m_AnswersUpTo(answersUpTo), m_Point(point) {}
    using DooberPositionProvider<Slot>::GetScreenPosition;
    int DooberProviderPriority() const override { return m_Priority; }
    std::optional<Vec2> GetScreenPosition(const Slot& slot, const platform::render::Camera*) override {
        // Counted before the id is looked at, so a query that is declined counts too.
        ++asked;
        if (slot.id > m_AnswersUpTo) return std::nullopt;
        return m_Point;
    }
    int asked = 0;

private:
    int m_Priority;
    int m_AnswersUpTo;
    Vec2 m_Point;
};

class DooberPanelTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        panelObject = Create("Panel", canvas);
        // The panel fills the canvas, so its rectangle follows the canvas layout instead of a size
        // of its own.
        panelObject->AddComponent<platform::ui::RectTransform>()->Stretch();
        panel = panelObject->AddComponent<DooberPanel>();
        // Runs from 0 to 1 in half a second in a straight line, which makes an icon's progress
        // proportional to the time flown: 0.25 s is half way.
        panel->SetTweenCurve(platform::tween::AnimationCurve::Linear(0, 0, 0.5f, 1));
        // Rectangles have to be laid out before the first flight, as its screen points are turned
        // into positions on the panel.
        Layout();
    }
    void Layout() { canvas->GetComponent<platform::ui::Canvas>()->Layout(); }

    // A payload whose callbacks record into the fixture. Both ends are plain screen points, so no
    // provider of the test's own is needed. The landing times are taken from TimeSinceStart, so
    // they can be compared with a start time read from the same clock.
    DooberPayload Payload(Vec2 from = {100, 200}, Vec2 to = {900, 1700}) {
        DooberPayload p({}, {64, 64}, from, to);
        p.DooberReachedTarget = [this](float share) {
            shares.push_back(share);
            reachedAt.push_back(Engine().GetTime().TimeSinceStart());
        };
        p.DooberCompleted = [this] {
            ++completed;
            // Read inside the callback, because only there can it show whether the last icon was
            // already back when completion was reported.
            inFlightAtCompletion = static_cast<int>(panel->IconsInFlight());
        };
        p.DooberCancelled = [this] { ++cancelled; };
        return p;
    }
    // The active icons (the inactive default template is not one).
    std::vector<DooberElement*> Icons() const {
        std::vector<DooberElement*> out;
        panelObject->GetComponentsInChildren<DooberElement>(out, false);
        return out;
    }
    // Counts active and pooled icons alike. The default template must exist, or the unsigned
    // subtraction would wrap round. A template that a test adds under the panel is included in the
    // count.
    size_t IconObjects() const {
        std::vector<DooberElement*> out;
        panelObject->GetComponentsInChildren<DooberElement>(out, true);
        return out.size() - 1; // less the default template
    }
    // Layout runs first so that the transform reflects the icon's latest position. The local
    // origin is then carried to screen coordinates.
    Vec2 ScreenOf(DooberElement* icon) {
        Layout();
        return icon->RectTransform()->LocalToScreen().Apply({0, 0});
    }
    // A template whose copies carry an Animator with "In" and "Out" clips, counting ends.
    DooberElement* ClipTemplate(float inLength, float outLength) {
        DooberElement* t = DooberElement::Create(*panelObject);
        // With an inLength of 0 the copies still get an "In" state, but AnimIn does not name it,
        // so the flight starts without waiting for an arrival clip.
        t->AnimIn = inLength > 0 ? "In" : "";
        t->AnimOut = "Out";
        // Runs later, once for each icon made, so the lengths are captured by value. It builds the
        // copy from nothing, and the clip names set on the template above are not set on the copy
        // here.
        t->SetCopyFactory([this, inLength, outLength](platform::Object& parent) {
            DooberElement* copy = DooberElement::Create(parent);
            auto* animator = copy->GetObject().AddComponent<platform::tween::Animator>();
            animator->AddState("Idle", 1, true);
            animator->AddState("In", inLength);
            animator->AddState("Out", outLength);
            animator->OnStateEnd("In", [this] { ++inEnds; });
            animator->OnStateEnd("Out", [this] { ++outEnds; });
            return copy;
        });
        return t;
    }

    platform::Object* canvas = nullptr;
    platform::Object* panelObject = nullptr;
    DooberPanel* panel = nullptr;
    std::vector<float> shares;
    std::vector<double> reachedAt;
    // The -1 tells "completion was not reported" apart from "reported with no icon in flight",
    // which is 0.
    int completed = 0, cancelled = 0, inFlightAtCompletion = -1, inEnds = 0, outEnds = 0;
};

TEST_F(DooberPanelTest, BurstSpreadsIconsSharesAndCompletesOnceAfterTheLastIsPooled) {
    double start = Engine().GetTime().TimeSinceStart();
    // Five icons over one second leave 0.2 s apart, at 0, 0.2, 0.4, 0.6 and 0.8 s.
    panel->PlayDoober(Payload().SetTemplate(ClipTemplate(0, 0.1f)), 5, 1);
    EXPECT_EQ(Icons().size(), 1u); // the first icon leaves at once
    // At 0.1 s the second icon is not due yet. The next step brings the time to 0.25 s, past its
    // start at 0.2 s and before the third at 0.4 s.
    StepSeconds(0.1);
    EXPECT_EQ(Icons().size(), 1u);
    StepSeconds(0.15);
    EXPECT_EQ(Icons().size(), 2u);
    StepSeconds(3);

    // Each landing reports the part of the burst that has arrived so far: 1/5, 2/5 and on to 5/5.
    // The vectors are compared exactly, with no tolerance for rounding.
    EXPECT_EQ(shares, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    ASSERT_EQ(reachedAt.size(), 5u);
    for (size_t i = 0; i < 5; ++i) // leave at 0.2 i, fly 0.5 s, land a frame later
        EXPECT_NEAR(reachedAt[i] - start, 0.2 * static_cast<double>(i) + 0.5, 2.5 / 60) << "icon " << i;
    EXPECT_EQ(outEnds, 1); // only the first icon plays the end clip
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(inFlightAtCompletion, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(panel->ActivePayloadCount(), 0u);
    EXPECT_TRUE(Icons().empty());
    // The extra one is the clip template, which is itself an element under the panel.
    EXPECT_LE(IconObjects(), 5u + 1); // pooled for reuse, none leaked per burst
}

TEST_F(DooberPanelTest, ArrivalClipDelaysTheFlightAndIconsAreReused) {
    DooberElement* clips = ClipTemplate(0.25f, 0.1f);
    double start = Engine().GetTime().TimeSinceStart();
    // A duration of 0 sends the three icons off together, so the pool must hold three of them when
    // the burst ends.
    panel->PlayDoober(Payload().SetTemplate(clips), 3, 0);
    StepSeconds(2);
    EXPECT_EQ(inEnds, 3);
    EXPECT_EQ(outEnds, 1);
    ASSERT_EQ(reachedAt.size(), 3u);
    // The flight waits for the arrival clip: 0.25 s for the clip and 0.5 s for the curve give 0.75
    // s. The tolerance is a frame wider than in the burst test.
    EXPECT_NEAR(reachedAt[0] - start, 0.25 + 0.5, 3.5 / 60);
    EXPECT_EQ(completed, 1);

    size_t made = IconObjects() - 1; // less the clip template itself
    // The same template is passed again, so the icons pooled for it fit this burst and no new
    // objects are needed.
    panel->PlayDoober(Payload().SetTemplate(clips), 3, 0);
    StepSeconds(2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(IconObjects() - 1, made); // the second burst took the pooled icons
}

TEST_F(DooberPanelTest, ZeroCountCompletesWithinTheCall) {
    // With no icon to wait for, completion is reported before PlayDoober returns. The frames
    // stepped afterwards show that it is not reported a second time.
    panel->PlayDoober(Payload(), 0, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(panel->ActivePayloadCount(), 0u);
    EXPECT_TRUE(Icons().empty());
    Step(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(DooberPanelTest, IconFollowsTheCurveLandsOnTheTargetAndFreezesAtTimeScaleZero) {
    // Without a count and a duration a single icon leaves at once.
    panel->PlayDoober(Payload({100, 200}, {900, 1700}));
    ASSERT_EQ(Icons().size(), 1u);
    DooberElement* icon = Icons().front();
    EXPECT_EQ(panelObject->Child(0), &icon->GetObject()); // drawn beneath the panel's other children
    Vec2 p = ScreenOf(icon);
    EXPECT_NEAR(p.x, 100, 0.01f);
    EXPECT_NEAR(p.y, 200, 0.01f);
    EXPECT_FLOAT_EQ(icon->RectTransform()->Size().x, 64);

    Step(15); // a quarter second: half way along the linear curve
    p = ScreenOf(icon);
    // Half of the way from (100, 200) to (900, 1700) is 100 + 400 = 500 across and 200 + 750 = 950
    // down the second axis.
    EXPECT_NEAR(p.x, 500, 1);
    EXPECT_NEAR(p.y, 950, 1);

    Engine().GetTime().SetTimeScale(0);
    // Thirty frames are half a second of real time, enough to finish the flight if it ran on
    // unscaled time.
    Step(30);
    Vec2 frozen = ScreenOf(icon);
    EXPECT_NEAR(frozen.x, p.x, 1e-3f);
    EXPECT_NEAR(frozen.y, p.y, 1e-3f);
    EXPECT_TRUE(shares.empty());

    Engine().GetTime().SetTimeScale(1);
    // The 15 frames before the freeze and these 15 make up the 0.5 s of the curve. The position is
    // read now, while the icon is still out; the landing callback gets another 0.2 s to arrive.
    Step(15);
    p = ScreenOf(icon);
    EXPECT_NEAR(p.x, 900, 0.01f);
    EXPECT_NEAR(p.y, 1700, 0.01f);
    StepSeconds(0.2);
    EXPECT_EQ(shares, std::vector<float>{1.0f});
    EXPECT_EQ(completed, 1);
}

TEST_F(DooberPanelTest, MissingElementFliesFromTheScreenCorner) {
    // The variable gives the null its type, so the payload still knows that its origin is a
    // RectTransform. Such an origin counts as the point (0, 0) and the icon flies, unlike an
    // origin that no provider can resolve.
    platform::ui::RectTransform* missing = nullptr;
    platform::ui::RectTransform* target = &RectOf(panelObject);
    DooberPayload p({}, {10, 10}, missing, target);
    panel->PlayDoober(p);
    ASSERT_EQ(Icons().size(), 1u);
    Vec2 at = ScreenOf(Icons().front());
    EXPECT_NEAR(at.x, 0, 0.01f);
    EXPECT_NEAR(at.y, 0, 0.01f);
}

TEST_F(DooberPanelTest, UnresolvedPositionsLogPlayNothingAndCancel) {
    struct Case {
        const char* name;
        DooberPayload payload;
        const char* error;
    };
    // The first two have a key type without a provider, one at each end of the flight. The third
    // claims Vec2 but holds an int, so a provider is found and is handed the wrong type. The texts
    // include type names as the compiler's runtime spells them.
    Case cases[] = {
        {"origin without provider", DooberPayload({}, {1, 1}, Slot{1}, Vec2{0, 0}),
         "Non-Fatal: Position is null for origin object 'a (anonymous namespace)::Slot' of type "
         "'(anonymous namespace)::Slot'"},
        {"target without provider", DooberPayload({}, {1, 1}, Vec2{0, 0}, DerivedRect{}),
         "Non-Fatal: Position is null for target object 'a "},
        {"object of another type than its key",
         DooberPayload({}, {1, 1}, std::any(3), std::any(Vec2{}), typeid(Vec2), typeid(Vec2)),
         "was asked about an object of type 'int'"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.Clear();
        // The counters belong to the fixture and would otherwise carry over from the row before.
        completed = cancelled = 0;
        c.payload.DooberCompleted = [this] { ++completed; };
        c.payload.DooberCancelled = [this] { ++cancelled; };
        // Three icons are asked for, yet one cancellation is expected: it is reported for the
        // payload, not for each icon.
        panel->PlayDoober(c.payload, 3, 0);
        Step(60);
        EXPECT_TRUE(logs.Contains(c.error, platform::log::Level::Error));
        EXPECT_TRUE(Icons().empty());
        EXPECT_EQ(panel->ActivePayloadCount(), 0u);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(cancelled, 1); // told at once, so no one waits for ever
    }
}

TEST_F(DooberPanelTest, ProvidersAreAskedByPriorityAndFallThrough) {
    // Registered before the providers of priority 5, so being asked last must come from its
    // priority and not from the order of registration.
    SlotProvider low(0, 100, {10, 10});
    SlotProvider high(5, 1, {50, 50});
    SlotProvider late(5, 100, {70, 70}); // same priority as high, registered after it
    EXPECT_TRUE(panel->TryRegisterPositionProvider<Slot>(&low));
    EXPECT_TRUE(panel->TryRegisterPositionProvider<Slot>(&high));
    EXPECT_TRUE(panel->TryRegisterPositionProvider<Slot>(&late));
    EXPECT_FALSE(panel->TryRegisterPositionProvider<Slot>(&high));
    EXPECT_FALSE(panel->TryRegisterPositionProvider<Slot>(nullptr));

    struct Case {
        int id;
        std::optional<Vec2> expected;
    };
    // Id 1 is within the limit of high, which answers 50. Id 2 is above that limit, so late
    // answers 70. Id 101 is beyond the limits of all three and gets no position.
    const Case cases[] = {{1, Vec2{50, 50}}, {2, Vec2{70, 70}}, {101, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto got = panel->GetPositionFromProvider(Slot{c.id}, typeid(Slot), nullptr);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->x, c.expected->x);
        }
    }
    EXPECT_EQ(low.asked, 1); // only when both priority 5 providers gave nothing

    EXPECT_TRUE(panel->UnregisterPositionProvider<Slot>(&high));
    EXPECT_FALSE(panel->UnregisterPositionProvider<Slot>(&high));
    // Slot 1 used to be answered by high. With that one gone the query falls to late, at 70.
    EXPECT_EQ(panel->GetPositionFromProvider(Slot{1}, typeid(Slot), nullptr)->x, 70);
    // Without an argument the call removes every provider left for the type, here late and low.
    // That is why the later attempt to remove low finds nothing.
    EXPECT_TRUE(panel->UnregisterPositionProvider<Slot>());
    EXPECT_FALSE(panel->UnregisterPositionProvider<Slot>());
    EXPECT_FALSE(panel->GetPositionFromProvider(Slot{1}, typeid(Slot), nullptr).has_value());
    EXPECT_FALSE(panel->UnregisterPositionProvider<Slot>(&low));
}

TEST_F(DooberPanelTest, SwitchingOffMidBurstCancelsOnceAndDestroysEveryIcon) {
    panel->PlayDoober(Payload(), 5, 1);
    // Icons have left at 0, 0.2 and 0.4 s, and the first would land at about 0.5 s, so the burst
    // is cut with several icons in the air and none landed.
    StepSeconds(0.45);
    ASSERT_GE(Icons().size(), 2u);
    // Cancellation happens inside this call: the counts are checked before another frame runs.
    panelObject->SetActive(false);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(panel->ActivePayloadCount(), 0u);
    EXPECT_EQ(panel->IconsInFlight(), 0u);
    Step(); // destroys land at the end of the frame
    EXPECT_EQ(IconObjects(), 0u);

    panelObject->SetActive(true);
    Layout();
    // Longer than the 1.3 s that the whole burst would have taken, so a leftover departure or
    // landing would have shown by now.
    StepSeconds(3);
    EXPECT_EQ(completed, 0); // the cut burst never completes
    EXPECT_EQ(cancelled, 1);

    panel->PlayDoober(Payload(), 2, 0); // fresh pools after the switch-off
    StepSeconds(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(DooberPanelTest, DestroyingThePanelMidBurstCancelsAndLeavesNoIcon) {
    panel->PlayDoober(Payload(), 3, 0.5f);
    // The icons leave about 0.17 s apart, so two are in flight and none has reached its target
    // when the panel goes.
    StepSeconds(0.3);
    Engine().Destroy(panelObject);
    // Destruction takes effect at the end of the frame. From here on the panel pointers dangle, so
    // the checks use the canvas and the fixture's counters.
    Step();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(canvas->ChildCount(), 0u);
    StepSeconds(1);
    EXPECT_TRUE(shares.empty());
}

TEST_F(DooberPanelTest, DefaultTemplateIsAnInactiveDooberWithAStretchedImage) {
    DooberElement* t = panel->DefaultDooberTemplate();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetObject().Name(), "Doober");
    EXPECT_FALSE(t->GetObject().ActiveSelf());
    EXPECT_EQ(&t->GetObject(), panelObject->Child(0));
    ASSERT_EQ(t->Images().size(), 1u);
    const platform::ui::Image* image = t->Images().front().Get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetObject().Name(), "Image");
    const platform::ui::RectTransform& rect = RectOf(&image->GetObject());
    // Anchors from 0 to 1 with no size of its own make the image as large as the icon, whatever
    // size the payload asks for.
    EXPECT_EQ(rect.AnchorMin().x, 0);
    EXPECT_EQ(rect.AnchorMax().y, 1);
    EXPECT_EQ(rect.SizeDelta().x, 0);

    platform::ui::Sprite sprite;
    sprite.texture = 7;
    // The sprite is set on the element and read back from the child image, so the element has to
    // pass it on to the images it lists.
    t->SetSprite(sprite);
    EXPECT_EQ(image->GetSprite().texture, 7u);
}

} // namespace
