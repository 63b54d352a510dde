/*
 * Turns a unit's attack and defense levels into which renderers of its look are visible and how
 * they are tinted. Resolve copies the template's handles into m_Parts and records the template
 * tints; Setup depends on both, so it calls Resolve itself if Awake has not run yet. Setup then
 * picks the weapon, passes the armour, helmet and shield families through SetupFamily, and starts
 * a pop where an upgrade flag was set beforehand. Each slot of m_Scales holds at most one pop,
 * begun by Pop and finished by PopRoutine.
 */
#include "crowd/looks/AppearanceScript.h"

#include "crowd/units/LookPart.h"
#include "framework/util/QvLerp.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>
#include <cmath>

namespace Crowd {

using platform::render::MeshRenderer;

namespace {
float Now() {
    return static_cast<float>(platform::Engine::Get().GetTime().TimeSinceStart());
}
void Show(MeshRenderer* renderer, bool shown) {
    if (renderer) renderer->SetVisible(shown);
}
// Null references are dropped, so loops over these lists can dereference without a check. An index
// into the result can therefore differ from the index in the template's list.
void Take(const std::vector<AppearanceScript::RendererRef>& from, std::vector<MeshRenderer*>& to) {
    to.clear();
    for (const auto& r : from)
        if (MeshRenderer* renderer = r.Get()) to.push_back(renderer);
}
// Nulls stay in place here, unlike in the vector version: the index is the piece number that
// SetupFamily looks up, and closing a gap would shift the later pieces.
void Take(const std::array<AppearanceScript::RendererRef, AppearanceScript::kPieceCount>& from,
          std::array<MeshRenderer*, AppearanceScript::kPieceCount>& to) {
    for (size_t i = 0; i < from.size(); ++i)
        to[i] = from[i].Get();
}
} // namespace

void AppearanceScript::Awake() {
    Resolve();
}

void AppearanceScript::Resolve() {
    m_Resolved = true;
    m_Parts.head = head.Get();
    m_Parts.body = body.Get();
    m_Parts.bow = bow.Get();
    Take(weapons, m_Parts.weapons);
    Take(armorParts, m_Parts.armorParts);
    Take(weaponParts, m_Parts.weaponParts);
    Take(helmets, m_Parts.helmets);
    Take(armors, m_Parts.armors);
    Take(shields, m_Parts.shields);
    m_Parts.party = party.Get();
    // Enemies get the template's colours back even when the look served an own unit before.
    m_TemplateTints.clear();
    auto keep = [this](MeshRenderer* r) {
        if (r) m_TemplateTints.emplace_back(r, r->Tint());
    };
    for (MeshRenderer* r : m_Parts.armorParts)
        keep(r);
    for (MeshRenderer* r : m_Parts.weaponParts)
        keep(r);
    for (const Family* family : {&m_Parts.helmets, &m_Parts.armors, &m_Parts.shields})
        for (MeshRenderer* r : *family)
            keep(r);
}

void AppearanceScript::RebindParts() {
    // A flag rather than an empty-list test, so a look without such parts is not searched again at
    // every rebind.
    if (!m_LookPartsFound) {
        m_LookPartsFound = true;
        GetObject().GetComponentsInChildren(m_LookParts, true);
    }
    for (LookPart* part : m_LookParts)
        part->Rebind();
}

MeshRenderer* AppearanceScript::Popping(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_Scales.size())) return nullptr;
    const Scaling& s = m_Scales[static_cast<size_t>(slot)];
    // A finished pop leaves its target set and clears only the routine, so the routine decides
    // whether a pop is running.
    return s.routine ? s.target : nullptr;
}

// Own units index the tier colours directly, so material must be below materials.size(); a
// negative one leaves the tint alone. Enemies get the tint that Resolve recorded for this
// renderer.
void AppearanceScript::ApplyTint(MeshRenderer& renderer, int material, bool isGood) {
    if (isGood) {
        if (material >= 0) renderer.SetTint(materials[static_cast<size_t>(material)]);
        return;
    }
    for (const auto& [r, tint] : m_TemplateTints)
        if (r == &renderer) renderer.SetTint(tint);
}

MeshRenderer* AppearanceScript::SetupFamily(const Family& pieces, int tier, bool isGood,
                                            std::span<MeshRenderer* const> alsoTinted) {
    const PieceChoice choice = ChoosePiece(tier);
    const int material = ClampMaterial(choice.material, static_cast<int>(materials.size()));
    MeshRenderer* piece = pieces[static_cast<size_t>(choice.piece)];
    // Only the chosen piece of the family shows.
    for (MeshRenderer* other : pieces)
        if (other != piece) Show(other, false);
    // Tier 0 hides the whole family, yet choice.piece must be a valid index even then, because the
    // array is read before the tier is tested.
    Show(piece, tier > 0);
    for (MeshRenderer* r : alsoTinted)
        ApplyTint(*r, material, isGood);
    if (piece) ApplyTint(*piece, material, isGood);
    return piece;
}

void AppearanceScript::Setup(int attackLevel, int defenseLevel, bool isGood, bool cuteAnyway) {
    if (!m_Resolved) Resolve();
    for (MeshRenderer* r : m_Parts.weapons)
        Show(r, false);
    for (MeshRenderer* r : m_Parts.armorParts)
        Show(r, false);

    const int materialCount = static_cast<int>(materials.size());
    const WeaponChoice weapon =
        ChooseWeapon(attackLevel, static_cast<int>(m_Parts.weapons.size()), materialCount);
    // A negative index means no weapon; the old pointer is cleared so that ActiveWeapon does not
    // report a hidden one.
    m_ActiveWeapon = weapon.index >= 0 ? m_Parts.weapons[static_cast<size_t>(weapon.index)] : nullptr;
    if (m_ActiveWeapon) {
        Show(m_ActiveWeapon, true);
        for (MeshRenderer* r : m_Parts.weaponParts)
            ApplyTint(*r, weapon.material, isGood);
        if (UpgradedAttack && GetObject().ActiveInHierarchy()) Pop(WeaponSlot, *m_ActiveWeapon);
    }

    m_Tiers = ComputeDefenseTiers(defenseLevel, isGood);
    // The bare body shows only while there is no armour tier to cover it. With cuteUpgradeBody
    // set, its visibility is left as it was.
    if (!QvGameGlobals::cuteUpgradeBody) Show(m_Parts.body, m_Tiers.armor < 1);

    if (cuteAnyway || QvGameGlobals::cuteBody) {
        MeshRenderer* armor = SetupFamily(m_Parts.armors, m_Tiers.armor, isGood, m_Parts.armorParts);
        MeshRenderer* helmet = SetupFamily(m_Parts.helmets, m_Tiers.helmet, isGood, {});
        MeshRenderer* shield = SetupFamily(m_Parts.shields, m_Tiers.shield, isGood, {});
        if (UpgradedDefense && GetObject().ActiveInHierarchy()) {
            // Picks the piece to pop from the level's remainder by three: 1 is armour, 2 helmet, 0
            // shield. With a maximum of at least 8, level 7 pops the armour and level 8 the
            // helmet.
            const int d = std::clamp(defenseLevel, 0, QvGameGlobals::upgradeMaxDefense) % 3;
            const Slot slot = d == 1 ? ArmorSlot : (d == 2 ? HelmetSlot : ShieldSlot);
            MeshRenderer* piece = d == 1 ? armor : (d == 2 ? helmet : shield);
            if (piece) Pop(slot, *piece);
        }
    }
    // Cleared even when nothing popped, so an old upgrade cannot set off a bounce at a later
    // Setup.
    UpgradedDefense = UpgradedAttack = false;
}

void AppearanceScript::Pop(Slot slot, MeshRenderer& piece) {
    Scaling& s = m_Scales[slot];
    // The interrupted piece must get its scale back before LocalScale is read below. Otherwise a
    // piece caught at 1.5 would take 1.5 as its origin, swell to 2.25 and stay too large
    // afterwards.
    if (s.routine) {
        StopRoutine(s.routine);
        if (s.target) s.target->GetTransform().SetLocalScale(s.targetOriginScale);
    }
    s.routine = {};
    s.target = &piece;
    s.targetOriginScale = piece.GetTransform().LocalScale();
    if (QvGameGlobals::upradeBounce) s.routine = StartRoutine(PopRoutine(slot));
}

// Runs in two phases of kPopSeconds each, growing to kPopScale and then shrinking back. Time is
// capped at the phase length, so the last step of a phase lands on its end value however long the
// frame was.
platform::Routine AppearanceScript::PopRoutine(Slot slot) {
    Scaling& s = m_Scales[slot];
    platform::Transform& piece = s.target->GetTransform();
    const platform::Vec3 origin = s.targetOriginScale;
    float start = Now();
    for (;;) {
        const float t = std::min(Now() - start, kPopSeconds);
        piece.SetLocalScale(origin * QvLerp::EaseOutBounce(1, kPopScale, t, kPopSeconds));
        if (t >= kPopSeconds) break;
        co_await platform::WaitForEndOfFrame{};
    }
    // Sparkles go off between the phases, while the piece is at its largest, and take over its
    // world position, rotation and scale.
    if (platform::render::ParticleBurst* sparkles = m_Parts.party) {
        platform::Transform& at = sparkles->GetTransform();
        at.SetPositionAndRotation(piece.Position(), piece.Rotation());
        at.SetLocalScale(piece.LossyScale());
        sparkles->Emit(kPopParticles);
    }
    start = Now();
    for (;;) {
        const float t = std::min(Now() - start, kPopSeconds);
        const float u = t / kPopSeconds;
        // The 0.5 is kPopScale minus 1, so the two must change together. The cubic starts slowly:
        // halfway through the factor is still 1.4375, and at the end it is 1.
        piece.SetLocalScale(origin * (kPopScale - 0.5f * u * u * u));
        if (t >= kPopSeconds) break;
        co_await platform::WaitForEndOfFrame{};
    }
    piece.SetLocalScale(origin);
    s.routine = {};
}

} // namespace Crowd
