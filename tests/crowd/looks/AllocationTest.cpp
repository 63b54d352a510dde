// The per-frame work of looks, animation and the camera runs for thousands of units: once the
// crowd is set up, it must not touch the heap.
#include "tests/crowd/looks/LooksFixture.h"

#include "crowd/camera/CrowdFollow.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> g_News{0};
} // namespace

void* operator new(std::size_t size) {
    ++g_News;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Crowd::GuyController;

class PerFrame : public looks_test::LooksTest {};

TEST_F(PerFrame, DressedUnitsHealthBarsAndTheCameraAllocateNothingOnceSetUp) {
    std::vector<Crowd::IGuyController*> guys;
    for (int i = 0; i < 200; ++i) {
        const bool archer = i % 10 == 0;
        GuyController* guy =
            Dressed(archer ? "GoodArcher" : "GoodGuy", archer ? "Looks/GoodArcherLook" : "Looks/GoodGuyLook",
                    archer ? "Looks/GoodArcherCuteLook" : "Looks/GoodGuyCuteLook",
                    {static_cast<float>(i % 20) * 0.8f, static_cast<float>(i / 20) * 0.8f, 0});
        ASSERT_NE(guy, nullptr);
        guys.push_back(guy);
    }
    GuyController* boss = Dressed(crowd_test::kBoss, "Looks/BadBossLook", "Looks/BadBossLook", {0, 30, 0});
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->Looks()->HasHealthBar());
    platform::Object* rigObject = Create("Rig");
    auto* rig = rigObject->AddComponent<Crowd::CrowdFollow>();
    rig->sources.goodGuys = [&guys] { return std::span<Crowd::IGuyController* const>(guys); };
    rig->sources.moving = [] { return true; };
    rig->sources.runnerView = [] { return false; };
    Step(30); // everything has woken, sampled its body and sized its buffers

    // Whole frames: units, their clocks and limbs, the boss bar, the rig, physics and render.
    const long before = g_News.load();
    Step(30);
    EXPECT_EQ(g_News.load() - before, 0);
}

} // namespace
