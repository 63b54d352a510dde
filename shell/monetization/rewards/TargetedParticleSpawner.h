#pragma once
// Reward particles on the UI: a burst out of a point that flies out along random directions and
// homes in on a target (a currency counter) over each particle's life. Positions are screen
// pixels (origin bottom-left). The particle system here only emits on request and draws each
// live particle as a pooled image under its own rect; the spawner moves them after every update.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <span>
#include <vector>

namespace platform::ui {
class Image;
class RectTransform;
} // namespace platform::ui

namespace UI {

// A constant, a curve, or a pick between two of either by a per-particle fraction.
struct MinMaxCurve {
    enum class Mode { Constant, Curve, TwoConstants, TwoCurves };
    Mode mode = Mode::Constant;
    float constant = 0, constantMin = 0, constantMax = 0;
    platform::tween::AnimationCurve curve, curveMin, curveMax;

    float Evaluate(float time, float fraction) const;
};

struct UIParticle {
    platform::Vec3 position;
    platform::Vec3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;
    uint32_t randomSeed = 0;
    platform::Vec4 customData1; // start
    platform::Vec4 customData2; // target
};

class UIParticleSystem final : public platform::Component {
public:
    static constexpr size_t kMaxParticles = 1000;

    float startLifetime = 1;
    platform::Vec2 startSize{48, 48};
    platform::Color color{1, 0.85f, 0.25f, 1};
    std::string sprite; // none: a round dot
    // The UI-particle scale k: positions are divided by it on the way in.
    float scale = 1;

    UIParticleSystem();
    // Dropped (logged once) when the system is full.
    bool Emit(platform::Vec3 position, platform::Vec3 velocity);
    std::span<UIParticle> Particles() { return {m_Particles.data(), m_Count}; }
    size_t ParticleCount() const { return m_Count; }
    // The system's own screen position (its rect's pivot), or the origin before the first layout.
    platform::Vec3 Position() const;

    void Update() override;
    // Places one image per live particle.
    void SyncImages();

private:
    platform::ui::RectTransform* Rect() const;
    std::vector<UIParticle> m_Particles;
    size_t m_Count = 0;
    std::vector<platform::Handle<platform::ui::Image>> m_Images;
    bool m_WarnedFull = false;
};

class DelayedCallback {
public:
    DelayedCallback(float delay, std::function<void()> callback)
        : m_Delay(delay), m_Callbak(std::move(callback)) {}
    // Adds the frame's game time; true (and called) once the delay is reached.
    bool TryToCall(float deltaTime);
    void ForceCall() {
        if (m_Callbak) m_Callbak();
    }

private:
    float m_Delay;
    std::function<void()> m_Callbak;
    float m_elapsedTime = 0;
};

class TargetedParticleSpawner final : public platform::Component {
public:
    platform::Handle<UIParticleSystem> m_ParticleSystem;
    platform::Handle<platform::ui::RectTransform> m_Target;
    MinMaxCurve m_AttractionCurve;
    MinMaxCurve m_SpeedFactor;
    float m_ShapeAngle = 360;
    float m_ShapeDirection = 0;
    bool m_LifetimeDependingOnDistance = false;

    TargetedParticleSpawner();

    void EmitParticleAtPosition(platform::Vec3 pixelPosition, int amount,
                                std::function<void()> onParticleDead = {});
    void EmitParticleAtPositionToTarget(platform::Vec3 pixelPosition, platform::Vec3 targetPixelPosition,
                                        int amount, std::function<void()> onParticleDead = {});
    platform::Vec3 TransformPosition(platform::Vec3 pixelPosition) const;
    platform::Vec2 RandomSpawnDirection() const;
    void SpawnParticles();
    void DoAllDelayedCalls();
    size_t PendingCallbacks() const { return m_DelayedCallbacks.size(); }

    void Update() override;
    void LateUpdate() override;

private:
    platform::Vec3 TargetPosition() const;
    std::vector<DelayedCallback> m_DelayedCallbacks;
};

} // namespace UI
