/*
 * Maps the wall's health to a row of segments and answers each damage notice by hiding one segment
 * or playing a hit on the current one. Awake subscribes to the building view and sets the
 * full-life look. From then on TakeDamage compares the segment index for the new life with
 * m_LastPartIndex: a changed index means a fall, the same index a hit. ForceRefreshVisualState
 * instead sets the whole row from the stored life.
 */
#include "meta/raid/DefenseWallViewController.h"

#include "framework/commons/Shaker.h"
#include "meta/raid/RaidBuildingView.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace Raid {

namespace {
constexpr platform::Color kWhite{1, 1, 1, 1};
}

void DefenseWallViewController::Awake() {
    if (RaidBuildingView* view = buildingController.Get()) {
        // The callbacks hold a handle, not this, so a notice that comes after the controller is
        // gone does nothing.
        platform::Handle<DefenseWallViewController> self(this);
        m_DamagedToken = view->OnDamaged().Add([self](RaidBuildingView& v) {
            if (!self) return;
            const IHealth* health = v.Health();
            // A missing health or a zero maximum counts as life 0, which also avoids dividing by
            // zero.
            const float life = health && health->MaxHp() > 0 ? health->Hp() / health->MaxHp() : 0;
            self->TakeDamage(std::clamp(life, 0.0f, 1.0f));
        });
        m_DestroyedToken = view->OnDestroyed().Add([self](RaidBuildingView&) {
            if (self) self->Destroyed();
        });
    }
    InitializeVisuals(1);
}

void DefenseWallViewController::OnDestroy() {
    if (RaidBuildingView* view = buildingController.Get()) {
        view->OnDamaged().Remove(m_DamagedToken);
        view->OnDestroyed().Remove(m_DestroyedToken);
    }
    m_DamagedToken = m_DestroyedToken = 0;
}

// One more segment than this count is visible while the wall lives, so the last one stays up until
// life reaches 0. With five segments, life 0.5 gives 2, and 0.625 gives 2.5, which rounds to 2 as
// well.
int DefenseWallViewController::Standing(float life) const {
    const int n = static_cast<int>(visualParts.size());
    return static_cast<int>(std::nearbyint(life * static_cast<float>(n - 1)));
}

void DefenseWallViewController::InitializeVisuals(float startLife) {
    m_NormalizedLife = std::clamp(startLife, 0.0f, 1.0f);
    ForceRefreshVisualState();
    m_LastPartIndex = static_cast<int>(visualParts.size()) - 1 - Standing(m_NormalizedLife);
    // Every flash eases back to this colour, so it must be read while no flash is running;
    // otherwise a half-faded white would be kept as the wall's own.
    if (!visualParts.empty())
        if (platform::render::MeshRenderer* first = visualParts.front().Get())
            m_InitEmissionColor =
                first->UniqueMaterial().GetColor(platform::render::Material::kEmissionColor);
}

void DefenseWallViewController::ForceRefreshVisualState() {
    const int n = static_cast<int>(visualParts.size());
    const int k = m_NormalizedLife >= 1 ? n - 1 : Standing(m_NormalizedLife);
    // The low indices are hidden first. With five segments at life 0.5, k is 2 and segments 2, 3
    // and 4 show; at life 0 none does.
    for (int i = 0; i < n; ++i)
        if (platform::render::MeshRenderer* part = visualParts[static_cast<size_t>(i)].Get())
            part->GetObject().SetActive(m_NormalizedLife > 0 && i >= n - 1 - k);
    if (platform::physics::Collider2D* collider = col.Get()) collider->SetEnabled(m_NormalizedLife > 0);
}

void DefenseWallViewController::TakeDamage(float newLife) {
    m_NormalizedLife = newLife;
    if (newLife <= 0 || visualParts.empty()) return; // the destroyed notice hides the wall
    // The lowest index that should still stand at this life: with five segments at life 0.5, 4 - 2
    // = 2.
    const int b = static_cast<int>(visualParts.size()) - 1 - Standing(newLife);
    if (b == m_LastPartIndex) {
        Hit(b);
        return;
    }
    // Only the one segment falls, however far the life dropped.
    Fall(m_LastPartIndex);
    // The index goes straight to its new value. From 0 to 2, segment 0 is hidden and the next hit
    // at that life lands on segment 2.
    m_LastPartIndex = b;
}

void DefenseWallViewController::Hit(int index) {
    if (index < 0 || index >= static_cast<int>(visualParts.size())) return;
    platform::render::MeshRenderer* part = visualParts[static_cast<size_t>(index)].Get();
    if (!part) return;
    platform::Object& segment = part->GetObject();
    auto& tweens = platform::tween::TweenEngine::Get();
    // Earlier tweens are finished before home is read. A second hit during a shake would otherwise
    // take a shifted place as home, and the segment would drift. There are two calls because the
    // shake is keyed to the object and the flash to its renderer.
    tweens.Complete(&segment);
    tweens.Complete(part);
    // A fading shake of the segment's place.
    const platform::Vec3 home = segment.GetTransform().LocalPosition();
    const float strength = platform::Random::Range(0.25f, 0.4f);
    platform::Handle<platform::render::MeshRenderer> handle(part);
    tweens
        .To(
            &segment, [] { return 0.0f; },
            [handle, home, strength](float t) {
                platform::render::MeshRenderer* r = handle.Get();
                if (!r) return;
                // The range shrinks with time: at strength 0.3 and t 0.5 each offset lies within
                // 0.15 either way. At t 1 the exact home is set, without a random part.
                const float fade = (1 - t) * strength;
                r->GetObject().GetTransform().SetLocalPosition(
                    t >= 1 ? home
                           : home + platform::Vec3{platform::Random::Range(-fade, fade),
                                                   platform::Random::Range(-fade, fade), 0});
            },
            1.0f, 0.2f)
        .OnComplete([handle, home] {
            if (platform::render::MeshRenderer* r = handle.Get())
                r->GetObject().GetTransform().SetLocalPosition(home);
        });
    // The flash: white emission easing back to the wall's own.
    platform::render::Material& material = part->UniqueMaterial();
    material.SetColor(platform::render::Material::kEmissionColor, kWhite);
    // Copied so that the tween needs nothing from this controller while it runs.
    const platform::Color back = m_InitEmissionColor;
    tweens
        .To(
            part, [] { return 0.0f; },
            [handle, back](float t) {
                if (platform::render::MeshRenderer* r = handle.Get())
                    r->UniqueMaterial().SetColor(platform::render::Material::kEmissionColor,
                                                 platform::Color{kWhite.r + (back.r - kWhite.r) * t,
                                                                 kWhite.g + (back.g - kWhite.g) * t,
                                                                 kWhite.b + (back.b - kWhite.b) * t,
                                                                 kWhite.a + (back.a - kWhite.a) * t});
            },
            1.0f, 0.15f)
        .SetEase(platform::tween::Ease::OutQuint);
    if (platform::Object* fx = hitFX.Get()) fx->GetTransform().SetPosition(segment.GetTransform().Position());
}

void DefenseWallViewController::Fall(int index) {
    if (index < 0 || index >= static_cast<int>(visualParts.size())) return;
    platform::render::MeshRenderer* part = visualParts[static_cast<size_t>(index)].Get();
    if (!part) return;
    part->GetObject().SetActive(false);
    if (platform::Object* fx = partDestroyedFX.Get()) {
        // Switching the effect off first makes the later switch a real activation, so an effect
        // still on from the last fall starts again. It is moved while off, so it starts at the new
        // place.
        fx->SetActive(false);
        fx->GetTransform().SetPosition(part->GetTransform().Position());
        fx->SetActive(true);
    }
}

// Needed beside TakeDamage, which returns at zero life without hiding anything.
void DefenseWallViewController::Destroyed() {
    for (const auto& part : visualParts)
        if (platform::render::MeshRenderer* p = part.Get()) p->GetObject().SetActive(false);
    if (platform::physics::Collider2D* collider = col.Get()) collider->SetEnabled(false);
}

void ShakeOnActivate::OnEnable() {
    using LudrekVantorel::Commons::Shake::Shaker;
    // The search runs only while the handle is empty. The first shaker found in root order is kept
    // for later activations.
    if (!shaker)
        for (platform::Object* root : GetObject().GetScene().RootObjects())
            if (Shaker* found = root->GetComponentInChildren<Shaker>(true)) {
                shaker = found;
                break;
            }
    if (Shaker* s = shaker.Get(); s && preset) s->Shake(*preset, true);
}

} // namespace Raid
