/*
 * Runs a visit to the castle: Open registers the slots, shows the screens and may stage a raid on
 * the player, taps are routed to the building under the pointer, and Close undoes the visit. The
 * installer binds the services first and then has Resolve fill the pointers, so Open must not run
 * before that. Slots have to be registered before the raid check, because that check asks for each
 * building's health. Both ways into a raid prepare raidInfo and then share EnterRaid, which closes
 * the castle before changing the game state.
 */
#include "meta/castle/CastleManager.h"

#include "framework/util/TimeUtils.h"
#include "framework/util/UiUtils.h"
#include "meta/castle/BuildingObjects.h"
#include "meta/castle/BuildingTooltips.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CastleHud.h"
#include "meta/castle/CastlePopups.h"
#include "meta/castle/CastleRules.h"
#include "meta/castle/CastleScreenPlaces.h"
#include "meta/castle/CastleScreens.h"
#include "meta/castle/CurrencyGen.h"
#include "meta/castle/Markers.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Geometry.h"
#include "shell/boot/ProjectShortcuts.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace Castle {

using Corvane::UIFramework::OnScreenEvent;

// Keeps the platform's value below 1. A full 1 would give an index one past the end of a list, and
// would fail the roll even at a Chance of 100. The replaceable source is not clamped, so the index
// calculations below have their own limits.
float CastleManager::Random01() const {
    if (random01) return random01();
    return std::min(platform::Random::Value(), 0.99999f);
}

void CastleManager::Open() {
    if (m_Open) return; // the castle tab and its screen may both ask
    // Set before anything opens, so that a nested request from one of the screens returns at once.
    m_Open = true;
    EnsureCastleScreensPlaced(*_uiFrame);
    GetObject().SetActive(true);
    Project::AnalyticsManager::TrackCustomEvent("CastleOpened", {});
    std::vector<BuildingSlot*> slots;
    GetObject().GetComponentsInChildren(slots);
    // Has to precede the raid check below: health lookups throw for a building whose slot is not
    // registered.
    for (BuildingSlot* slot : slots)
        buildingManager->AddSlot(*slot);
    _uiFrame->Open<BuildingTooltipScreen>();
    _uiFrame->Open<UpgradeNotificationScreen>();
    _uiFrame->Open<RepairNotificationScreen>();
    _uiFrame->Open<CastleOnboardingScreen>();
    // Only this mode has the HUD; otherwise the token stays 0.
    if (PreserveOriginalGame(_remoteConfigManager))
        if (auto* hud = _uiFrame->Open<CastleHudScreen>())
            m_HudRaidToken = hud->OnRaid.Add([this] { OnRaid(); });
    m_UpgradeToken = playerModel->OnBuildingUpgraded().Add([this](const Qor::Toolbox::UniqueDataAsset& b) {
        if (const auto* data = dynamic_cast<const BuildingData*>(&b)) OnBuildingUpgrade(*data);
    });
    const BuildingData* townhall = buildingConfigData->GetBuildingByType(BuildingType::Townhall);
    // Overflowing units are offered only once the town hall stands.
    if (playerModel->UnitOverflowCount() > 0 && townhall && playerModel->GetBuildingLevel(*townhall) > 0)
        _uiFrame->Open<IncomingUnitScreen>();
    // Comes last because it may knock down buildings that must already be in place. The raid is
    // carried out inside the check, even if the popup then fails to open. Close leaves the popup's
    // token alone, so the test on it prevents a second listener on a later visit.
    if (TryGetRaided())
        if (auto* popup = _uiFrame->Open<RaidedCastleScreen>())
            if (!m_RaidBackToken) m_RaidBackToken = popup->OnRaidBack.Add([this] { OnRaidBack(); });
}

void CastleManager::Close() {
    if (!m_Open) return;
    m_Open = false;
    playerModel->OnBuildingUpgraded().Remove(m_UpgradeToken);
    m_UpgradeToken = 0;
    // Open adds a new listener each time, so a leftover one would make a single press start the
    // raid twice.
    if (auto* hud = static_cast<CastleHudScreen*>(
            _uiFrame->GetScreen(Corvane::UIFramework::ScreenTypeOf<CastleHudScreen>())))
        hud->OnRaid.Remove(m_HudRaidToken);
    m_HudRaidToken = 0;
    const std::array<Corvane::UIFramework::ScreenType, 7> screens = {
        Corvane::UIFramework::ScreenTypeOf<IncomingUnitScreen>(),
        Corvane::UIFramework::ScreenTypeOf<CastleHudScreen>(),
        Corvane::UIFramework::ScreenTypeOf<CastleOnboardingScreen>(),
        Corvane::UIFramework::ScreenTypeOf<UpgradeNotificationScreen>(),
        Corvane::UIFramework::ScreenTypeOf<RepairNotificationScreen>(),
        Corvane::UIFramework::ScreenTypeOf<BuildingTooltipScreen>(),
        // Popups opened from the castle do not outlive it.
        Corvane::UIFramework::ScreenTypeOf<RaidedCastleScreen>(),
    };
    // Not every screen was necessarily opened on this visit, hence the check before each close.
    for (auto type : screens)
        if (_uiFrame->IsOpen(type)) _uiFrame->Close(type);
    for (auto type : {Corvane::UIFramework::ScreenTypeOf<BuyBuildingScreen>(),
                      Corvane::UIFramework::ScreenTypeOf<UpgradeBuildingScreen>()})
        if (_uiFrame->IsOpen(type)) _uiFrame->Close(type);
    GetObject().SetActive(false);
}

void CastleManager::Update() {
    auto* input = GetEngine().FindService<platform::input::Input>();
    if (!input || !input->GetMouseButtonDown() || Utils::InputUtils::IsPointerOverUi() || !mainCamera) return;
    // Projects the pointer onto the plane at z = 0, where the buildings stand. There may be no
    // such point, for instance when the view runs parallel to the plane.
    const std::optional<platform::Vec3> point =
        mainCamera->ScreenToPlanePoint(input->MousePosition(), platform::render::Plane({0, 0, -1}, 0.0f));
    auto* physics = GetEngine().FindService<platform::physics::PhysicsWorld>();
    if (!point || !physics) return;
    // At most 8 overlapping colliders are examined; the layer mask narrows them first.
    std::array<platform::physics::Collider2D*, 8> hits{};
    const size_t count = physics->OverlapPoint({point->x, point->y}, {layerMask, true}, hits);
    for (size_t i = 0; i < count; ++i) {
        // The slot is looked for on the collider's direct parent only, so a collider nested deeper
        // is passed over. The first hit that has a slot takes the tap.
        platform::Object* parent = hits[i]->GetObject().Parent();
        if (BuildingSlot* slot = parent ? parent->GetComponent<BuildingSlot>() : nullptr) {
            TapSlot(*slot);
            return;
        }
    }
}

// The order of the checks sets the priority: an unbuilt slot offers the purchase, a damaged
// building is repaired, a collectable tooltip is clicked, and only then does the upgrade screen
// open. A damaged mine is therefore repaired before it can be collected.
void CastleManager::TapSlot(const BuildingSlot& slot) {
    const BuildingData* building = buildingConfigData->GetBuildingByType(slot.buildingType);
    if (!building) return;
    const IBuildingSave* save = playerModel->GetBuilding(*building);
    if (save && save->Level() != 0) {
        // Uses the saved fraction directly, so even damage too small to be seen in whole points
        // leads to a repair.
        if (save->NormalizedHp() < 1) {
            buildingManager->Repair(*building);
            return;
        }
        BaseBuildingTooltip* tooltip = buildingManager->GetTooltip(slot);
        if (tooltip && tooltip->CanCollect()) {
            tooltip->NotifyTooltipClick();
            return;
        }
        _uiFrame->Open<UpgradeBuildingScreen>(std::make_shared<BuildingScreenProperties>(*building));
        return;
    }
    _uiFrame->Open<BuyBuildingScreen>(std::make_shared<BuildingScreenProperties>(*building));
}

void CastleManager::OnBuildingUpgrade(const BuildingData& data) {
    // Only the town hall's level is reported.
    if (data.Type != BuildingType::Townhall) return;
    Project::AnalyticsManager::TrackCustomEvent(
        "TownHall Upgrade", {{"level", platform::sdk::Properties(playerModel->GetBuildingLevel(data))}});
}

void CastleManager::OnRaid() {
    // Clears the previous target, so an opponent chosen for striking back does not carry over into
    // an ordinary raid.
    raidInfo->Reset();
    raidInfo->ResetOpponentData();
    EnterRaid();
}

void CastleManager::EnterRaid() {
    // The screens and listeners go first, while the castle is still the current state.
    Close();
    signalHub->Get<Raid::OpenRaidSignal>().Dispatch();
    // The state machine is looked up at the moment of leaving; without one only the signal is
    // sent.
    if (_diContainer && _diContainer->Has<Game::Flow::GameFSM>())
        _diContainer->Get<Game::Flow::GameFSM>().ChangeState<Game::Flow::RaidState>();
}

void CastleManager::OnRaidBack() {
    if (auto* popup = static_cast<RaidedCastleScreen*>(
            _uiFrame->GetScreen(Corvane::UIFramework::ScreenTypeOf<RaidedCastleScreen>())))
        popup->OnRaidBack.Remove(m_RaidBackToken);
    // Clearing the token lets a later raided popup be subscribed to again.
    m_RaidBackToken = 0;
    raidInfo->Reset();
    raidInfo->ResetOpponentData();
    // Must follow the resets, which would otherwise wipe the opponent being set here.
    if (raidedInfo->OpponentProfileInfo) raidInfo->SetOpponentProfile(*raidedInfo->OpponentProfileInfo);
    EnterRaid();
}

bool CastleManager::TryGetRaided() {
    // A castle that was never raided (or whose stamp is damaged) starts its wait now; otherwise
    // no castle would ever be raided, since only a raid writes the stamp.
    const std::optional<std::string>& stamp = playerModel->LastRaidedTimestamp();
    // A stamp that cannot be read gives no value and is treated like a missing one.
    const std::optional<Qor::DateTime> since =
        stamp ? Qor::TimeUtils::TryGetDateFromFormattedTimestamp(*stamp, "LastRaidedTimestamp")
              : std::nullopt;
    if (!since) {
        playerModel->ChangeRaidedTimestamp();
        return false;
    }
    const double hours =
        std::chrono::duration<double, std::ratio<3600>>(Qor::TimeUtils::Now() - *since).count();
    // With an Interval of 8, 5.5 elapsed hours leave 2.5 and refuse the raid, while exactly 8
    // leave 0 and let it go on.
    if (raidedConfigData->Interval - hours > 0) return false;
    const std::vector<const BuildingData*>& buildings = buildingConfigData->Buildings();
    for (const BuildingData* b : buildings) {
        const Raid::IHealth* health = b ? buildingManager->GetBuildingHealth(*b) : nullptr;
        // One building that is unbuilt or damaged calls the raid off. A null entry does too, which
        // is why the candidates below can be dereferenced without a check.
        if (!health || health->Hp() < health->MaxHp()) return false;
    }
    // Chance is the share of due checks that raid.
    if (Random01() * 100.0f >= raidedConfigData->Chance) return false;
    const BuildingData* wall = buildingConfigData->GetBuildingByType(BuildingType::DefenseWall);
    if (!wall) return false;
    if (playerProfileData) raidedInfo->SetOpponentProfile(playerProfileData->GetRandom());
    std::vector<const BuildingData*> candidates(buildings.begin(), buildings.end());
    const int total = static_cast<int>(candidates.size());
    // Picks how many buildings fall, from 1 up to one less than the total, so with two or more one
    // stays standing. For 5 buildings a roll of 0.5 gives 1 + 2 = 3, and the limit of total - 2
    // caps the result at 4 even for a roll of 1.
    const int n = total <= 1
                      ? 1
                      : 1 + std::min(total - 2, static_cast<int>(Random01() * static_cast<float>(total - 1)));
    // Every fallen building costs the same, based on the wall and not on its own health: a rate of
    // 2 and a wall of 150 give 300 each, so three fallen buildings make 900.
    const int perBuilding = (raidConfigData ? raidConfigData->UnitToCoin : 0) *
                            TruncToInt(wall->GetMaxHp(playerModel->GetBuildingLevel(*wall)));
    int stolen = 0;
    // Removing the building from the candidates keeps it from being drawn twice. The pointer is
    // passed by value because the erase shifts the list it was read from.
    auto knockDown = [&](const BuildingData* b) {
        stolen += perBuilding;
        buildingManager->SetBuildingDown(*b);
        std::erase(candidates, b);
    };
    // The wall always falls and counts as the first, so the loop starts at 1.
    knockDown(wall);
    for (int i = 1; i < n && !candidates.empty(); ++i) {
        // Each remaining building is equally likely: with 4 left, a roll of 0.6 gives 2.4 and
        // picks index 2.
        const auto pick = std::min(candidates.size() - 1,
                                   static_cast<size_t>(Random01() * static_cast<float>(candidates.size())));
        knockDown(candidates[pick]);
    }
    // Recorded for the raided popup's side of the flow; the player's balance is not changed in
    // this method.
    raidedInfo->StolenCurrency = stolen;
    // Restarts the wait. A failed roll above returns without a new stamp, so the next opening
    // rolls again.
    playerModel->ChangeRaidedTimestamp();
    return true;
}

void CastleManager::Resolve(Corvane::InjectionFramework::DiContainer& c) {
    _uiFrame = &c.Get<Corvane::UIFramework::UIFrame>();
    // What is tested with Has is optional and may stay null, so its users check for that. The
    // others are taken as bound. All of them are borrowed from the container and must not be used
    // after it is gone.
    mainCamera = c.Has<platform::render::Camera>("CastleCamera")
                     ? &c.Get<platform::render::Camera>("CastleCamera")
                     : nullptr;
    buildingManager = &c.Get<CastleBuildingManager>();
    playerModel = &c.Get<PlayerModel>();
    buildingConfigData = &c.Get<BuildingConfigData>();
    raidedConfigData = &c.Get<RaidedConfigData>();
    raidedInfo = &c.Get<RaidedInfo>();
    raidInfo = &c.Get<Raid::RaidInfo>();
    signalHub = &c.Get<Corvane::SignalHub::SignalHub>();
    _remoteConfigManager = &c.Get<Project::RemoteConfigManager>();
    _diContainer = &c;
    playerProfileData = c.Has<Data::PlayerProfileData>() ? &c.Get<Data::PlayerProfileData>() : nullptr;
    raidConfigData = c.Has<Raid::RaidConfigData>() ? &c.Get<Raid::RaidConfigData>() : nullptr;
}

void CastleInstaller::Setup() {
    // Bound under the name that both Resolve and the tooltips ask for.
    if (platform::render::Camera* camera = uiCamera.Get()) BindObject(*camera, "CastleCamera");
    FromNew<CastleService>().manager = castleManager;
    if (raidedConfigData) BindObject(*raidedConfigData);
    FromNew<CastleBuildingManager>();
    FromNew<CurrencyGenManager>();
    FromNew<CurrencyManager>();
    FromNew<RaidedInfo>();
    // Keeps the castle hidden until Open activates it.
    if (CastleManager* manager = castleManager.Get()) manager->GetObject().SetActive(false);
}

void CastleInstaller::PostSetup() {
    // Waits for this later step because Resolve reads the bindings made in Setup.
    if (CastleManager* manager = castleManager.Get()) manager->Resolve(Container());
}

} // namespace Castle
