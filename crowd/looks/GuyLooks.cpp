/*
 * Dresses a unit in a plain or a cute look and passes level, boss and health bar calls on to
 * whatever is attached. Looks arrive either from the installed ILookSource or, without one, from
 * AttachOwnLook, which instantiates them under the anchor. Both kinds have a slot, while m_Current
 * marks the one being worn; Wear refreshes m_Boss and m_Archer to match it. Calls that need a
 * look, a boss body or a bar do nothing when the unit has none.
 */
#include "crowd/looks/GuyLooks.h"

#include "crowd/looks/AppearanceScript.h"
#include "crowd/looks/CuteBossScript.h"
#include "crowd/looks/OverlayHealthScript.h"
#include "crowd/units/ArcherAnim.h"
#include "crowd/units/GuyController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"

namespace Crowd {

namespace {
// A plain pointer that is never deleted here. While it is null, units make their own looks.
ILookSource* g_LookSource = nullptr;
} // namespace

ILookSource* ILookSource::Instance() {
    return g_LookSource;
}

void ILookSource::SetInstance(ILookSource* source) {
    g_LookSource = source;
}

void GuyLooks::Awake() {
    // Taken once: the anchor is part of the unit, whose handles renew at each pool return.
    Anchor();
}

platform::Object* GuyLooks::Anchor() {
    // Falls back to the unit's own object when the template names no anchor.
    if (!m_Anchor) m_Anchor = anchor.Get() ? anchor.Get() : &GetObject();
    return m_Anchor;
}

void GuyLooks::AttachLook(GuyController& guy, bool useCute) {
    if (ILookSource* source = ILookSource::Instance())
        source->GetAppearance(guy, useCute);
    else
        AttachOwnLook(guy, useCute);
}

void GuyLooks::PutOn(GuyController& guy, AppearanceScript& look, bool cute, platform::Vec3 localPosition,
                     platform::Vec3 localScale) {
    (cute ? m_Cute : m_Plain) = &look;
    // Parenting comes first because the position and scale that follow are relative to the anchor.
    // RebindParts comes last, since the animated parts look for the unit above them. A different
    // look already in this slot should be taken off beforehand, as its pointer is overwritten.
    platform::Object& object = look.GetObject();
    object.SetParent(Anchor(), false);
    object.GetTransform().SetLocalPosition(localPosition);
    object.GetTransform().SetLocalScale(localScale);
    Wear(guy, &look);
    look.RebindParts();
}

// Hands the look to the caller without destroying, hiding or reparenting it. The boss body's link
// to the unit is cut because the body may go on existing without it. Taking off a look that is not
// current leaves m_Boss and m_Archer alone, as they belong to the other one.
AppearanceScript* GuyLooks::TakeOff(bool cute) {
    AppearanceScript*& slot = cute ? m_Cute : m_Plain;
    AppearanceScript* look = slot;
    slot = nullptr;
    if (!look) return nullptr;
    if (m_Current == look) {
        m_Current = nullptr;
        if (m_Boss) m_Boss->guy = nullptr;
        m_Boss = nullptr;
        m_Archer = nullptr;
    }
    return look;
}

void GuyLooks::StripLooks() {
    for (const bool cute : {true, false})
        if (AppearanceScript* look = TakeOff(cute)) GetEngine().Destroy(&look->GetObject());
}

void GuyLooks::Wear(GuyController& guy, AppearanceScript* look) {
    m_Current = look;
    m_Boss = nullptr;
    m_Archer = nullptr;
    if (!look) return;
    look->GetObject().SetActive(true);
    if (CuteBossScript* body = look->GetObject().GetComponentInChildren<CuteBossScript>(true)) {
        body->guy = &guy;
        m_Boss = body;
    }
    // The archer animation is expected on the bow's direct parent; without a bow or that
    // component, m_Archer stays null.
    if (const platform::render::MeshRenderer* bow = look->Bow())
        if (const platform::Object* arm = bow->GetObject().Parent())
            m_Archer = arm->GetComponent<ArcherAnim>();
}

void GuyLooks::AttachOwnLook(GuyController& guy, bool useCute) {
    const bool cute = WearsCute(useCute);
    AppearanceScript*& slot = cute ? m_Cute : m_Plain;
    // A look is made at first use and then kept in its slot, so switching between plain and cute
    // only changes which object is active.
    if (!slot) slot = MakeLook(LookPath(cute), cute ? m_CuteFailed : m_PlainFailed);
    // Has to run before Wear replaces m_Current. If the new look could not be made, the old one is
    // still hidden and the unit wears nothing.
    if (m_Current && m_Current != slot) m_Current->GetObject().SetActive(false);
    Wear(guy, slot);
}

// An empty path quietly gives null. A real failure sets the flag, so the error is logged once per
// unit and look instead of at every attach, and an instance without the script on its root is
// destroyed again.
AppearanceScript* GuyLooks::MakeLook(const std::string& path, bool& failed) {
    if (path.empty() || failed) return nullptr;
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    platform::Object* look = resources.Exists(path) ? resources.Instantiate(path, Anchor()) : nullptr;
    AppearanceScript* appearance = look ? look->GetComponent<AppearanceScript>() : nullptr;
    if (!appearance) {
        failed = true;
        platform::log::Errorf(
            "Missing look '{}' for unit '{}' (no template with an AppearanceScript on its root)", path,
            GetObject().Path());
        if (look) GetEngine().Destroy(look);
        return nullptr;
    }
    look->SetName(path + "-Instance");
    return appearance;
}

void GuyLooks::SetupLook(int attackLevel, int defenseLevel, bool isGood, bool cuteAnyway) {
    if (AppearanceScript* look = m_Current) look->Setup(attackLevel, defenseLevel, isGood, cuteAnyway);
}

void GuyLooks::InitBossBody() {
    if (m_Boss) m_Boss->Init();
}

void GuyLooks::BossAttack() {
    if (m_Boss) m_Boss->Attack();
}

void GuyLooks::SetBossBodyEnabled(bool enabled) {
    if (m_Boss) m_Boss->SetBodyEnabled(enabled);
}

void GuyLooks::SetBossBodySpeed(float speed) {
    if (m_Boss) m_Boss->SetSpeed(speed);
}

// Makes the bar at the first call and reuses it while the handle still resolves, running Init
// again each time with the new maximum. After one failed attempt m_BarFailed stops further tries.
void GuyLooks::ShowHealthBar(float maxHealth) {
    OverlayHealthScript* bar = m_Bar.Get();
    if (!bar && !m_BarFailed) {
        auto& resources = GetEngine().Service<platform::resources::Resources>();
        platform::Object* made =
            resources.Exists(kHealthBarPath) ? resources.Instantiate(kHealthBarPath) : nullptr;
        bar = made ? made->GetComponent<OverlayHealthScript>() : nullptr;
        if (!bar) {
            m_BarFailed = true;
            platform::log::Errorf(
                "Missing health bar '{}' (no template with an OverlayHealthScript on its root)",
                kHealthBarPath);
            if (made) GetEngine().Destroy(made);
            return;
        }
        m_Bar = bar;
    }
    if (bar) bar->Init(GetObject(), maxHealth);
}

void GuyLooks::SetHealthBarMax(float maxHealth) {
    if (OverlayHealthScript* bar = m_Bar.Get()) bar->SetMaxHealth(maxHealth);
}

void GuyLooks::UpdateHealthBar(float health) {
    if (OverlayHealthScript* bar = m_Bar.Get()) bar->UpdateHealth(health);
}

void GuyLooks::DropHealthBar() {
    if (OverlayHealthScript* bar = m_Bar.Get()) bar->Die();
    // With the handle emptied, later updates skip the dying bar and the next ShowHealthBar makes a
    // new one.
    m_Bar.Reset();
}

platform::Transform* GuyLooks::Bow() const {
    const AppearanceScript* look = m_Current;
    const platform::render::MeshRenderer* bow = look ? look->Bow() : nullptr;
    return bow ? &bow->GetTransform() : nullptr;
}

} // namespace Crowd
