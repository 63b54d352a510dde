// The creatives panel's size entries as a reset unit sees them: a factor of the regular size
// for its own faction only, never for a large knight.
#include "tests/crowd/units/CrowdFixture.h"

#include "crowd/units/UnitWorld.h"

namespace {

using Crowd::GuyController;

class SizeOverride : public crowd_test::CrowdTest {
protected:
    void TearDown() override {
        Crowd::UnitWorld::Current().sizeOverride = nullptr;
        CrowdTest::TearDown();
    }
};

TEST_F(SizeOverride, AResetUnitTakesItsFactionsFactorOfTheRegularSize) {
    Crowd::UnitWorld::Current().sizeOverride = [](bool good) -> std::optional<float> {
        return good ? std::optional<float>(2.5f) : std::nullopt;
    };
    struct Case {
        const char* kind;
        float scale;
    };
    for (const Case& c : {Case{"GoodGuy", 2.5f * GuyController::RegularKnightSize},
                          Case{crowd_test::kBadGuy, GuyController::RegularKnightSize},
                          Case{"LargeKnight", GuyController::LargeKnightSize}}) {
        GuyController* guy = Spawn(c.kind, {0, 0, 0});
        guy->ResetGuy();
        EXPECT_FLOAT_EQ(guy->GetTransform().LocalScale().x, c.scale) << c.kind;
    }
}

} // namespace
