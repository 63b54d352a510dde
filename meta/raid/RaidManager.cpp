/*
 * Runs one raid from open to close. Open picks an opponent level and a layout and fills it; Update
 * turns taps into units; an arriving unit steals currency and takes one HP. When no building
 * stands or no units remain, CompleteRaid either offers more units once or starts the result, and
 * Bank settles the wallet before the leaderboard leads to Close. During play, spent units and loot
 * are kept in raidInfo. Handlers on buildings, units and screens hold a handle to the manager and
 * check it before use.
 */
#include "meta/raid/RaidManager.h"

#include "framework/di/ProjectContext.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "meta/league/RaidLeaderboardScreen.h"
#include "meta/raid/OpponentLevel.h"
#include "meta/raid/RaidBonusScreen.h"
#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidLayout.h"
#include "meta/raid/RaidModalScreens.h"
#include "meta/raid/RaidScreens.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/services/DebugOptions.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"
#include "shell/boot/ProjectShortcuts.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/DooberSignals.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/TransactionInfo.h"
#include "shell/player/hud/DooberScreen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Raid {

// Gives the signed change that turns balance into what is left after the raid, cut to the
// capacity. With balance 50 and 20 spent, 30 are left and the change is -20; a capacity of 25
// makes it -25.
int BankedUnitChange(int balance, int spent, std::optional<int> capacity) {
    const int left = balance - spent;
    if (capacity && *capacity < left) return *capacity - balance;
    return -spent;
}

// The last step whose Progress is reached wins, so the list must be in ascending order. Destroying
// 3 of 6 gives a share of 0.5; with steps at 0.25 for 5, 0.5 for 10 and 1 for 20 the result is 10.
// With no kinds the share is 0.
int TrophiesFor(int destroyed, int kinds, const std::vector<League::TrophyRewardData>& progression) {
    const float share = kinds > 0 ? static_cast<float>(destroyed) / static_cast<float>(kinds) : 0.0f;
    int trophies = 0;
    for (const League::TrophyRewardData& step : progression)
        if (step.Progress <= share) trophies = step.Quantity;
    return trophies;
}

void RaidManager::Setup() {
    // The flag here and m_CheatId below keep a repeated Setup from adding a second listener or
    // button.
    if (signalHub && !m_Listening) {
        platform::Handle<RaidManager> self(this);
        signalHub->Get<OpenRaidSignal>().AddListener(this, [self] {
            if (self) self->Open();
        });
        m_Listening = true;
    }
    unitPool.SetInstanceRoot(playerUnitSpawnPos.Get());
    // Until the castle's own raid button is in the game, a developer starts a raid here.
    if (Game::DeveloperMode::Enabled() && !m_CheatId)
        m_CheatId = platform::services::DebugOptions::Instance().AddButton("Raid", "StartRaid", [this] {
            if (!signalHub || m_Open) return;
            // As the castle's raid button: a fresh raid against a random opponent.
            if (raidInfo) {
                raidInfo->Reset();
                raidInfo->ResetOpponentData();
            }
            signalHub->Get<OpenRaidSignal>().Dispatch();
            if (Game::Flow::GameFSM* fsm = GameFsm()) fsm->ChangeState<Game::Flow::RaidState>();
        });
}

void RaidManager::OnDestroy() {
    if (signalHub && m_Listening) signalHub->Get<OpenRaidSignal>().RemoveListener(this);
    m_Listening = false;
    // The button's lambda holds a bare this, so it must be removed before the manager goes.
    if (m_CheatId) platform::services::DebugOptions::Instance().Remove(m_CheatId);
    m_CheatId = 0;
    m_HpTokens.clear();
    unitPool.Clear();
}

Game::Flow::GameFSM* RaidManager::GameFsm() const {
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    return container.Has<Game::Flow::GameFSM>() ? &container.Get<Game::Flow::GameFSM>() : nullptr;
}

bool RaidManager::RvAvailable() const {
    return isRvAvailable ? isRvAvailable() : Project::AdsManager::IsRvAvailable();
}

// The wallet is not charged as units leave, so those already sent are subtracted here: 50 owned
// with 12 sent leaves 38. Hired units raise the wallet itself and so show up without further work.
// Missing data reads as no units, which stops sending.
int RaidManager::UnitsLeft() const {
    if (!playerModel || !raidConfigData || !raidConfigData->UnitCurrency || !raidInfo) return 0;
    return playerModel->GetCurrencyValue(*raidConfigData->UnitCurrency) - raidInfo->SpentUnit;
}

std::optional<int> RaidManager::UnitCapacity() const {
    // The town hall's unit capacity belongs to the castle's building modifiers; until the
    // building data carries them the units left are banked uncapped.
    return std::nullopt;
}

void RaidManager::Open() {
    if (!buildingManager || !raidInfo || !raidConfigData || !buildingConfigData || !uiFrame) {
        platform::log::Error("Raid.RaidManager: the raid scope is not composed; the raid does not open");
        return;
    }
    raidComplete = false;
    checkForMore = true;
    if (signalHub) signalHub->Get<Signals::GameModeStartSignal>().Dispatch(Signals::GameMode::Raid);
    GetObject().SetActive(true);
    m_Open = true;
    Project::AnalyticsManager::TrackCustomEvent("RaidOpened", {});

    // A profile set beforehand means the opponent is already chosen: its data is kept and the
    // matchmaking screen is not shown.
    const bool preset = raidInfo->OpponentProfile.has_value();
    if (!preset) {
        Data::PlayerProfileInfo profile =
            playerProfileData ? playerProfileData->GetRandom() : Data::PlayerProfileInfo{};
        raidInfo->Reset();
        raidInfo->ResetOpponentData();
        raidInfo->SetOpponentProfile(std::move(profile));
    }
    const Castle::BuildingData* townhall =
        buildingConfigData->GetBuildingByType(Castle::BuildingType::Townhall);
    const int townhallLevel = townhall && playerModel ? playerModel->GetBuildingLevel(*townhall) : 0;
    // Must be set before FillLayout, since CreateBuilding reads OpponentLevel to pick each
    // building's tier and health.
    raidInfo->OpponentLevel = OpponentLevelFromTownHall(
        townhallLevel, raidConfigData->MatchmakingLevel.Drop(false, platform::Random::Value()));

    buildingManager->ClearBuildings();
    // The infos and their events went with the clear, so the tokens are only forgotten, not
    // removed one by one.
    m_HpTokens.clear();
    platform::Object* world = worldContainer.Get() ? worldContainer.Get() : &GetObject();
    if (layouts.empty()) {
        platform::log::Error("Raid.RaidManager: no layouts to raid");
        return;
    }
    const std::string& path =
        layouts[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(layouts.size())))];
    platform::Object* layoutObject =
        GetEngine().Service<platform::resources::Resources>().Instantiate(path, world);
    auto* layout = layoutObject ? layoutObject->GetComponent<RaidBuildingSlotListController>() : nullptr;
    if (!layout) {
        platform::log::Errorf("Raid.RaidManager: layout '{}' has no Raid.RaidBuildingSlotListController",
                              path);
        if (layoutObject) GetEngine().Destroy(layoutObject);
        return;
    }
    _layout = layoutObject;
    auto& rotation = layoutObject->GetTransform();
    // Turned before filling, because a building copies its slot's pose and is parented to the
    // world object, not to the layout; a later turn would leave the buildings behind.
    rotation.SetLocalRotation(rotation.LocalRotation() * platform::Quat::Euler({-90, 0, 0}));
    townHallBridge = layout->TownHallBridge.Get();
    if (platform::Object* bridge = townHallBridge.Get()) bridge->SetActive(false);

    platform::Handle<RaidManager> self(this);
    LayoutFill fill;
    fill.onCreated = [this, self](RaidBuildingInfo& building, bool fromStatic) {
        // Halves the collider radius of buildings on static slots, so 0.8 becomes 0.4.
        if (fromStatic)
            if (RaidBuildingView* view = building.BuildingController())
                if (auto* circle = view->GetComponent<platform::physics::CircleCollider2D>())
                    circle->SetRadius(circle->Radius() * 0.5f);
        const int token = building.OnHpChanged().Add([self] {
            if (self) self->BuildingHpChanged();
        });
        m_HpTokens.emplace_back(&building, token);
    };
    FillLayout(*layout, *buildingManager, *buildingConfigData, *world, fill);
    raidInfo->TotalBuildings = static_cast<int>(buildingManager->GetAllBuildings().size());

    if (auto* hud = uiFrame->Open<RaidHudScreen>()) {
        // Emptied before adding, so that a screen kept from an earlier raid does not call Close
        // twice.
        hud->OnQuit().Clear();
        hud->OnQuit().Add([self] {
            if (self) self->Close();
        });
        hud->SetInstructionInvisible(true);
    }
    uiFrame->Open<RaidBuildingHealthScreen>();
    uiFrame->Open<RaidBonusScreen>();
    if (!preset) uiFrame->Open<MatchMakingScreen>();
    uiFrame->Open<OpponentAvatarScreen>();

    if (auto* doobers = uiFrame->GetScreen<Castle::DooberScreen>())
        doobers->RegisterDooberPositionProvider<RaidBuildingView*>(this);
    if (!m_DestroyedToken)
        m_DestroyedToken = buildingManager->OnBuildingDestroyed().Add([self](const Castle::BuildingData&) {
            if (self) self->BuildingDestroyed();
        });
}

// Casts the pointer's ray onto the buildings' plane and asks the physics world what covers that
// point. The view is searched upward from the collider, so a collider on a child object still
// finds its building.
RaidBuildingView* RaidManager::BuildingUnderPointer() const {
    const platform::render::Camera* camera = mainCamera.Get();
    auto* physics = GetEngine().FindService<platform::physics::PhysicsWorld>();
    if (!camera || !physics) return nullptr;
    const auto& input = GetEngine().Service<platform::input::Input>();
    const platform::render::Ray ray = camera->ScreenPointToRay(input.MousePosition());
    // The buildings' colliders lie in the world container's plane.
    const platform::Object* world = worldContainer.Get() ? worldContainer.Get() : &GetObject();
    const float planeZ = world->GetTransform().Position().z;
    // A ray parallel to the plane never meets it. From z -10 with direction z 0.5 to a plane at 0,
    // the distance is 20; a negative distance means the plane lies behind the ray.
    if (std::abs(ray.direction.z) < 1e-6f) return nullptr;
    const float distance = (planeZ - ray.origin.z) / ray.direction.z;
    if (distance < 0) return nullptr;
    const platform::Vec3 point = ray.GetPoint(distance);
    std::array<platform::physics::Collider2D*, 4> hits{};
    const size_t count = physics->OverlapPoint({point.x, point.y}, {layerMask, true}, hits);
    for (size_t i = 0; i < count; ++i)
        if (auto* view = hits[i]->GetObject().GetComponentInParent<RaidBuildingView>()) return view;
    if (count > 0)
        platform::log::Warning("Raid.RaidManager: the pointer hit a collider without a building view");
    return nullptr;
}

void RaidManager::Update() {
    if (!m_Open) return;
    const auto& input = GetEngine().Service<platform::input::Input>();
    if (!input.GetMouseButton()) return;
    if (GetEngine().Service<platform::ui::UiService>().IsPointerOverUi()) return;
    if (RaidBuildingView* tapped = BuildingUnderPointer()) SendUnitsAt(*tapped);
}

void RaidManager::SendUnitsAt(const RaidBuildingView& tapped) {
    // Units are checked first because TryRequestAttack claims a point of health when it succeeds,
    // and with no unit to send that claim would be held for nobody. The unit goes to the corrected
    // target, which can differ from the tapped building.
    if (!buildingManager || UnitsLeft() <= 0) return;
    RaidBuildingView* target = nullptr;
    if (!buildingManager->TryRequestAttack(tapped, target) || !target) return;
    SendUnit(*target);
    if (uiFrame)
        if (auto* hud = uiFrame->GetScreen<RaidHudScreen>()) hud->SetInstructionInvisible(false);
}

void RaidManager::SendUnit(RaidBuildingView& target) {
    RaidUnitController* unit = unitPool.Get(raidUnitTemplate);
    if (!unit) {
        platform::log::Errorf("Raid.RaidManager: '{}' gives no Raid.RaidUnitController", raidUnitTemplate);
        return;
    }
    activeUnits.push_back(unit);
    platform::Handle<RaidManager> self(this);
    unit->OnComplete().Clear();
    unit->OnComplete().Add([self](RaidUnitController& arrived) {
        if (self) self->UnitArrived(arrived);
    });
    const platform::Object* spawn = playerUnitSpawnPos.Get();
    platform::Vec3 at = spawn ? spawn->GetTransform().Position() : GetTransform().Position();
    const platform::Vec2 jitter{platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-1.0f, 1.0f)};
    const float length = std::sqrt(jitter.x * jitter.x + jitter.y * jitter.y);
    // Spreads the starts over a circle of radius 0.1 around the spawn point: only the jitter's
    // direction is kept, so (0.6, 0.8) moves the unit by (0.06, 0.08). A near-zero jitter has no
    // direction and is skipped.
    if (length > 0.00001f) {
        at.x += 0.1f * jitter.x / length;
        at.y += 0.1f * jitter.y / length;
    }
    unit->GetTransform().SetPosition(at);
    if (spawn) unit->GetTransform().SetRotation(spawn->GetTransform().Rotation());
    unit->Init(target.GetObject());
    // Counted at departure, so UnitsLeft already excludes units still on their way.
    if (raidInfo) raidInfo->ChangeSpentUnit(1);
}

// Units go back to the pool through here, on arrival or on Close. Removing the unit from
// activeUnits is what lets Close's loop over that list end.
void RaidManager::ReleaseUnit(RaidUnitController& unit) {
    unit.OnComplete().Clear();
    unit.Clear();
    std::erase(activeUnits, &unit);
    unitPool.Put(&unit);
}

void RaidManager::UnitArrived(RaidUnitController& unit) {
    // The target is read first because releasing clears the unit. The release comes early so that
    // the unit returns to the pool whatever became of its building, and so that it no longer
    // counts as active in the last test.
    platform::Object* targetObject = unit.Target();
    RaidBuildingView* building = targetObject ? targetObject->GetComponent<RaidBuildingView>() : nullptr;
    ReleaseUnit(unit);
    if (!building || !buildingManager || !raidInfo || !raidConfigData) return;
    RaidBuildingInfo* info = buildingManager->GetBuildingInfo(*building);
    if (!info || info->Hp() <= 0) return;
    raidInfo->ChangeStolenCurrency(static_cast<float>(raidConfigData->UnitToCoin));
    platform::Handle<RaidBuildingView> view(building);
    buildingManager->Attack(*building, 1);
    if (RaidBuildingView* v = view.Get()) FlyLoot(*v);
    // Running out of units ends the raid only when the last one in flight has landed, since it may
    // still bring a building down. If the hit itself already ended the raid, raidComplete turns
    // this call away.
    if (UnitsLeft() <= 0 && activeUnits.empty()) CompleteRaid();
}

void RaidManager::FlyLoot(RaidBuildingView& building) {
    if (!signalHub || !raidConfigData || !raidConfigData->StolenCurrency) return;
    const Data::CurrencyData* stolen = raidConfigData->StolenCurrency;
    platform::ui::Sprite sprite;
    if (auto found = GetEngine().Service<platform::ui::UiService>().Sprites().Find(stolen->DooberSprite))
        sprite = *found;
    // The view travels as RaidBuildingView*, the type under which Open registered this manager as
    // position provider.
    Qor::UI::DooberPayload payload(sprite, {80, 80}, static_cast<RaidBuildingView*>(&building), stolen);
    payload.SetOriginCamera(mainCamera.Get());
    if (::FeedbackData* feedback = coinDooberFeedback)
        payload.DooberReachedTarget = [feedback](float) { feedback->Play(); };
    signalHub->Get<Castle::Signals::DooberSignal>().Dispatch(payload);
}

std::optional<platform::Vec2> RaidManager::GetScreenPosition(RaidBuildingView* const& building,
                                                             const platform::render::Camera* camera) {
    const platform::render::Camera* seen = camera ? camera : mainCamera.Get();
    if (!building || !seen) return std::nullopt;
    const platform::Vec3 screen = seen->WorldToScreenPoint(building->GetTransform().Position());
    return platform::Vec2{screen.x, screen.y};
}

// One standing building is enough to stop here. Clearing checkForMore before completing skips the
// offer of more units when nothing is left to attack.
void RaidManager::BuildingHpChanged() {
    if (!buildingManager) return;
    for (RaidBuildingInfo* building : buildingManager->GetAllBuildings())
        if (building->Hp() > 0) return;
    checkForMore = false;
    CompleteRaid();
}

// The bridge appears once each configured kind except the town hall has been built in this raid
// and is at zero health. The tally in raidInfo grows for the town hall too.
void RaidManager::BuildingDestroyed() {
    if (!buildingManager || !buildingConfigData || !raidInfo) return;
    bool othersDown = true;
    for (const Castle::BuildingData* data : buildingConfigData->Buildings()) {
        if (!data || data->Type == Castle::BuildingType::Townhall) continue;
        const RaidBuildingInfo* info = buildingManager->GetBuildingInfo(*data);
        if (!info || info->Hp() > 0) othersDown = false;
    }
    if (platform::Object* bridge = townHallBridge.Get()) bridge->SetActive(othersDown);
    raidInfo->BuildingDestroyed();
}

void RaidManager::CompleteRaid() {
    // The last building falling and the last unit landing both lead here, and the flag lets just
    // the first through. Hire lowers it again so that the raid can finish a second time.
    if (raidComplete) return;
    raidComplete = true;
    if (!checkForMore || !RvAvailable() || !uiFrame) {
        StartResult();
        return;
    }
    // Cleared before the offer opens, so a raid makes it at most once: after hiring, the next
    // completion goes straight to the result.
    checkForMore = false;
    auto* offer = uiFrame->Open<GetMoreUnitScreen>();
    if (!offer) {
        StartResult();
        return;
    }
    platform::Handle<RaidManager> self(this);
    offer->OnHire().Clear();
    offer->OnContinue().Clear();
    offer->OnHire().Add([self] {
        if (self) self->Hire();
    });
    offer->OnContinue().Add([self] {
        if (self) self->StartResult();
    });
}

void RaidManager::Hire() {
    platform::Handle<RaidManager> self(this);
    // The answer may come after the manager is gone, hence the handle. Without a reward the raid
    // goes on to its result.
    auto done = [self](bool rewarded) {
        if (!self) return;
        RaidManager& raid = *self.Get();
        if (!rewarded) {
            raid.StartResult();
            return;
        }
        if (!raid.raidInfo || !raid.raidConfigData || !raid.playerModel || !raid.raidConfigData->UnitCurrency)
            return;
        // Noted apart from the wallet so that the result can tell hired units from those brought
        // along. With none left and UnitForRv at 10, UnitsLeft becomes 10 and taps send units
        // again.
        raid.raidInfo->AdditionalUnits += raid.raidConfigData->UnitForRv;
        raid.raidComplete = false;
        raid.playerModel->ChangeCurrency(*raid.raidConfigData->UnitCurrency, raid.raidConfigData->UnitForRv,
                                         TransactionInfo::Unit());
    };
    if (showRv)
        showRv(done, kHireRvPlacement);
    else
        Project::AdsManager::ShowRv(done, kHireRvPlacement);
}

void RaidManager::StartResult() {
    StopRoutine("RaidResult");
    StartRoutine("RaidResult", ResultRoutine());
}

platform::Routine RaidManager::ResultRoutine() {
    co_await platform::WaitForSeconds{raidCompleteDelay};
    if (!uiFrame || !m_Open) co_return;
    uiFrame->TryClose<RaidHudScreen>();
    platform::Handle<RaidManager> self(this);
    if (auto* result = uiFrame->Open<RaidCompleteScreen>()) {
        result->OnContinue().Clear();
        result->OnContinue().Add([self] {
            if (self) self->Bank();
        });
    }
    if (Original::IOriginalGame* original = Original::IOriginalGame::Instance();
        original && raidInfo && playerModel) {
        // UnitsLeft plus SpentUnit gives back the current wallet, and taking AdditionalUnits off
        // gives the starting count. Starting with 20, hiring 10 and spending all 30: 0 + 30 is 30,
        // less 10 is 20.
        const int balance = UnitsLeft() + raidInfo->SpentUnit;
        original->Raid({balance - raidInfo->AdditionalUnits, raidInfo->AdditionalUnits, UnitsLeft(),
                        UnitCapacity().value_or(balance), GetTrophyCount(),
                        static_cast<int>(raidInfo->StolenCurrency), raidInfo->TotalBuildingsDestroyed});
    }
}

void RaidManager::Bank() {
    if (!uiFrame || !raidInfo || !raidConfigData || !playerModel) return;
    // Dropped first so that a second press on continue cannot pay out twice.
    if (auto* result = uiFrame->GetScreen<RaidCompleteScreen>()) result->OnContinue().Clear();
    if (const Data::CurrencyData* stolen = raidConfigData->StolenCurrency) {
        // The rewarded part is booked apart from the rest of the stolen total: 120 stolen with 40
        // of it rewarded books 80 as raid and 40 as raid_rv.
        const int rewarded = static_cast<int>(raidInfo->RewardedStolenCurrency);
        playerModel->ChangeCurrency(
            *stolen, static_cast<int>(raidInfo->StolenCurrency - raidInfo->RewardedStolenCurrency),
            TransactionInfo(TransactionPlacement::raid, TransactionSubPlacement::Null));
        playerModel->ChangeCurrency(
            *stolen, rewarded, TransactionInfo(TransactionPlacement::raid_rv, TransactionSubPlacement::Null));
    }
    if (const Data::CurrencyData* units = raidConfigData->UnitCurrency) {
        const int balance = playerModel->GetCurrencyValue(*units);
        playerModel->ChangeCurrency(*units, BankedUnitChange(balance, raidInfo->SpentUnit, UnitCapacity()),
                                    TransactionInfo::Unit());
    }
    uiFrame->TryClose<RaidCompleteScreen>();
    // The league's raid leaderboard awards the trophies; the raid ends on its continue. Without
    // the screen the raid ends at once, so the player is never left in it.
    auto* board = uiFrame->Open<League::RaidLeaderboardScreen>();
    if (!board) {
        Close();
        return;
    }
    board->OnContinue.Clear();
    board->OnContinue.Add([self = platform::Handle<RaidManager>(this)] {
        // Kept on the stack because clearing OnContinue may destroy this lambda together with its
        // captured handle.
        RaidManager* manager = self.Get();
        if (!manager || !manager->uiFrame) return;
        if (auto* shown = manager->uiFrame->GetScreen<League::RaidLeaderboardScreen>())
            shown->OnContinue.Clear();
        manager->Close();
    });
}

// Ends the raid after the leaderboard or straight from the HUD's quit. It changes nothing in the
// wallet; that is Bank's work.
void RaidManager::Close() {
    if (buildingManager && m_DestroyedToken) buildingManager->OnBuildingDestroyed().Remove(m_DestroyedToken);
    m_DestroyedToken = 0;
    if (signalHub) signalHub->Get<Signals::GameModeEndSignal>().Dispatch(Signals::GameMode::Raid);
    StopRoutine("RaidResult");
    // The buildings hang under the world object, so destroying the layout below would not take
    // them along.
    if (buildingManager) buildingManager->ClearBuildings();
    m_HpTokens.clear();
    if (uiFrame)
        if (auto* doobers = uiFrame->GetScreen<Castle::DooberScreen>())
            doobers->UnregisterDooberPositionProvider<RaidBuildingView*>(this);
    while (!activeUnits.empty())
        ReleaseUnit(*activeUnits.back());
    if (platform::Object* layout = _layout.Get()) GetEngine().Destroy(layout);
    _layout.Reset();
    if (uiFrame) {
        uiFrame->TryClose<OpponentAvatarScreen>();
        uiFrame->TryClose<MatchMakingScreen>();
        uiFrame->TryClose<RaidCompleteScreen>();
        uiFrame->TryClose<RaidBuildingHealthScreen>();
        uiFrame->TryClose<RaidHudScreen>();
        uiFrame->TryClose<League::RaidLeaderboardScreen>();
        uiFrame->TryClose<RaidBonusScreen>();
        uiFrame->TryClose<GetMoreUnitScreen>();
    }
    m_Open = false;
    GetObject().SetActive(false);
    // The exit signal and the state change come last, so that whoever reacts finds the raid
    // already taken down.
    if (signalHub) signalHub->Get<ExitRaidSignal>().Dispatch();
    if (Game::Flow::GameFSM* fsm = GameFsm()) fsm->ChangeState<Game::Flow::MainMenuState>();
}

// Must run while the buildings still exist, since it reads their health. The share is taken over
// the configured kinds, not the buildings made: 4 down with 8 kinds configured is 0.5 even if only
// 6 were built.
int RaidManager::GetTrophyCount() const {
    if (!buildingManager || !buildingConfigData || !leagueConfigData) return 0;
    int destroyed = 0;
    for (RaidBuildingInfo* building : buildingManager->GetAllBuildings())
        if (building->Hp() <= 0) ++destroyed;
    return TrophiesFor(destroyed, static_cast<int>(buildingConfigData->Buildings().size()),
                       leagueConfigData->TrophyProgression());
}

} // namespace Raid
