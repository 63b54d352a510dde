/*
 * Composes the upgrade preview by switching parts of one stage object on and off. Awake claims the
 * single instance, chooses the cute or plain unit and leaves the stage hidden; ShowGuys and
 * ShowUpgrades then pick the camera and the units, and Hide closes the stage. The stage object's
 * own active flag serves as the shown state. RefreshGuys and MarkUpgraded both work on the look
 * chosen in Awake.
 */
#include "original/upgrades/UpgradeCamManager.h"

#include "crowd/looks/AppearanceScript.h"
#include "level/hud/HudServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

// An unset part is skipped, so callers need no checks of their own.
void UpgradeCamManager::SetActive(const platform::Handle<platform::Object>& part, bool on) {
    if (platform::Object* o = part.Get()) o->SetActive(on);
}

void UpgradeCamManager::Awake() {
    // A second stage destroys itself before changing anything, and the check in OnDestroy keeps
    // the first one registered.
    if (s_instance.Get() && s_instance.Get() != this) {
        GetEngine().Destroy(&GetObject());
        return;
    }
    s_instance = this;
    const bool cute = QvGameGlobals::cuteUpgradeBody;
    for (auto& look : CuteAppearances)
        if (Crowd::AppearanceScript* a = look.Get()) a->GetObject().SetActive(cute);
    for (auto& look : Appearances)
        if (Crowd::AppearanceScript* a = look.Get()) a->GetObject().SetActive(!cute);
    // Chosen once: a later change of the global does not switch this stage's unit.
    m_SingleGuyAppearance = cute ? SingleGuyCuteAppearance : SingleGuyAppearance;
    GetObject().SetActive(false);
}

void UpgradeCamManager::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

bool UpgradeCamManager::Shown() const {
    return GetObject().ActiveSelf();
}

void UpgradeCamManager::ShowGuys() {
    GetObject().SetActive(true);
    SetActive(Upgrades, false);
    const auto cohort = Level::Hud::HudServices::Cohort();
    // A missing cohort counts as not incremental. With three units and 2 added guys, units 0 and 1
    // show and unit 2 is hidden; a higher count than there are units simply shows them all.
    const bool incremental = cohort && *cohort == kIncrementalCohort;
    const int added = QvPlayerData::addedGuys();
    for (size_t i = 0; i < ThreeIncrementalGuys.size(); ++i)
        SetActive(ThreeIncrementalGuys[i], incremental && static_cast<int>(i) < added);
    SetActive(DefaultCamera, !incremental);
    SetActive(ThreeIncrementalCamera, incremental);
    RefreshGuys();
}

void UpgradeCamManager::ShowUpgrades() {
    SetActive(DefaultCamera, true);
    SetActive(ThreeIncrementalCamera, false);
    GetObject().SetActive(true);
    SetActive(SingleGuy, false);
    for (auto& guy : ThreeIncrementalGuys)
        SetActive(guy, false);
}

void UpgradeCamManager::Hide() {
    // The glitter is switched off separately, since its own flag would otherwise stay on and it
    // would reappear with the stage.
    SetActive(GlitterEffect1, false);
    SetActive(GlitterEffect2, false);
    GetObject().SetActive(false);
}

void UpgradeCamManager::RefreshGuys() {
    if (Crowd::AppearanceScript* look = m_SingleGuyAppearance.Get())
        look->Setup(QvPlayerData::attack(), QvPlayerData::defense(), true, true);
}

void UpgradeCamManager::ShowGlitter() {
    SetActive(GlitterEffect1, true);
    SetActive(GlitterEffect2, true);
}

void UpgradeCamManager::MarkUpgraded(bool attack, bool defense) {
    Crowd::AppearanceScript* look = m_SingleGuyAppearance.Get();
    if (!look) return;
    // Marks are only raised here: passing false leaves an earlier mark as it was.
    if (attack) look->UpgradedAttack = true;
    if (defense) look->UpgradedDefense = true;
}

} // namespace Original
