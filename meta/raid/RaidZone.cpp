/*
 * Runs the castle raid at the end of a level. Init builds the buildings and subscribes to their
 * events; once the battle zone is conquered, Update starts the raid and watches its time limits.
 * Soldiers entering the trigger are each sent to the nearest standing building, and each one that
 * arrives trades its life for damage and stolen currency. The raid ends when all buildings have
 * fallen, the soldiers are dead or time is up, after at most one offer of extra units. Buildings
 * are held as plain pointers, so the zone lets go of them when the manager clears them.
 */
#include "meta/raid/RaidZone.h"

#include "crowd/units/GuyController.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UIFrame.h"
#include "framework/util/Trigger2DListener.h"
#include "level/build/LevelManager.h"
#include "level/run/QvGameManager.h"
#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidGuy.h"
#include "meta/raid/RaidLayout.h"
#include "meta/raid/RaidModalScreens.h"
#include "meta/raid/RaidScreens.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/Resources.h"
#include "shell/boot/ProjectShortcuts.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/MenuStates.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/ProgressionData.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>
#include <cmath>

namespace Raid {

namespace {

// Returns null for a service that is not bound, so callers can carry on without it and need not
// treat the lookup as an error.
template <class T> T* FromContainer() {
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    return container.Has<T>() ? &container.Get<T>() : nullptr;
}

bool ForceMatchmakingScreen() {
    return Brindle::GetItemOrDefault<NewMetaSettings>()->ForceMatchmakingScreen;
}

} // namespace

// Fills only the members that are still null. A service set from outside beforehand is therefore
// kept, and repeated calls do not replace anything.
void RaidZone::ResolveServices() {
    if (!uiFrame) uiFrame = FromContainer<Corvane::UIFramework::UIFrame>();
    if (!raidInfo) raidInfo = FromContainer<RaidInfo>();
    if (!raidConfigData) raidConfigData = FromContainer<RaidConfigData>();
    if (!buildingManager) buildingManager = FromContainer<RaidBuildingManager>();
    if (!buildingConfigData) buildingConfigData = FromContainer<Castle::BuildingConfigData>();
    if (!battleZone) battleZone = GetObject().GetComponentInChildren<Crowd::IBattleZone>(true);
}

// A clock supplied through `now` replaces engine time. All raid timers must use this method, since
// mixing the two clocks would make the differences meaningless.
float RaidZone::Now() const {
    return now ? now() : static_cast<float>(GetEngine().GetTime().TimeSinceStart());
}

// The blocker goes up before the services are checked, so soldiers are held back even when no
// castle can be built. Old buildings are dropped before the layout creates new ones.
void RaidZone::Init() {
    ResolveServices();
    if (platform::Object* blocker = soldiersBlocker.Get()) blocker->SetActive(true);
    m_CanAddUnits = true;
    if (!buildingManager || !buildingConfigData || !raidInfo) {
        platform::log::Error("Raid.RaidZone: the raid services are missing; the zone builds no castle");
        return;
    }
    buildingManager->ClearBuildings();
    m_Buildings.clear();
    m_HpTokens.clear();
    platform::Handle<RaidZone> self(this);
    if (auto* layout = GetObject().GetComponentInChildren<RaidBuildingSlotListController>(true)) {
        if (platform::Object* bridge = layout->TownHallBridge.Get()) bridge->SetActive(false);
        LayoutFill fill;
        // Runs for each building the layout creates. The health handler holds a handle to the zone
        // and not a raw pointer, because the building may raise its event after the zone is gone.
        fill.onCreated = [this, self](RaidBuildingInfo& building, bool) {
            m_Buildings.push_back(&building);
            const int token = building.OnHpChanged().Add([self] {
                if (self) self->BuildingHpChanged();
            });
            m_HpTokens.emplace_back(&building, token);
            ++raidInfo->TotalBuildings;
        };
        FillLayout(*layout, *buildingManager, *buildingConfigData, GetObject(), fill);
    } else
        platform::log::Errorf("Raid.RaidZone on '{}': no Raid.RaidBuildingSlotListController under the zone",
                              GetObject().Name());
    // The subscriptions from here on are guarded by their tokens, so running Init again does not
    // double them. The health handlers above are added anew each time, as they belong to the new
    // buildings.
    if (!m_DestroyedToken)
        m_DestroyedToken =
            buildingManager->OnBuildingDestroyed().Add([self](const Castle::BuildingData& data) {
                if (self) self->BuildingDestroyed(data.Type == Castle::BuildingType::Townhall);
            });
    // The manager drops its buildings on the next raid: let go of them first.
    if (!m_ClearedToken)
        m_ClearedToken = buildingManager->OnBuildingsCleared().Add([self] {
            if (!self) return;
            self->m_HpTokens.clear();
            self->m_Buildings.clear();
            // The soldiers still aim at the dropped buildings: they are pooled, not destroyed.
            for (auto& handle : self->m_Entered)
                if (Crowd::GuyController* guy = handle.Get())
                    if (RaidGuy* raidGuy = guy->GetComponent<RaidGuy>()) {
                        raidGuy->ResetTarget();
                        self->GetEngine().Destroy(raidGuy);
                    }
        });
    if (Trigger2DListener* trigger = enterZoneTrigger.Get(); trigger && !m_TriggerToken)
        m_TriggerToken = trigger->Entered.Add([self](platform::physics::Collider2D& other) {
            // The trigger reports any collider. The pool manager maps it to a soldier, and a
            // collider without one gives null and is ignored.
            Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
            auto* guy =
                pools ? dynamic_cast<Crowd::GuyController*>(pools->GetGuyForCollider(other)) : nullptr;
            if (self && guy) self->UnitEntered(*guy);
        });
}

// Soldiers count only after the battle zone is conquered, and only good ones. A soldier touching
// the trigger twice is found in the list and not added again, which would give it a second target.
void RaidZone::UnitEntered(Crowd::GuyController& guy) {
    if (!battleZone || !battleZone->Conquered() || m_Completed) return;
    if (!guy.IsGood()) return;
    const bool known = std::any_of(m_Entered.begin(), m_Entered.end(),
                                   [&guy](const auto& handle) { return handle.Get() == &guy; });
    if (known) return;
    guy.SetIsInvincible(false);
    m_Entered.emplace_back(&guy);
    GiveTarget(guy);
}

// Compares squared distances, which order the same way as real ones and save the root. Fallen
// buildings and those without a view are skipped, a tie keeps the earlier building, and null means
// nothing is left to attack.
RaidBuildingInfo* RaidZone::NearestStanding(const platform::Vec3& position) const {
    RaidBuildingInfo* best = nullptr;
    float bestDistance = 0;
    for (RaidBuildingInfo* building : m_Buildings) {
        RaidBuildingView* view = building->BuildingController();
        if (building->Hp() <= 0 || !view) continue;
        const platform::Vec3 d = view->GetObject().GetTransform().Position() - position;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (!best || distance < bestDistance) {
            best = building;
            bestDistance = distance;
        }
    }
    return best;
}

// Also serves as the clean-up: with the raid completed or no building standing, the soldier loses
// its RaidGuy component and gets no new goal.
void RaidZone::GiveTarget(Crowd::GuyController& guy) {
    if (guy.IsDestroyed() || guy.GetObject().IsDestroyed()) return;
    RaidBuildingInfo* target = m_Completed ? nullptr : NearestStanding(guy.Position());
    RaidGuy* raidGuy = guy.GetComponent<RaidGuy>();
    if (!target) {
        if (raidGuy) GetEngine().Destroy(raidGuy);
        return;
    }
    guy.SetState(Crowd::GuyState::Custom);
    // An existing component is reused, but one already marked as destroyed is replaced, since it
    // would vanish together with the new target.
    if (!raidGuy || raidGuy->IsDestroyed()) raidGuy = guy.GetObject().AddComponent<RaidGuy>();
    guy.StartFinalSprint();
    const float speed = guy.maxSpeed * (guy.IsLargeKnight() ? kLargeKnightSpeed : 1.0f);
    platform::Handle<RaidZone> self(this);
    platform::Handle<Crowd::GuyController> soldier(&guy);
    // The first callback handles arrival at a building, the second picks a new target for the same
    // soldier. Both hold handles, so a zone or soldier that has gone away turns the call into a
    // no-op.
    raidGuy->SetTarget(
        target, guy.Force(), speed,
        [self](RaidBuildingView& view, RaidGuy& reached) {
            if (self) self->BuildingReached(view, reached);
        },
        [self, soldier] {
            if (self && soldier) self->GiveTarget(*soldier.Get());
        });
}

void RaidZone::BuildingReached(RaidBuildingView& view, RaidGuy& raidGuy) {
    auto found = std::find_if(m_Buildings.begin(), m_Buildings.end(),
                              [&view](RaidBuildingInfo* b) { return b->BuildingController() == &view; });
    // A building outside this raid: the steering stays off.
    if (found == m_Buildings.end()) return;
    RaidBuildingInfo& building = **found;
    // The soldier is fetched before the steering component is destroyed, since it is looked up
    // through that component.
    auto* guy = raidGuy.GetComponent<Crowd::GuyController>();
    GetEngine().Destroy(&raidGuy);
    if (!guy || guy->State() == Crowd::GuyState::Dead || guy->IsDead()) return;
    if (building.Hp() > 0) {
        // The damage comes from the supplied function if there is one, otherwise from the player's
        // raid attack level looked up in the stat asset, and is 1 if neither is available.
        float damage = 1;
        if (raidAttackPower)
            damage = raidAttackPower();
        else if (auto* stats = GetEngine().Service<platform::resources::Resources>().Load<CharacterStatData>(
                     "Progression/CharacterStatData"))
            damage = stats->RaidAttackPower.GetValue(static_cast<float>(QvPlayerData::RaidAttack()));
        // The full hit is stolen, even when the building had less left.
        raidInfo->ChangeStolenCurrency(damage);
        // The attack may bring down the last building. Completion waits for the next frame, so the
        // soldier's death and the spent unit below are still booked before the level can end.
        buildingManager->Attack(view, damage);
        guy->Die(true, true);
        raidInfo->ChangeSpentUnit(1);
        return;
    }
    // The building fell while the soldier was on its way, so the soldier is spared and sent to the
    // next one.
    GiveTarget(*guy);
}

// Recounts the whole list on each change instead of keeping a counter, so a building hit again
// after falling cannot be counted twice.
void RaidZone::BuildingHpChanged() {
    m_AllDestroyed = std::none_of(m_Buildings.begin(), m_Buildings.end(),
                                  [](const RaidBuildingInfo* b) { return b->Hp() > 0; });
    if (!m_AllDestroyed) return;
    if (uiFrame) uiFrame->TryClose<OpponentAvatarScreen>();
    StartRoutine(CompleteNextFrame());
}

// Puts a frame between the last hit and the end of the level, because TryCompleteLevel empties the
// building list that the attack may still be working through.
platform::Routine RaidZone::CompleteNextFrame() {
    co_await platform::WaitForNextFrame{};
    TryCompleteLevel();
}

// The opponent's avatar leaves as soon as the town hall falls, even if other buildings are still
// standing.
void RaidZone::BuildingDestroyed(bool townhall) {
    if (townhall && uiFrame) uiFrame->TryClose<OpponentAvatarScreen>();
    if (raidInfo) raidInfo->BuildingDestroyed();
}

void RaidZone::CloseRaidScreens() {
    if (!uiFrame) return;
    uiFrame->TryClose<RaidBuildingHealthScreen>();
    uiFrame->TryClose<OpponentAvatarScreen>();
}

void RaidZone::StartRaid() {
    // A start time of zero or more marks the raid as started; Update calls this method only while
    // it is negative.
    m_StartRaidTime = Now();
    if (platform::Object* blocker = soldiersBlocker.Get()) blocker->SetActive(false);
    if (QvGameManager* manager = QvGameManager::Instance()) manager->EndLevelRaidStarted();
    if (!uiFrame) return;
    // Closing first means the screens below open fresh if they were still up from before.
    CloseRaidScreens();
    uiFrame->Open<RaidBuildingHealthScreen>();
    if (ForceMatchmakingScreen()) uiFrame->Open<OpponentAvatarScreen>();
    Game::Flow::UIFrameFlowScreens::OpenOn(Game::Flow::FlowScreen::LevelEndRaidProgressBar, *uiFrame);
}

void RaidZone::Update() {
    if (!battleZone || !battleZone->Conquered() || m_Completed) return;
    if (QvGameManager* manager = QvGameManager::Instance();
        manager && manager->state == GameState::levelCompleted)
        return;
    if (m_StartRaidTime < 0) StartRaid();
    const float time = Now();
    // Until the first soldier enters, only the waiting limit applies. This keeps a level from
    // hanging when nobody reaches the castle.
    if (m_Entered.empty()) {
        if (time - m_StartRaidTime > maxWaitRaidTime) TryCompleteLevel();
        return;
    }
    // A soldier whose handle has gone empty counts as dead. Living ones without a steering
    // component get a target here, which catches those that lost theirs along the way.
    bool allDead = true;
    for (size_t i = 0; i < m_Entered.size(); ++i) {
        Crowd::GuyController* guy = m_Entered[i].Get();
        if (!guy) continue;
        if (!guy->IsDead()) allDead = false;
        if (!guy->IsDead() && !guy->GetComponent<RaidGuy>()) GiveTarget(*guy);
    }
    if (!allDead && time - m_StartRaidTime <= maxRaidTime) return;
    // The first frame that meets the end condition only notes the time. Completion is tried once
    // more than kEndGrace has passed since then, leaving room for the last effects.
    if (m_AllUnitsDeadTime < 0)
        m_AllUnitsDeadTime = time;
    else if (time - m_AllUnitsDeadTime > kEndGrace)
        TryCompleteLevel();
}

// Can be called repeatedly. While the offer is open it does nothing; with buildings standing and
// the offer unused it shows the offer; otherwise it completes the level, once.
void RaidZone::TryCompleteLevel() {
    if (m_IsOnRvScreen) return;
    if (!m_AllDestroyed && m_CanAddUnits) {
        ShowMoreUnitsOffer();
        return;
    }
    StopListening();
    if (m_Completed) return;
    m_HpTokens.clear();
    m_Buildings.clear();
    m_Completed = true;
    CloseRaidScreens();
    // A supplied callback takes the place of the state change, so the two are never both run.
    if (completeLevel) {
        completeLevel();
        return;
    }
    if (auto* fsm = FromContainer<Game::Flow::GameFSM>())
        fsm->ChangeState<Game::Flow::LevelFinishedStateZun>();
}

void RaidZone::ShowMoreUnitsOffer() {
    // Cleared before the screen opens, so the offer is made at most once per Init, whether or not
    // it is accepted.
    m_CanAddUnits = false;
    m_IsOnRvScreen = true;
    auto* screen = uiFrame ? uiFrame->Open<GetMoreUnitScreenZun>() : nullptr;
    if (!screen) {
        // No offer to show: the level completes at the next check.
        m_IsOnRvScreen = false;
        return;
    }
    platform::Handle<RaidZone> self(this);
    const int hire = screen->OnHire().Add([self] {
        if (!self) return;
        auto done = [self](bool rewarded) {
            if (self) self->Hired(rewarded);
        };
        if (self->showRv)
            self->showRv(done, kMoreUnitsRvPlacement);
        else
            Project::AdsManager::ShowRv(done, kMoreUnitsRvPlacement);
    });
    // Continuing only lifts the hold. As the offer is used up, the next completion check goes
    // through to the end of the level.
    const int go = screen->OnContinue().Add([self] {
        if (self) self->m_IsOnRvScreen = false;
    });
    platform::Handle<GetMoreUnitScreenZun> held(screen);
    // The closing handler has to remove itself, but its token is known only after it has been
    // added. The shared holder lets the lambda read the token that is written after its creation.
    auto closed = std::make_shared<Corvane::UIFramework::UIFrame::EventToken>();
    Corvane::UIFramework::UIFrame* frame = uiFrame;
    *closed = frame->AddEventForScreen<GetMoreUnitScreenZun>(
        Corvane::UIFramework::OnScreenEvent::Closed, [held, hire, go, frame, closed] {
            if (auto* s = held.Get()) {
                s->OnHire().Remove(hire);
                s->OnContinue().Remove(go);
            }
            frame->RemoveEventForScreen(Corvane::UIFramework::ScreenTypeOf<GetMoreUnitScreenZun>(),
                                        Corvane::UIFramework::OnScreenEvent::Closed, *closed);
        });
}

// An advert that was not rewarded ends like pressing continue. A rewarded one adds the units and
// restarts the raid clock, so the newcomers get the full time.
void RaidZone::Hired(bool rewarded) {
    m_IsOnRvScreen = false;
    if (!rewarded) return;
    const int count = raidConfigData ? raidConfigData->UnitForRv : 0;
    raidInfo->AdditionalUnits += count;
    // With the list empty, Update goes back to the waiting limit until the new soldiers reach the
    // trigger.
    m_Entered.clear();
    m_StartRaidTime = Now();
    const platform::Vec3 origin = GetObject().GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        // A uniform point of the unit disc around the zone.
        const float angle = platform::Random::Value() * 6.2831853f;
        // The root spreads points evenly over the area. A draw of 0.25 gives a radius of 0.5, so a
        // quarter of the points land in the inner half-radius circle, which is a quarter of the
        // disc.
        const float r = std::sqrt(platform::Random::Value());
        const platform::Vec3 at{origin.x + r * std::cos(angle), origin.y + r * std::sin(angle), origin.z};
        Crowd::GuyController* guy = nullptr;
        if (addGoodGuy)
            guy = addGoodGuy(at);
        else if (LevelManager* levels = LevelManager::instance)
            guy = dynamic_cast<Crowd::GuyController*>(levels->AddGoodGuy(at, Crowd::GoodGuyType::GoodGuy));
        if (guy) guy->SetLevels();
    }
}

// Zeroing the tokens makes a second call harmless, which matters because both completion and
// OnDestroy come through here. The cleared-buildings subscription stays, as it is needed until the
// zone is destroyed.
void RaidZone::StopListening() {
    if (buildingManager && m_DestroyedToken) buildingManager->OnBuildingDestroyed().Remove(m_DestroyedToken);
    m_DestroyedToken = 0;
    if (Trigger2DListener* trigger = enterZoneTrigger.Get(); trigger && m_TriggerToken)
        trigger->Entered.Remove(m_TriggerToken);
    m_TriggerToken = 0;
}

void RaidZone::OnDestroy() {
    StopListening();
    if (buildingManager && m_ClearedToken) buildingManager->OnBuildingsCleared().Remove(m_ClearedToken);
    m_ClearedToken = 0;
    // The buildings belong to the manager and can outlive the zone, so their health handlers are
    // removed one by one before the pointers are dropped.
    for (auto& [building, token] : m_HpTokens)
        building->OnHpChanged().Remove(token);
    m_HpTokens.clear();
    m_Buildings.clear();
    // The soldiers are pooled and live on, so only their raid component is destroyed.
    for (auto& handle : m_Entered)
        if (Crowd::GuyController* guy = handle.Get())
            if (RaidGuy* raidGuy = guy->GetComponent<RaidGuy>()) GetEngine().Destroy(raidGuy);
    m_Entered.clear();
}

} // namespace Raid
