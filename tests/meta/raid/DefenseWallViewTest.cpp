// The wall's damage look: which segments stand at a given life, and which one falls or flashes
// as hits come in.
#include "meta/raid/DefenseWallViewController.h"
#include "meta/raid/RaidBuildingView.h"

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/Headless.h"

#include <string>

namespace {

class DefenseWallViewTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::Object* wall = Create("Wall");
        wall->SetActive(false); // wakes with its fields set
        view = wall->AddComponent<Raid::RaidBuildingView>();
        walls = wall->AddComponent<Raid::DefenseWallViewController>();
        for (int i = 0; i < 5; ++i)
            walls->visualParts.emplace_back(Create(("Segment" + std::to_string(i)).c_str(), wall)
                                                ->AddComponent<platform::render::MeshRenderer>());
        walls->buildingController = view;
        wall->SetActive(true);
    }
    // "x" for a shown segment, "." for a fallen one, lowest index first.
    std::string Shown() const {
        std::string out;
        for (const auto& part : walls->visualParts)
            out += part->GetObject().ActiveSelf() ? 'x' : '.';
        return out;
    }
    Raid::RaidBuildingView* view = nullptr;
    Raid::DefenseWallViewController* walls = nullptr;
};

TEST_F(DefenseWallViewTest, TheLowSegmentsFallFirstWithHalvesRoundedToEven) {
    struct Case {
        float life;
        const char* shown;
    };
    for (Case c : {Case{1, "xxxxx"}, Case{0.6f, "..xxx"}, Case{0.625f, "..xxx"}, Case{0.875f, "xxxxx"},
                   Case{0.1f, "....x"}, Case{0, "....."}}) {
        walls->InitializeVisuals(c.life);
        EXPECT_EQ(Shown(), c.shown) << "life " << c.life;
    }
}

TEST_F(DefenseWallViewTest, AHitDropsOneSegmentAtMostAndLaterHitsFlashTheNextOne) {
    walls->TakeDamage(0.7f); // 4 − round(2.8) = 1: segment 0 falls
    EXPECT_EQ(Shown(), ".xxxx");
    EXPECT_EQ(walls->LastPartIndex(), 1);
    walls->TakeDamage(0.65f); // still 1: segment 1 flashes and stays
    EXPECT_EQ(Shown(), ".xxxx");

    walls->InitializeVisuals(1);
    walls->TakeDamage(0.1f); // a big drop still drops only the next segment
    EXPECT_EQ(Shown(), ".xxxx");
    EXPECT_EQ(walls->LastPartIndex(), 4);

    view->NotifyDestroyed();
    EXPECT_EQ(Shown(), ".....");
}

} // namespace
