#include "crowd/units/GuyController.h"
#include "crowd/zones/MidBattleZoneUnits.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Crowd::GuyController;
using Crowd::MidZoneUnitSet;

class MidZoneUnitSetTest : public testing_support::HeadlessTest {
protected:
    GuyController* MakeGuy() {
        auto* guy = Create("Guy")->AddComponent<GuyController>();
        guy->ResetGuy();
        return guy;
    }
};

TEST_F(MidZoneUnitSetTest, AMemberLeavesWhenRemovedAndOnlyOnce) {
    MidZoneUnitSet set;
    GuyController* a = MakeGuy();
    GuyController* b = MakeGuy();
    EXPECT_TRUE(set.Add(*a));
    EXPECT_FALSE(set.Add(*a));
    EXPECT_TRUE(set.Add(*b));
    a->OnRemoved.Raise(*a);
    EXPECT_FALSE(set.Contains(*a));
    EXPECT_TRUE(set.Contains(*b));
    EXPECT_EQ(set.Size(), 1);
}

// A unit that began another life (its old handles read as missing) while in a zone's set keeps
// the set's handler; when the set goes first, the unit's next removal must not reach it.
TEST_F(MidZoneUnitSetTest, ASetThatWentFirstIsNotReachedByAUnitItCouldNotUnsubscribe) {
    GuyController* guy = MakeGuy();
    auto set = std::make_unique<MidZoneUnitSet>();
    ASSERT_TRUE(set->Add(*guy));
    guy->GetObject().RenewHandles();
    set.reset();
    guy->OnRemoved.Raise(*guy); // under the sanitizers a reach into the gone set fails here
    MidZoneUnitSet next;
    EXPECT_TRUE(next.Add(*guy));
    guy->OnRemoved.Raise(*guy);
    EXPECT_FALSE(next.Contains(*guy));
}

} // namespace
