/*
 * Eases the camera rig toward a height worked out afresh each frame from the crowd, the zones and
 * the end marker. LateUpdate advances the touch timer, gets the line from ComputeLine and damps
 * the rig toward it; m_State decides whether only y moves, z and pitch move too, or the rig stays
 * put. Init returns everything to the starting pose, which must therefore be recorded before
 * anything moves the rig. Level data comes in through the sources hooks.
 */
#include "crowd/camera/CrowdFollow.h"

#include "crowd/camera/SmoothDamp.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/SleepTimer.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/commons/TouchManager.h"
#include "level/build/LevelManager.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace Crowd {

namespace {
// Fills only the hooks still empty, so one set before Awake is kept. Each lambda looks the level
// up when called instead of capturing it, so a level that comes or goes later is handled, with an
// empty span when there is none.
void WireLevelSources(CrowdFollow::Sources& s) {
    if (!s.goodGuys)
        s.goodGuys = [] {
            const LevelManager* level = LevelManager::instance;
            return level ? std::span<IGuyController* const>(level->goodGuys)
                         : std::span<IGuyController* const>{};
        };
    if (!s.battleZones)
        s.battleZones = [] {
            const LevelManager* level = LevelManager::instance;
            return level ? level->BattleZones() : std::span<IBattleZone* const>{};
        };
    if (!s.moving)
        s.moving = [] {
            const QvGameManager* run = QvGameManager::Instance();
            return !run || run->state == GameState::game || run->state == GameState::raiding;
        };
}

// The zone interface is cast across to the component type to reach a transform; a zone that is not
// a component counts as lying at 0.
float ZoneY(const IBattleZone& zone) {
    const auto* component = dynamic_cast<const platform::Component*>(&zone);
    return component ? component->GetTransform().Position().y : 0;
}
} // namespace

void CrowdFollow::Awake() {
    s_instance = this;
    SetInstance(this);
    WireLevelSources(sources);
    m_Sleep = GetComponent<SleepTimer>();
    if (!m_Sleep) m_Sleep = GetObject().AddComponent<SleepTimer>();
    // These lists are refilled every frame and only cleared, so the reserved room spares
    // allocations during play.
    m_Ys.reserve(256);
    m_Guys.reserve(256);
    m_Zones.reserve(8);
    // The final zone hands over its end marker and starts the pyramid ending through these.
    ZoneWorld& zones = ZoneWorld::Current();
    // Looks the rig up at call time instead of capturing this, so a call made after the rig is
    // gone does nothing.
    zones.setEndLevelMarker = [](platform::Object* marker) {
        if (CrowdFollow* rig = instance()) rig->SetEndLevelMarker(marker);
    };
    zones.startPyramidEnding = [] {
        if (CrowdFollow* rig = instance()) rig->StartPyramidEnding();
    };
}

// Runs once, from whichever of Start and Init comes first. A second recording could store a rig
// that has already moved, or the runner view's distance as the normal one.
void CrowdFollow::TakeStartingPose() {
    if (m_StartTaken) return;
    m_StartingPos = GetTransform().Position();
    m_StartingRot = GetTransform().Rotation();
    m_NormalDistance = distance;
    m_StartTaken = true;
}

void CrowdFollow::Start() {
    TakeStartingPose();
    if (auto* touch = LudrekVantorel::Commons::Controls::TouchManager::instance) {
        // The callbacks capture this, so the tokens are kept for OnDestroy to remove them.
        m_DownToken = touch->OnTouchDown.Add([this] { TouchDown(); });
        m_UpToken = touch->OnTouchUp.Add([this] { TouchUp(); });
    }
}

void CrowdFollow::OnDestroy() {
    if (auto* touch = LudrekVantorel::Commons::Controls::TouchManager::instance) {
        touch->OnTouchDown.Remove(m_DownToken);
        touch->OnTouchUp.Remove(m_UpToken);
    }
    // If a newer rig has registered itself meanwhile, the zone hooks are left alone, since
    // clearing them would cut that rig off.
    if (s_instance.Get() == this) {
        s_instance.Reset();
        ZoneWorld& zones = ZoneWorld::Current();
        zones.setEndLevelMarker = nullptr;
        zones.startPyramidEnding = nullptr;
    }
    if (Instance() == this) SetInstance(nullptr);
}

void CrowdFollow::TouchUp() {
    m_IsDown = false;
    // Restarts the delay during which SmoothTime still gives the touch-down value.
    m_TransitionTimePassed = 0;
}

void CrowdFollow::SetLastTouch(const platform::Vec2& screen, const platform::Vec3& world) {
    m_LastTouchPos = screen;
    m_LastTouchWorldPos = world;
}

platform::Vec3 CrowdFollow::Position() const {
    return GetTransform().Position();
}

bool CrowdFollow::Sleeping() const {
    const SleepTimer* sleep = m_Sleep.Get();
    return sleep && sleep->Sleeping();
}

IGuyController* CrowdFollow::FrontGuy() const {
    // The handle lapses when the unit goes back to its pool, so a dead front unit is never read.
    platform::Object* front = m_FrontGuy.Get();
    return front ? front->GetComponent<GuyController>() : nullptr;
}

// Only switches the state; LateUpdate does the moving. The vertical velocity is kept, so the
// motion carries on without a jerk.
void CrowdFollow::StartPyramidEnding() {
    m_TargetPos = GetTransform().Position();
    m_State = CameraState::PyramidEnding;
}

void CrowdFollow::SetFog(bool on) {
    auto* renderer = GetEngine().FindService<platform::render::Renderer>();
    if (!renderer) return;
    platform::render::RenderSettings& settings = renderer->Settings();
    settings.fog = on;
    // Switching off leaves colour and density as they were.
    if (!on) return;
    settings.fogColor = runnerCamBgColor;
    settings.fogDensity = fogDensity;
}

// Replaces distance, which is why Init restores the normal value before it can get here. Only z
// and pitch change from the pose at hand; x and y are those of the start.
void CrowdFollow::ApplyRunnerView() {
    m_State = CameraState::Low;
    GetTransform().SetPosition({m_StartingPos.x, m_StartingPos.y, runnerContainerPosZ});
    const platform::Vec3 euler = GetTransform().EulerAngles();
    GetTransform().SetEulerAngles({runnerContainerRotX, euler.y, euler.z});
    distance = runnerContainerDistance;
    if (platform::render::Camera* camera = platform::render::Camera::Main()) {
        camera->SetBackgroundColor(runnerCamBgColor);
        camera->SetClipPlanes(camera->NearClipPlane(), runnerCamFarClipPlane);
    }
    SetFog(true);
}

void CrowdFollow::Init() {
    TakeStartingPose();
    distance = m_NormalDistance;
    if (m_State != CameraState::Normal) {
        m_State = CameraState::Normal;
        GetTransform().SetPositionAndRotation(m_StartingPos, m_StartingRot);
        SetFog(false);
    }
    m_FrontGuy.Reset();
    m_Velocity = m_VelocityZ = m_VelocityRot = 0;
    GetTransform().SetPosition(m_StartingPos);
    // Chosen so that the line plus distance equals the starting height: with a start at 5 and a
    // distance of 3 the line is 2. The rig thus rests until ComputeLine gives a finite line.
    m_CamY = m_StartingPos.y - distance;
    const std::function<bool()>& runner = sources.runnerView ? sources.runnerView : runnerViewEntry;
    if (runner && runner()) ApplyRunnerView();
}

// With the default values a held touch gives 1.5, and so does the first half second after release;
// from then on it is 0.5.
float CrowdFollow::SmoothTime() const {
    return m_IsDown || m_TransitionTimePassed < touchUpTimeDelay ? touchDownSmoothTime : touchUpSmoothTime;
}

float CrowdFollow::ComputeLine() {
    m_Ys.clear();
    m_Guys.clear();
    for (IGuyController* guy : sources.goodGuys ? sources.goodGuys() : std::span<IGuyController* const>{}) {
        if (!guy) continue;
        m_Guys.push_back(guy);
        // Pushed together with the unit, so an index into the heights is also an index into
        // m_Guys. Null units are left out of both.
        m_Ys.push_back(guy->Position().y);
    }
    m_Zones.clear();
    for (IBattleZone* zone : sources.battleZones ? sources.battleZones() : std::span<IBattleZone* const>{})
        m_Zones.push_back(zone ? ZoneCap{ZoneY(*zone), zone->Conquered(), true} : ZoneCap{0, false, false});
    std::optional<float> marker;
    if (const platform::Object* end = m_EndLevelMarker.Get()) marker = end->GetTransform().Position().y;
    LineRules rules;
    // A last touch with a screen y of 0 reads as no digging yet.
    rules.hasDug = m_LastTouchPos.y != 0;
    rules.finalBattleStarted = m_FinalBattleStarted;
    rules.battleZoneYOffset = battleZoneYOffset;
    rules.finalBattleZoneYOffset = finalBattleZoneYOffset;
    const LineResult line = FollowedLine(m_Ys, m_Zones, marker, rules);
    if (line.front >= 0) m_FrontGuy = &m_Guys[static_cast<size_t>(line.front)]->GuyObject();
    return line.line;
}

void CrowdFollow::LateUpdate() {
    // While the run holds the rig, the touch delay stands still too.
    if (sources.moving && !sources.moving()) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    m_TransitionTimePassed += dt;
    const float smooth = SmoothTime();
    if (m_State == CameraState::Low) return;
    m_YCheck = ComputeLine();
    // With no units the line is -infinity; the last finite one is then kept.
    if (std::isfinite(m_YCheck)) m_CamY = m_YCheck;
    // A NaN velocity would feed into every later step, so it is dropped here.
    if (std::isnan(m_Velocity)) m_Velocity = 0;
    platform::Transform& rig = GetTransform();
    platform::Vec3 p = rig.Position();
    if (m_State == CameraState::Normal) {
        p.y = SmoothDamp(p.y, m_CamY + distance, m_Velocity, smooth, maxSpeed, dt);
        rig.SetPosition(p);
        return;
    }
    // The pyramid ending.
    if (const IGuyController* front = FrontGuy()) {
        p.y = SmoothDamp(p.y, m_CamY + kPyramidDrop, m_Velocity, smooth, maxSpeed, dt);
        p.z = SmoothDamp(p.z, front->Position().z + kPyramidDepth, m_VelocityZ, smooth, maxSpeed, dt);
        rig.SetPosition(p);
    }
    const platform::Vec3 euler = rig.EulerAngles();
    // Brings the angle into a signed range so it can be compared with the negative target: -50 may
    // be read back as 310 and becomes -50 again, while 20 stays 20.
    float pitch = std::fmod(euler.x + 360.0f, 360.0f);
    if (pitch > 270) pitch -= 360;
    // The turn goes one way, downward in value, and stops at the target.
    if (pitch > kPyramidPitch) {
        pitch = SmoothDamp(pitch, kPyramidPitch, m_VelocityRot, smooth, 3 * maxSpeed, dt);
        rig.SetEulerAngles({pitch, euler.y, euler.z});
    }
}

} // namespace Crowd
