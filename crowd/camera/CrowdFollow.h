#pragma once
// The camera rig of the level run. After all updates it eases up the track behind the front of
// the player's crowd, held below every unconquered battle zone and the level's end marker; at
// the end pyramid it swings down and forward to frame the climbing crowd. The creatives
// panel's camera entry swaps it for a fixed, fogged runner view. The main camera is this
// object's or a child's; the rig moves, the camera rides along.
#include "crowd/camera/FollowLine.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shell/flow/CrowdContracts.h"

#include <functional>
#include <span>
#include <vector>

namespace Crowd {

class SleepTimer;

class CrowdFollow final : public platform::Component, public ICrowdFollow {
public:
    enum class CameraState { Normal = 0, PyramidEnding = 1, Low = 2 };
    static constexpr float kPyramidDrop = -10;
    static constexpr float kPyramidDepth = -7;
    static constexpr float kPyramidPitch = -52;

    // The rig of the current scene, or none.
    static CrowdFollow* instance() { return s_instance.Get(); }

    // What the rig reads of the level; Awake points each unset hook at the level run.
    struct Sources {
        // LevelManager::goodGuys.
        std::function<std::span<IGuyController* const>()> goodGuys;
        // LevelManager::BattleZones(), the final zone last.
        std::function<std::span<IBattleZone* const>()> battleZones;
        // The run loop lets the rig move (state game or raiding, or no run loop).
        std::function<bool()> moving;
        // The creatives panel's camera-angle entry is changed (unset: runnerViewEntry).
        std::function<bool()> runnerView;
    };
    // The creatives panel's camera-angle entry, set while the panel lives.
    static inline std::function<bool()> runnerViewEntry;
    Sources sources;

    // Template values.
    float touchDownSmoothTime = 1.5f;
    float touchUpSmoothTime = 0.5f;
    float touchUpTimeDelay = 0.5f;
    float maxSpeed = 30;
    float distance = 3;
    float battleZoneYOffset = -3;
    float finalBattleZoneYOffset = -5;
    float runnerContainerPosZ = -8;
    float runnerContainerRotX = -50;
    float runnerContainerDistance = -8;
    platform::Color runnerCamBgColor{1, 1, 1, 1};
    float runnerCamFarClipPlane = 50;
    float fogDensity = 0.04f;

    // ICrowdFollow.
    void Init() override;
    void SetFinalBattleStarted(bool started) override { m_FinalBattleStarted = started; }
    void SetLastTouch(const platform::Vec2& screen, const platform::Vec3& world) override;
    platform::Vec3 Position() const override;
    bool Sleeping() const override;

    // The final zone: the rig never follows past the marker, and the pyramid ending.
    void SetEndLevelMarker(platform::Object* marker) { m_EndLevelMarker = marker; }
    void StartPyramidEnding();
    void TouchDown() { m_IsDown = true; }
    void TouchUp();

    CameraState State() const { return m_State; }
    bool FinalBattleStarted() const { return m_FinalBattleStarted; }
    // The line followed now (the last finite one) and the front own unit, or none.
    float CamY() const { return m_CamY; }
    IGuyController* FrontGuy() const;
    float SmoothTime() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TakeStartingPose();
    float ComputeLine();
    void ApplyRunnerView();
    void SetFog(bool on);

    static inline platform::Handle<CrowdFollow> s_instance;

    platform::Handle<platform::Object> m_EndLevelMarker;
    platform::Handle<platform::Object> m_FrontGuy;
    platform::Handle<SleepTimer> m_Sleep;
    std::vector<float> m_Ys;
    std::vector<ZoneCap> m_Zones;
    std::vector<IGuyController*> m_Guys;
    CameraState m_State = CameraState::Normal;
    platform::Vec3 m_StartingPos;
    platform::Quat m_StartingRot;
    platform::Vec3 m_TargetPos;
    platform::Vec2 m_LastTouchPos;
    platform::Vec3 m_LastTouchWorldPos;
    float m_Velocity = 0;
    float m_VelocityZ = 0;
    float m_VelocityRot = 0;
    float m_TransitionTimePassed = 0;
    float m_YCheck = 0;
    float m_CamY = 0;
    // The template's height above the line; the runner view replaces it until the next Init.
    float m_NormalDistance = 0;
    Qor::Event<>::Token m_DownToken = 0;
    Qor::Event<>::Token m_UpToken = 0;
    bool m_IsDown = false;
    bool m_FinalBattleStarted = false;
    bool m_StartTaken = false;
};

} // namespace Crowd
