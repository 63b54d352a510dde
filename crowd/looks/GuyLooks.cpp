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

void GuyLooks::Awake() {
    // Taken once: the anchor is part of the unit, whose handles renew at each pool return.
    m_Anchor = anchor.Get() ? anchor.Get() : &GetObject();
}

AppearanceScript* GuyLooks::MakeLook(const std::string& path, bool& failed) {
    if (path.empty() || failed) return nullptr;
    if (!m_Anchor) m_Anchor = anchor.Get() ? anchor.Get() : &GetObject();
    platform::Object* parent = m_Anchor;
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    platform::Object* look = resources.Exists(path) ? resources.Instantiate(path, parent) : nullptr;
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

void GuyLooks::AttachLook(GuyController& guy, bool useCute) {
    // A unit whose template has one kind of look only wears that one.
    const bool cute = useCute ? !cuteLook.empty() : plainLook.empty();
    AppearanceScript*& slot = cute ? m_Cute : m_Plain;
    if (!slot) slot = MakeLook(cute ? cuteLook : plainLook, cute ? m_CuteFailed : m_PlainFailed);
    AppearanceScript* wear = slot;
    if (m_Current && m_Current != wear) m_Current->GetObject().SetActive(false);
    m_Current = wear;
    m_Boss = nullptr;
    m_Archer = nullptr;
    if (!wear) return;
    wear->GetObject().SetActive(true);
    if (CuteBossScript* body = wear->GetObject().GetComponentInChildren<CuteBossScript>()) {
        body->guy = &guy;
        m_Boss = body;
    }
    if (const platform::render::MeshRenderer* bow = wear->Bow())
        if (const platform::Object* arm = bow->GetObject().Parent())
            m_Archer = arm->GetComponent<ArcherAnim>();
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
    if (m_Boss) m_Boss->SetEnabled(enabled);
}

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
    m_Bar.Reset();
}

platform::Transform* GuyLooks::Bow() const {
    const AppearanceScript* look = m_Current;
    const platform::render::MeshRenderer* bow = look ? look->Bow() : nullptr;
    return bow ? &bow->GetTransform() : nullptr;
}

} // namespace Crowd
