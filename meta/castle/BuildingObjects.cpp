/*
 * Plays a building's events as visuals, scale tweens and feedback. On Awake the view finds its
 * event hub and subscribes one handler per event, keeping the tokens so OnDestroy can take them
 * back. The handlers switch visuals, restart effects and punch the root around the scale stored at
 * Awake. Repair is the one that takes time: it waits as a routine for the repair effect's timer,
 * then swaps the visuals and calls back whoever asked.
 */
#include "meta/castle/BuildingObjects.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/TweenEngine.h"
#include "shell/feedback/FeedbackData.h"

#include <cmath>
#include <numbers>

namespace Castle {

namespace {
void Play(FeedbackData* feedback) {
    if (feedback) feedback->Play();
}
// Deactivate then activate, so an effect plays from its start.
void Restart(platform::Object* effect) {
    if (!effect) return;
    effect->SetActive(false);
    effect->SetActive(true);
}
void Show(platform::Object* object, bool on) {
    if (object) object->SetActive(on);
}
} // namespace

void BuildingController::Awake() {
    if (platform::Object* group = AvatarGroup.Get()) group->SetActive(false);
}

void RepairVfxController::StartRepair() {
    IsComplete = false;
    m_Elapsed = 0;
}

void RepairVfxController::Update() {
    // IsComplete starts out true, so the timer stays idle until StartRepair clears it.
    if (IsComplete) return;
    m_Elapsed += GetEngine().GetTime().DeltaTime();
    if (m_Elapsed >= duration) NotifyComplete();
}

void BuildingViewController::Awake() {
    // Must be read before a punch moves the scale, since each later punch starts from and returns
    // to this value.
    if (platform::Object* r = root.Get()) m_RestScale = r->GetTransform().LocalScale();
    BuildingController* c = controller.Get();
    if (!c) c = GetComponent<BuildingController>();
    if (!c) return;
    controller = c;
    m_Tokens[0] = c->OnBuild.Add([this] { Build(); });
    m_Tokens[1] = c->OnUpgrade.Add([this] { Upgrade(); });
    m_Tokens[2] = c->OnCollect.Add([this] { Collect(); });
    m_Tokens[3] = c->OnDamaged.Add([this](BuildingController&) { Damaged(); });
    m_Tokens[4] = c->OnDestroyed.Add([this] { Destroyed(); });
    m_Tokens[5] = c->OnDown.Add([this] { Down(); });
    m_Tokens[6] =
        c->OnRepair.Add([this](std::function<void()> done) { StartRoutine(Repair(std::move(done))); });
    m_Subscribed = true;
}

void BuildingViewController::OnDestroy() {
    if (platform::Object* r = root.Get()) platform::tween::TweenEngine::Get().Kill(r);
    BuildingController* c = controller.Get();
    // Without a hub Awake subscribed nothing, and there are no tokens to give back.
    if (!m_Subscribed || !c) return;
    c->OnBuild.Remove(m_Tokens[0]);
    c->OnUpgrade.Remove(m_Tokens[1]);
    c->OnCollect.Remove(m_Tokens[2]);
    c->OnDamaged.Remove(m_Tokens[3]);
    c->OnDestroyed.Remove(m_Tokens[4]);
    c->OnDown.Remove(m_Tokens[5]);
    c->OnRepair.Remove(m_Tokens[6]);
}

void BuildingViewController::Punch(platform::Vec3 strength, float duration, int vibrato) {
    platform::Object* r = root.Get();
    if (!r) return;
    auto& tweens = platform::tween::TweenEngine::Get();
    // Finish a running punch and go back to rest first, so quick repeats do not add up.
    tweens.Complete(r);
    r->GetTransform().SetLocalScale(m_RestScale);
    const platform::Vec3 rest = m_RestScale;
    // Shared by getter and setter, because both outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    tweens
        .To(
            r, [progress] { return *progress; },
            [r, rest, strength, vibrato, progress](float t) {
                *progress = t;
                // The sine swings while (1 - t) fades it to zero, so the root ends at rest. With
                // vibrato 3, t = 1/6 gives 1 × 5/6; a strength of 0.1 then adds about 0.083.
                const float swing =
                    std::sin(t * std::numbers::pi_v<float> * static_cast<float>(vibrato)) * (1 - t);
                r->GetTransform().SetLocalScale(
                    {rest.x + strength.x * swing, rest.y + strength.y * swing, rest.z + strength.z * swing});
            },
            1.0f, duration)
        .SetEase(platform::tween::Ease::Linear)
        .SetLink(r);
}

void BuildingViewController::SetCollider(bool on) {
    if (auto* collider = GetComponent<platform::physics::Collider2D>()) collider->SetEnabled(on);
}

void BuildingViewController::Build() {
    Show(root.Get(), true);
    Punch({upgradePunch, upgradePunch, upgradePunch}, 1.0f, 10);
    Restart(buildVfx.Get());
    Play(buildFeedback);
    Play(upgradeFeedback);
    SetCollider(true);
}

void BuildingViewController::Upgrade() {
    // Half strength on x and z makes the building stretch mostly upwards: by default 0.1, 0.2,
    // 0.1.
    Punch({upgradePunch / 2, upgradePunch, upgradePunch / 2}, 0.2f, 10);
    Restart(upgradeVfx.Get());
    Play(buildFeedback);
    Play(upgradeFeedback);
}

void BuildingViewController::Collect() {
    Punch({collectPunch / 2, collectPunch, collectPunch / 2}, 0.2f, 10);
}

void BuildingViewController::Damaged() {
    Restart(hitVfx.Get());
    Punch({damagePunch, damagePunch, damagePunch}, 0.2f, 3);
    Play(damagedFeedback);
}

void BuildingViewController::Destroyed() {
    Show(fullHealthVisual.Get(), false);
    Show(destroyedVisual.Get(), true);
    Play(destroyedFeedback);
    // Build is the handler that turns the collider on again.
    SetCollider(false);
}

void BuildingViewController::Down() {
    Show(fullHealthVisual.Get(), false);
    Show(downVisual.Get(), true);
}

// `onComplete` is taken by value so it stays alive in the routine across frames. Without a repair
// effect the visuals swap and the callback runs without waiting.
platform::Routine BuildingViewController::Repair(std::function<void()> onComplete) {
    RepairVfxController* vfx = repairVfx.Get();
    if (vfx) {
        vfx->GetObject().SetActive(true);
        vfx->StartRepair();
        while (!vfx->IsComplete)
            co_await platform::WaitForNextFrame{};
        vfx->GetObject().SetActive(false);
    }
    Show(downVisual.Get(), false);
    Show(fullHealthVisual.Get(), true);
    Upgrade();
    if (onComplete) onComplete();
}

} // namespace Castle
