#pragma once
// A unit's look: a small model of primitive shapes whose weapon, armour, helmet and shield
// pieces follow the unit's attack and defense levels. Own units wear the tier colours (as
// renderer tints, so looks of a kind still draw in one batch); enemies keep their template
// colours. A piece that an upgrade changed pops with a short bounce.
#include "crowd/looks/LookTiers.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

namespace platform::render {
class MeshRenderer;
class ParticleBurst;
} // namespace platform::render

namespace Crowd {

class LookPart;

class AppearanceScript final : public platform::Component {
public:
    using RendererRef = platform::Handle<platform::render::MeshRenderer>;
    static constexpr int kPieceCount = 4;
    static constexpr float kPopSeconds = 0.1f;
    static constexpr float kPopScale = 1.5f;
    static constexpr int kPopParticles = 10;

    // Template values.
    RendererRef head;
    RendererRef body;
    RendererRef bow;
    std::vector<RendererRef> weapons;
    std::vector<RendererRef> armorParts;
    std::vector<RendererRef> weaponParts;
    // Tier colours, lowest first; twenty cover every tier up to the top defense level.
    std::vector<platform::Color> materials;
    std::array<RendererRef, kPieceCount> helmets{};
    std::array<RendererRef, kPieceCount> armors{};
    std::array<RendererRef, kPieceCount> shields{};
    platform::Handle<platform::render::ParticleBurst> party;

    // Set by the upgrade preview before Setup so that the changed piece pops; Setup clears them.
    bool UpgradedDefense = false;
    bool UpgradedAttack = false;

    void Setup(int attackLevel, int defenseLevel, bool isGood, bool cuteAnyway);
    // The look was put on a unit or taken off: its animated parts follow the unit above them.
    void RebindParts();

    void Awake() override;

    platform::render::MeshRenderer* ActiveWeapon() const { return m_ActiveWeapon; }
    platform::render::MeshRenderer* Head() const { return m_Parts.head; }
    platform::render::MeshRenderer* Bow() const { return m_Parts.bow; }
    const DefenseTiers& Tiers() const { return m_Tiers; }
    // The piece a pop is running on in the weapon, armour, helmet and shield slots, or none.
    platform::render::MeshRenderer* Popping(int slot) const;

private:
    enum Slot { WeaponSlot = 0, ArmorSlot = 1, HelmetSlot = 2, ShieldSlot = 3 };
    using Renderer = platform::render::MeshRenderer;
    using Family = std::array<Renderer*, kPieceCount>;
    // The template's references taken once: the pieces are part of this look and live as long
    // as it does, while pool returns renew every handle under a unit.
    struct Parts {
        Renderer* head = nullptr;
        Renderer* body = nullptr;
        Renderer* bow = nullptr;
        std::vector<Renderer*> weapons, armorParts, weaponParts;
        Family helmets{}, armors{}, shields{};
        platform::render::ParticleBurst* party = nullptr;
    };
    struct Scaling {
        platform::RoutineHandle routine;
        Renderer* target = nullptr;
        platform::Vec3 targetOriginScale{1, 1, 1};
    };

    void Resolve();
    void ApplyTint(Renderer& renderer, int material, bool isGood);
    Renderer* SetupFamily(const Family& pieces, int tier, bool isGood, std::span<Renderer* const> alsoTinted);
    void Pop(Slot slot, Renderer& piece);
    platform::Routine PopRoutine(Slot slot);

    Parts m_Parts;
    bool m_Resolved = false;
    std::array<Scaling, 4> m_Scales{};
    std::vector<std::pair<Renderer*, platform::Color>> m_TemplateTints;
    Renderer* m_ActiveWeapon = nullptr;
    DefenseTiers m_Tiers;
    // Found once: the parts are this look's own.
    std::vector<LookPart*> m_LookParts;
    bool m_LookPartsFound = false;
};

} // namespace Crowd
