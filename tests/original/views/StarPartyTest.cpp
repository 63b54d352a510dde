// The star burst: where the stars start on the rectangle's border, which way they fly, that a
// seeded generator repeats a burst, and that the burst ends with its last star.
#include "original/views/StarParty.h"
#include "framework/util/QvRandom.h"
#include "original/views/StarParticle.h"
#include "original/views/StarPartyTypes.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiContentTypes.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Original;
using platform::Vec2;

namespace {

// Checks where stars start and how they move, first through the static PerimeterPoint alone and
// then through whole bursts on a headless canvas. StarParty::Show() adds StarParticle children to
// its own object, and the tests collect them with Stars() and read their position, move and speed.
// Randomness comes from the shared QvRandom generator, so a burst repeats only if the seed is set
// right before it.
TEST(PerimeterTest, WalksClockwiseFromTheTopLeftCorner) {
    // A 40 x 10 rectangle around (100, 50): the perimeter is 100 long.
    struct Case {
        float t;
        Vec2 expected;
    };
    // `t` is the share of the perimeter walked from the top left, with y pointing up. At 0.45 the
    // walk is 45 long: 40 along the top and 5 down the right side, which gives (120, 50). Past 1
    // it does not wrap round: 1.05 goes on up the left side, 5 beyond the corner, to (80, 60).
    for (Case c : {Case{0, {80, 55}}, Case{0.2f, {100, 55}}, Case{0.4f, {120, 55}}, Case{0.45f, {120, 50}},
                   Case{0.5f, {120, 45}}, Case{0.7f, {100, 45}}, Case{0.9f, {80, 45}}, Case{1.0f, {80, 55}},
                   Case{1.05f, {80, 60}}}) {
        const Vec2 p = StarParticle::PerimeterPoint({100, 50}, 40, 10, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.t;
    }
    // With a height of 0 the perimeter is 20, so half of it is the whole top edge and ends at x =
    // 3 + 5 = 8. With both sizes 0 the point is the centre itself.
    const Vec2 flat = StarParticle::PerimeterPoint({3, 4}, 10, 0, 0.5f);
    EXPECT_NEAR(flat.x, 8, 1e-4f) << "a flat rectangle has no sides to divide by";
    EXPECT_EQ(StarParticle::PerimeterPoint({3, 4}, 0, 0, 0.3f).x, 3);
}

// Places the party rectangle and the burst's holder side by side under one canvas. Stars become
// children of the holder, so counting its children counts the stars.
class StarPartyTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::ui::RegisterUiTypes(registry);
        RegisterShellFeedbackTypes(registry);
        RegisterStarPartyTypes(registry);
        platform::Object* canvas = Create("Canvas");
        canvas->AddComponent<platform::ui::RectTransform>();
        canvas->AddComponent<platform::ui::Canvas>();
        platform::Object* party = Create("Party", canvas);
        partyRect = party->AddComponent<platform::ui::RectTransform>();
        partyRect->SetSizeDelta({200, 40});
        platform::Object* holder = Create("Burst", canvas);
        auto* holderRect = holder->AddComponent<platform::ui::RectTransform>();
        // The holder covers the canvas and serves as both parent and area of the burst, while the
        // 200 x 40 party rectangle supplies the border on which the stars start.
        holderRect->Stretch();
        burst = holder->AddComponent<StarParty>();
        burst->parentTRN = holderRect;
        burst->rectTRN = holderRect;
        burst->partyTRN = partyRect;
        Step();
    }
    // Returns the stars in child order, which lets the repeat test compare two bursts by index.
    // Stars already marked as destroyed are left out even if they are still attached.
    std::vector<StarParticle*> Stars() const {
        std::vector<StarParticle*> stars;
        platform::Object& holder = burst->GetObject();
        for (size_t i = 0; i < holder.ChildCount(); ++i)
            if (auto* star = holder.Child(i)->GetComponent<StarParticle>(); star && !star->IsDestroyed())
                stars.push_back(star);
        return stars;
    }
    platform::ui::RectTransform* partyRect = nullptr;
    StarParty* burst = nullptr;
};

TEST_F(StarPartyTest, ABurstOnAnInactiveObjectPlaysNothing) {
    burst->GetObject().SetActive(false);
    burst->Show();
    EXPECT_EQ(burst->Bursts(), 0);
    EXPECT_EQ(burst->GetObject().ChildCount(), 0u);
}

TEST_F(StarPartyTest, StarsFlyOutwardsAndTheSeededGeneratorRepeatsTheBurst) {
    QvRandom::SetSeed(7);
    burst->Show();
    std::vector<StarParticle*> first = Stars();
    ASSERT_EQ(first.size(), 20u);
    const platform::render::Rect bounds = partyRect->ScreenBounds();
    const Vec2 centre{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
    std::vector<platform::Vec3> moves;
    for (StarParticle* star : first) {
        // This is the dot product of the star's offset from the centre and its move. For a star at
        // offset (100, 0), a move to the left makes it negative; a move along the border gives 0
        // and is allowed.
        const float outX = star->pos.x - centre.x, outY = star->pos.y - centre.y;
        EXPECT_GE(outX * star->move.x + outY * star->move.y, 0) << "away from the centre";
        EXPECT_GE(star->speed, 0.25f);
        EXPECT_LE(star->speed, 1.0f);
        moves.push_back(star->move);
    }
    // The first burst is removed at once, because stars left over from it would be counted in the
    // second list and shift the indices.
    for (StarParticle* star : first)
        Engine().DestroyImmediate(&star->GetObject());

    QvRandom::SetSeed(7);
    burst->Show();
    std::vector<StarParticle*> again = Stars();
    ASSERT_EQ(again.size(), moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(again[i]->move.x, moves[i].x) << i;
        EXPECT_EQ(again[i]->move.y, moves[i].y) << i;
    }
}

TEST_F(StarPartyTest, WithOnlyUpNoStarStartsDownwards) {
    platform::Object* holder = &burst->GetObject();
    for (int i = 0; i < 20; ++i) {
        platform::Object* object = Create("Star", holder);
        object->AddComponent<platform::ui::RectTransform>();
        auto* star = object->AddComponent<StarParticle>();
        // Set before Init, which picks the direction. The loop goes through all 20 places, so the
        // lower edge, where outwards would mean down, is covered too.
        star->onlyUp = true;
        star->Init(*partyRect, i, 20, 1, 1);
        EXPECT_GE(star->move.y, 0) << "star " << i << " of the perimeter";
    }
}

TEST_F(StarPartyTest, AStarFromTheCentreOnlyFalls) {
    // A rectangle without size puts the star on the centre, so there is no outward direction and
    // its move starts at zero. What it gains afterwards is the downward pull alone.
    partyRect->SetSizeDelta({0, 0});
    Step();
    burst->amount = 1;
    burst->Show();
    ASSERT_EQ(Stars().size(), 1u);
    StarParticle& star = *Stars()[0];
    EXPECT_EQ(star.move.x, 0);
    EXPECT_EQ(star.move.y, 0);
    const float startY = star.pos.y;
    Step(10);
    EXPECT_EQ(star.move.x, 0);
    EXPECT_LT(star.move.y, 0);
    EXPECT_LT(star.pos.y, startY);
}

TEST_F(StarPartyTest, TheBurstEndsWithItsLastStarAfterThreeSecondsPerSpeed) {
    burst->Show();
    std::vector<StarParticle*> stars = Stars();
    ASSERT_EQ(stars.size(), 20u);
    float longest = 0;
    // A star's life grows with its speed, so the one with the highest speed lasts longest and sets
    // the length of the burst.
    for (StarParticle* star : stars)
        longest = std::max(longest, star->speed * StarParticle::kSecondsPerSpeed);
    StepSeconds(longest - 0.05);
    EXPECT_GE(Stars().size(), 1u) << "the slowest star still shrinks";
    const StarParticle* last = Stars().back();
    EXPECT_LT(last->GetTransform().LocalScale().x, 0.01f);
    // This goes from 0.05 seconds before the end to 0.05 after it. The extra step lets destroyed
    // stars leave the holder, so that its child count drops to 0 as well.
    StepSeconds(0.1);
    Step();
    EXPECT_TRUE(Stars().empty());
    EXPECT_EQ(burst->GetObject().ChildCount(), 0u);
}

} // namespace
