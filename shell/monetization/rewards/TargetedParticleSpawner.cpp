/*
 * Flies bursts of particles from a point to a target and draws them as UI images. The spawner asks
 * UIParticleSystem::Emit for particles, then stamps each new one with its start and target pixels.
 * The system's Update ages them and drops the dead; the spawner's LateUpdate computes the
 * positions and then calls SyncImages to show them. The onParticleDead callbacks run on timers of
 * the spawner's own, set to the particle's lifetime at emission, and do not watch the particle
 * itself.
 */
#include "shell/monetization/rewards/TargetedParticleSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"

#include <algorithm>
#include <cmath>

namespace UI {

using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {
Vec3 Xyz(Vec4 v) {
    return {v.x, v.y, v.z};
}
Vec4 Xyzw(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
} // namespace

float MinMaxCurve::Evaluate(float time, float fraction) const {
    switch (mode) {
    case Mode::Constant:
        return constant;
    case Mode::Curve:
        return curve.Evaluate(time);
    case Mode::TwoConstants:
        // A fixed fraction keeps a particle on the same pick: min 2, max 4 and fraction 0.25 give
        // 2.5.
        return constantMin + (constantMax - constantMin) * fraction;
    case Mode::TwoCurves: {
        const float a = curveMin.Evaluate(time);
        return a + (curveMax.Evaluate(time) - a) * fraction;
    }
    }
    return constant;
}

UIParticleSystem::UIParticleSystem() {
    // Sized once and never resized, so spans from Particles() keep pointing at valid storage. Only
    // the first m_Count slots are live.
    m_Particles.resize(kMaxParticles);
}

platform::ui::RectTransform* UIParticleSystem::Rect() const {
    return GetObject().GetComponent<platform::ui::RectTransform>();
}

Vec3 UIParticleSystem::Position() const {
    platform::ui::RectTransform* rect = Rect();
    if (!rect || !rect->IsLaidOut()) return {};
    const Vec2 p = rect->LocalToScreen().Apply({0, 0});
    return {p.x, p.y, 0};
}

bool UIParticleSystem::Emit(Vec3 position, Vec3 velocity) {
    if (m_Count == kMaxParticles) {
        if (!m_WarnedFull)
            platform::log::Warningf("UIParticleSystem '{}': full, particles dropped", GetObject().Path());
        m_WarnedFull = true;
        return false;
    }
    UIParticle& p = m_Particles[m_Count++];
    // The slot may still hold a dead particle's data, so it is reset before being filled.
    p = UIParticle{};
    p.position = position;
    p.velocity = velocity;
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.randomSeed = static_cast<uint32_t>(platform::Random::Range(0, 1 << 30));
    return true;
}

void UIParticleSystem::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    size_t kept = 0;
    for (size_t i = 0; i < m_Count; ++i) {
        UIParticle& p = m_Particles[i];
        p.remainingLifetime -= dt;
        // Packs survivors to the front in their order; kept never passes i, so no unread particle
        // is overwritten. With the middle one of three dead, the third moves to slot 1 and the
        // count becomes 2. Zero lifetimes are dropped too, as LateUpdate divides by startLifetime.
        if (p.remainingLifetime > 0 && p.startLifetime > 0) m_Particles[kept++] = p;
    }
    m_Count = kept;
}

void UIParticleSystem::SyncImages() {
    platform::ui::RectTransform* rect = Rect();
    // The pool grows to the largest count seen and is then reused, surplus images being switched
    // off. Colour, sprite and corner radius are set only here, so later changes to them reach new
    // images alone, while startSize is applied on every sync.
    while (m_Images.size() < m_Count) {
        platform::Object* o = GetEngine().CreateObject("Particle", &GetObject());
        o->AddComponent<platform::ui::RectTransform>();
        auto* image = o->AddComponent<platform::ui::Image>();
        image->SetRaycastTarget(false);
        image->SetColor(color);
        if (sprite.empty())
            image->SetCornerRadius(startSize.x / 2);
        else if (auto found = GetEngine().Service<platform::ui::UiService>().Sprites().Find(sprite))
            image->SetSprite(*found);
        m_Images.emplace_back(image);
    }
    for (size_t i = 0; i < m_Images.size(); ++i) {
        platform::ui::Image* image = m_Images[i].Get();
        if (!image) continue;
        const bool live = i < m_Count;
        image->GetObject().SetActive(live);
        if (!live) continue;
        Vec2 local;
        const Vec3 at = m_Particles[i].position;
        if (!rect || !rect->ScreenToLocal({at.x, at.y}, local)) continue;
        auto* node = image->GetObject().GetComponent<platform::ui::RectTransform>();
        const platform::render::Rect box = rect->LocalRect();
        // Turns the local point into an offset from the centre of the rect's box: with box.x 0 and
        // box.w 100, a local x of 70 becomes 20.
        node->Place({0.5f, 0.5f}, local - Vec2{box.x + box.w / 2, box.y + box.h / 2}, startSize);
    }
}

// Does not disarm itself: after true the caller must discard the entry, or the next call would run
// the callback again. A delay of 0 fires on the first call.
bool DelayedCallback::TryToCall(float deltaTime) {
    m_elapsedTime += deltaTime;
    if (m_elapsedTime < m_Delay) return false;
    ForceCall();
    return true;
}

TargetedParticleSpawner::TargetedParticleSpawner() {
    m_AttractionCurve.mode = MinMaxCurve::Mode::Curve;
    m_AttractionCurve.curve = platform::tween::AnimationCurve::Linear(0, 0, 1, 1);
    m_SpeedFactor.constant = 1;
}

Vec3 TargetedParticleSpawner::TransformPosition(Vec3 pixelPosition) const {
    const UIParticleSystem* system = m_ParticleSystem.Get();
    if (!system) return pixelPosition;
    const Vec3 p = system->Position();
    const Vec3 s = system->GetTransform().LocalScale();
    const float k = system->scale != 0 ? system->scale : 1;
    const Vec3 d = pixelPosition - p;
    // Scales the offset from the system's position, not the pixel itself: system at x 100, pixel
    // at 300, local scale 1 and k 2 give 200. A scale of 0 counts as 1 to avoid dividing by zero.
    return p + Vec3{s.x * d.x, s.y * d.y, s.z * d.z} / k;
}

Vec2 TargetedParticleSpawner::RandomSpawnDirection() const {
    const float r = platform::Random::Range(0.0f, 1.0f);
    // Centres the spread on m_ShapeDirection: an angle of 90 and a direction of 90 cover 45 to 135
    // degrees, and r = 0.25 gives 67.5.
    const float theta = ((r - 0.5f) * m_ShapeAngle + m_ShapeDirection) * platform::Deg2Rad;
    return {std::cos(theta), std::sin(theta)};
}

Vec3 TargetedParticleSpawner::TargetPosition() const {
    platform::ui::RectTransform* target = m_Target.Get();
    if (!target || !target->IsLaidOut()) return {};
    const platform::render::Rect r = target->ScreenBounds();
    return {r.x + r.w / 2, r.y + r.h / 2, 0};
}

void TargetedParticleSpawner::EmitParticleAtPosition(Vec3 pixelPosition, int amount,
                                                     std::function<void()> onParticleDead) {
    EmitParticleAtPositionToTarget(pixelPosition, TargetPosition(), amount, std::move(onParticleDead));
}

void TargetedParticleSpawner::EmitParticleAtPositionToTarget(Vec3 pixel, Vec3 target, int amount,
                                                             std::function<void()> onParticleDead) {
    UIParticleSystem* system = m_ParticleSystem.Get();
    if (!system || amount <= 0) return;
    const Vec3 e = TransformPosition(pixel);
    const size_t first = system->ParticleCount();
    for (int i = 0; i < amount; ++i) {
        const Vec2 direction = RandomSpawnDirection();
        if (!system->Emit(e, {direction.x, direction.y, 0})) break;
    }
    // Holds only what was really emitted: with 995 live particles and an amount of 10, five fit,
    // so five are stamped and at most five callbacks are queued.
    std::span<UIParticle> fresh = system->Particles().subspan(first);
    const float distance = m_LifetimeDependingOnDistance ? (TransformPosition(target) - e).Length() : 1;
    for (UIParticle& p : fresh) {
        // Stored untransformed because LateUpdate applies TransformPosition every frame; storing e
        // here would scale the offset twice.
        p.customData1 = Xyzw(pixel);
        p.customData2 = Xyzw(target);
        if (m_LifetimeDependingOnDistance) {
            // With this option startLifetime acts as seconds per unit of distance: 0.002 over 500
            // pixels lives 1 second. Both values scale together so that progress still starts at
            // 0.
            p.startLifetime *= distance;
            p.remainingLifetime *= distance;
        }
        if (onParticleDead) m_DelayedCallbacks.emplace_back(p.startLifetime, onParticleDead);
    }
}

void TargetedParticleSpawner::SpawnParticles() {
    if (UIParticleSystem* system = m_ParticleSystem.Get())
        EmitParticleAtPositionToTarget(system->Position(), TargetPosition(), 10);
}

void TargetedParticleSpawner::DoAllDelayedCalls() {
    // Taken out first so that a callback which emits again appends to the emptied member, not to
    // the list being walked. Those new entries stay pending.
    std::vector<DelayedCallback> pending = std::move(m_DelayedCallbacks);
    m_DelayedCallbacks.clear();
    for (DelayedCallback& call : pending)
        call.ForceCall();
}

void TargetedParticleSpawner::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    // Walks backwards so an erase shifts only entries already visited. Callbacks due in the same
    // frame therefore run newest first.
    for (size_t i = m_DelayedCallbacks.size(); i-- > 0;)
        if (m_DelayedCallbacks[i].TryToCall(dt))
            m_DelayedCallbacks.erase(m_DelayedCallbacks.begin() + static_cast<long>(i));
}

void TargetedParticleSpawner::LateUpdate() {
    UIParticleSystem* system = m_ParticleSystem.Get();
    if (!system) return;
    const Vec3 origin = system->Position();
    for (UIParticle& p : system->Particles()) {
        const Vec3 is = TransformPosition(Xyz(p.customData1));
        const Vec3 ts = TransformPosition(Xyz(p.customData2));
        if (Vec3::Distance(p.position, ts) <= 0.01f) continue;
        const Vec3 d = ts - origin;
        const float t = 1 - p.remainingLifetime / p.startLifetime;
        // Derived from the stored seed, so it stays the same for the particle's whole life,
        // between 0 and 0.99.
        const float f = static_cast<float>(p.randomSeed % 100) / 100.0f;
        const float v = d.Length() / p.startLifetime * m_SpeedFactor.Evaluate(t, f);
        const Vec3 u = p.velocity.Length() > 0.00001f ? p.velocity.Normalized() : Vec3{};
        const Vec3 line = is + u * v * (p.startLifetime - p.remainingLifetime);
        const float a = std::clamp(m_AttractionCurve.Evaluate(t, f), 0.0f, 1.0f);
        // Blends the straight outward flight with the target, recomputed from the start point so
        // no error builds up between frames. Start and system at x 0, target at 600, life 2 s, 0.5
        // s elapsed, direction -x: v is 300, line is -150, a is 0.25, giving -150 + 750 * 0.25 =
        // 37.5. At a = 1 the particle sits on the target.
        p.position = line + (ts - line) * a;
    }
    system->SyncImages();
}

} // namespace UI
