#pragma once
// The looks of one unit: the plain and cute look templates it wears, the one look it wears now,
// the boss body of that look, and the unit's one health bar, reused when a boss or hero is set
// up again. Looks come from the look pools of the unit pools (GuyPoolManager::GetAppearance)
// and go back there when the unit changes looks or returns to its pool, so a pooled unit
// carries no look of its own. Without unit pools (a bare unit in a test) the unit makes its
// looks itself and keeps them.
#include "crowd/units/UnitLooks.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <string>

namespace Crowd {

class AppearanceScript;
class CuteBossScript;
class GuyController;
class OverlayHealthScript;

// Where units get their looks from.
class ILookSource {
public:
    virtual ~ILookSource() = default;
    // Hands the looks the unit wears back and puts its cute or plain look on.
    virtual AppearanceScript* GetAppearance(GuyController& guy, bool useCute) = 0;

    static ILookSource* Instance();
    static void SetInstance(ILookSource* source);
};

class GuyLooks final : public UnitLooks {
public:
    static constexpr const char* kHealthBarPath = "UI/OverlayHealth";

    // Template values: the look templates and the node looks hang under (the unit itself when
    // unset).
    std::string plainLook;
    std::string cuteLook;
    platform::Handle<platform::Object> anchor;

    // The look worn now, the cute one (cuteAppearance) and the plain one (oldAppearance).
    AppearanceScript* Current() const { return m_Current; }
    AppearanceScript* Plain() const { return m_Plain; }
    AppearanceScript* Cute() const { return m_Cute; }
    CuteBossScript* BossBody() const { return m_Boss; }
    OverlayHealthScript* HealthBar() const { return m_Bar.Get(); }

    // Which slot a wish for the cute look ends in: a unit with one kind of look wears that one.
    bool WearsCute(bool useCute) const { return useCute ? !cuteLook.empty() : plainLook.empty(); }
    const std::string& LookPath(bool cute) const { return cute ? cuteLook : plainLook; }
    // Puts `look` on in the cute or plain slot: under the anchor at that local position and scale.
    void PutOn(GuyController& guy, AppearanceScript& look, bool cute, platform::Vec3 localPosition,
               platform::Vec3 localScale);
    // Takes the look of the slot off and gives it, or none when that slot is empty.
    AppearanceScript* TakeOff(bool cute);
    // UnitLooks.
    void AttachLook(GuyController& guy, bool useCute) override;
    void StripLooks() override;
    void SetupLook(int attackLevel, int defenseLevel, bool isGood, bool cuteAnyway) override;
    bool HasBossBody() const override { return m_Boss != nullptr; }
    void InitBossBody() override;
    void BossAttack() override;
    void SetBossBodyEnabled(bool enabled) override;
    void SetBossBodySpeed(float speed) override;
    void ShowHealthBar(float maxHealth) override;
    void SetHealthBarMax(float maxHealth) override;
    void UpdateHealthBar(float health) override;
    void DropHealthBar() override;
    bool HasHealthBar() const override { return m_Bar.Get() != nullptr; }
    platform::Transform* Bow() const override;
    ArcherAnim* ArcherArm() const override { return m_Archer; }

    void Awake() override;

private:
    platform::Object* Anchor();
    // Without unit pools: the unit's own looks, made on first use and kept.
    void AttachOwnLook(GuyController& guy, bool useCute);
    AppearanceScript* MakeLook(const std::string& path, bool& failed);
    void Wear(GuyController& guy, AppearanceScript* look);

    // Looks hang under the unit while worn; pool returns renew handles, so plain pointers are
    // the stable link. The bar lives in the UI and is held by handle.
    platform::Object* m_Anchor = nullptr;
    AppearanceScript* m_Plain = nullptr;
    AppearanceScript* m_Cute = nullptr;
    AppearanceScript* m_Current = nullptr;
    CuteBossScript* m_Boss = nullptr;
    ArcherAnim* m_Archer = nullptr;
    platform::Handle<OverlayHealthScript> m_Bar;
    // A template that failed to load is reported once, not at every reset.
    bool m_PlainFailed = false;
    bool m_CuteFailed = false;
    bool m_BarFailed = false;
};

} // namespace Crowd
