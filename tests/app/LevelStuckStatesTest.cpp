// The whole game started headless and driven into the states a player got stuck in: every
// level ends (won, lost, or lost by the visibility timer), and a retried level starts afresh.
#include "app/GameStart.h"
#include "crowd/units/GuyController.h"
#include "crowd/zones/MidBattleZone.h"
#include "level/build/LevelManager.h"
#include "level/build/WorldObject.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/GameOverScreen.h"
#include "level/hud/GameScreen.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunPlayerDataHost.h"
#include "level/run/RunViews.h"
#include "level/terrain/Poly.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "original/offers/ReviveScreen.h"
#include "original/upgrades/UpgradeScreen.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Geometry.h"
#include "tests/app/WholeGameTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Level::IRunViews;
using Level::RunView;
using platform::Vec2;
using platform::Vec3;

class LevelStuckStatesTest : public app_test::WholeGameTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app::Options options;
        options.headless = true;
        ASSERT_TRUE(app::StartGame(Engine(), options));
        ASSERT_TRUE(StepUntil(10, LevelWaiting)) << "no level waited for its start in ten seconds";
        StepSeconds(1); // the whole starting crowd is out
    }

    static QvGameManager& Run() { return *QvGameManager::Instance(); }
    static LevelManager& Builder() { return *LevelManager::instance; }
    static bool LevelWaiting() {
        QvGameManager* run = QvGameManager::Instance();
        return run && run->state == GameState::mainMenu && LevelManager::instance &&
               !LevelManager::instance->goodGuys.empty() && IRunViews::Get().IsShown(RunView::ClassicScreen);
    }
    // A retry passes the upgrade screen on its way to the start screen; the player plays on.
    static bool PastUpgradesAtStart() {
        Original::UpgradeScreen* upgrades = Original::UpgradeScreen::view();
        if (upgrades && upgrades->active()) upgrades->CloseButtonTapped();
        return LevelWaiting();
    }
    static bool Ended() {
        const GameState state = Run().state;
        return state == GameState::levelCompleted ||
               (state == GameState::gameover && IRunViews::Get().IsShown(RunView::GameOverScreen));
    }
    // Steps at most `seconds` of game time until `done` holds; whether it did.
    bool StepUntil(double seconds, const std::function<bool()>& done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame)
            Step();
        return done();
    }
    void StartLevel() {
        Run().ClickScreen();
        ASSERT_EQ(Run().state, GameState::game);
    }
    static void DeclineRevive() {
        if (IRunViews::Get().IsShown(RunView::ReviveScreen)) Original::ReviveScreen::view()->Decline();
    }
    static std::string Describe() {
        std::string out;
        for (auto* g : Builder().goodGuys)
            out += " good(" + std::to_string(g->Position().x) + "," + std::to_string(g->Position().y) + " s" +
                   std::to_string(static_cast<int>(g->State())) + " v" + std::to_string(g->IsVisible()) + ")";
        for (auto* g : Builder().badGuys)
            out += " bad(" + std::to_string(g->Position().x) + "," + std::to_string(g->Position().y) + " s" +
                   std::to_string(static_cast<int>(g->State())) + ")";
        return out;
    }
    // A wall of the track's own layer between two x and two y.
    void Wall(float x0, float x1, float y0, float y1) {
        platform::Object* wall = Engine().CreateObject("TestWall");
        wall->GetTransform().SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
        wall->SetLayer(platform::physics::LayerNumber::Map);
        wall->AddComponent<platform::physics::BoxCollider2D>()->SetSize({x1 - x0, y1 - y0});
    }
    static void WipeCrowd() {
        const std::vector<Crowd::IGuyController*> crowd = Builder().goodGuys;
        for (Crowd::IGuyController* guy : crowd)
            guy->Die(false, true);
    }
    // The area of sand left, world units squared.
    static double SandArea() {
        double area = 0;
        std::vector<Delvo::Poly*> cells;
        WorldObject::Instance()->BushParent().GetComponentsInChildren<Delvo::Poly>(cells);
        for (const Delvo::Poly* cell : cells)
            if (cell->GetObject().ActiveInHierarchy() && !cell->GetObject().IsDestroyed()) area += cell->area;
        return area;
    }
};

TEST_F(LevelStuckStatesTest, AWipedCrowdEndsTheLevelWithinASecondAndTheDeclinedReviveShowsTheLoss) {
    StartLevel();
    StepSeconds(1.5);
    WipeCrowd();
    ASSERT_TRUE(StepUntil(1.1, [] { return Run().state == GameState::gameover; }));
    EXPECT_TRUE(IRunViews::Get().IsShown(RunView::ReviveScreen));
    // The offer counts down five seconds before the loss shows.
    StepSeconds(4);
    EXPECT_TRUE(IRunViews::Get().IsShown(RunView::ReviveScreen));
    DeclineRevive();
    EXPECT_TRUE(Ended());
}

TEST_F(LevelStuckStatesTest, ACrowdWhoseEnemiesStandBehindAWallStillReachesAnEnd) {
    StartLevel();
    // A group of enemies penned in by walls beside the first level's open lane, and the crowd
    // just below them, in the group's battle: no unit can reach them.
    Wall(-2.4f, -0.6f, 12.9f, 13.1f);
    Wall(-2.4f, -0.6f, 9.3f, 9.5f);
    Wall(-2.6f, -2.4f, 9.3f, 13.1f);
    Wall(-0.6f, -0.4f, 9.3f, 13.1f);
    platform::Object* pen = Engine().CreateObject("PennedEnemies");
    pen->GetTransform().SetPosition({-1.5f, 11.2f, 0});
    auto* zone = pen->AddComponent<Crowd::MidBattleZone>();
    zone->enemiesCount = 4;
    zone->spawnRadius = 0.4f;
    zone->Init();
    ASSERT_EQ(zone->ZoneBadGuyCount(), 4);
    // The sand between the lane's top and the final zone, dug open.
    Delvo::RuntimeCircleClipper::Instance()->CutRoundedLine(Vec2{0, 18}, Vec2{0, 21}, 0.6f);
    int i = 0;
    for (Crowd::IGuyController* guy : Builder().goodGuys) {
        guy->SetPosition(
            {0.2f + 0.1f * static_cast<float>(i % 8), 7.0f + 0.3f * static_cast<float>(i / 8), 0});
        ++i;
        if (auto* unit = dynamic_cast<Crowd::GuyController*>(guy)) zone->OnZoneEnter(*unit);
    }
    EXPECT_TRUE(StepUntil(150,
                          [] {
                              DeclineRevive();
                              return Ended();
                          }))
        << "state " << static_cast<int>(Run().state) << Describe();
}

// A crowd pinned where no digging frees it once the final battle has begun (the idle timer is off
// then): self-play gives the level up and restarts it rather than holding the run for good.
TEST_F(LevelStuckStatesTest, SelfPlayRestartsALevelPinnedPastTheFinalBattlesStart) {
    Level::RunPlayerDataHost::SetSelfPlaying(true);
    StartLevel();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Crowd::IGuyController* guy : Builder().goodGuys) {
        const Vec3 p = guy->Position();
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    x0 -= 0.6f, x1 += 0.6f, y0 -= 0.6f, y1 += 0.6f;
    Wall(x0, x1, y1, y1 + 0.2f);
    Wall(x0, x1, y0 - 0.2f, y0);
    Wall(x0 - 0.2f, x0, y0, y1);
    Wall(x1, x1 + 0.2f, y0, y1);
    Run().FinalBattleStarts();
    auto gaveUp = [this] { return logs.Contains("self-play: no result"); };
    EXPECT_FALSE(StepUntil(QvGameManager::kSelfPlayGiveUpSeconds - 10, gaveUp));
    EXPECT_EQ(Run().state, GameState::game) << Describe();
    ASSERT_TRUE(StepUntil(20, gaveUp)) << "state " << static_cast<int>(Run().state) << Describe();
    // The restart's interstitial plays, then the level is built afresh.
    EXPECT_TRUE(StepUntil(20, [] { return Run().state == GameState::mainMenu; }));
}

TEST_F(LevelStuckStatesTest, ARetriedLevelStartsOnWholeSandAtItsStartScreen) {
    const double whole = SandArea();
    ASSERT_GT(whole, 100);
    StartLevel();
    // A channel up the sand beside the open lane, as a finger digs it.
    auto* digger = Delvo::RuntimeCircleClipper::Instance();
    for (float y = -2; y < 20; y += 0.5f)
        digger->CutRoundedLine(Vec2{2.2f, y}, Vec2{2.2f, y + 0.5f}, 0.6f);
    Step();
    ASSERT_LT(SandArea(), whole - 5);
    ASSERT_TRUE(StepUntil(2, [] {
        WipeCrowd();
        return Run().state == GameState::gameover;
    }));
    DeclineRevive();
    ASSERT_TRUE(StepUntil(2, [] { return Level::Hud::GameOverScreen::view()->RetryShown(); }));
    Level::Hud::GameOverScreen::view()->RestartButtonTapped();
    ASSERT_TRUE(StepUntil(10, PastUpgradesAtStart)) << "the retry showed no start screen";
    EXPECT_NEAR(SandArea(), whole, 0.01);
    // The same from the in-level restart button.
    StartLevel();
    for (float y = -2; y < 20; y += 0.5f)
        digger->CutRoundedLine(Vec2{-2.2f, y}, Vec2{-2.2f, y + 0.5f}, 0.6f);
    Step();
    ASSERT_LT(SandArea(), whole - 5);
    Level::Hud::GameScreen::view()->RestartButtonTapped();
    ASSERT_TRUE(StepUntil(10, PastUpgradesAtStart)) << "the restart showed no start screen";
    EXPECT_NEAR(SandArea(), whole, 0.01);
}

TEST_F(LevelStuckStatesTest, TheFirstStrokeDigsWhereTheFingerWentEvenAsItStartsTheLevel) {
    // A finger drawn up the sand beside the crowd, at a finger's pace: the swipe that starts the
    // level must not swing the view away under it.
    platform::render::Camera* camera = platform::render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto& input = Engine().Service<platform::input::Input>();
    const Vec3 from{2.2f, -1.6f, -0.5f};
    const Vec3 to{2.2f, 1.6f, -0.5f};
    const Vec2 screenFrom = camera->WorldToScreenPoint(from).xy();
    const Vec2 screenTo = camera->WorldToScreenPoint(to).xy();
    const float rigBefore = camera->GetTransform().Position().y;
    constexpr int kFrames = 72; // 1.2 s
    for (int i = 0; i <= kFrames; ++i) {
        const float t = static_cast<float>(i) / kFrames;
        input.SetPointer(true, screenFrom + (screenTo - screenFrom) * t);
        Step();
    }
    input.SetPointer(false, screenTo);
    Step();
    EXPECT_EQ(Run().state, GameState::game) << "the stroke started the level";
    EXPECT_LT(std::fabs(camera->GetTransform().Position().y - rigBefore), 0.5f);
    // Where the finger was lifted is, in the world, where it was aimed.
    const std::optional<Vec3> landed =
        camera->ScreenToPlanePoint(screenTo, platform::render::Plane({0, 0, -1}, -0.5f));
    ASSERT_TRUE(landed.has_value());
    EXPECT_LT((Vec2{landed->x, landed->y} - Vec2{to.x, to.y}).Length(), 0.3f);
}

} // namespace
