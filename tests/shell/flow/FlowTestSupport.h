#pragma once
// A game scope composed in code on a headless engine: the project services the flow reads
// (remote configuration with an optional local override, hub, player model, raid and league
// records) bound in the project container, the flow's neighbours as recording fakes, and the
// game installer on a held object released by Compose().
#include "framework/di/FrameworkStart.h"
#include "framework/di/ProjectContext.h"
#include "shell/boot/LeagueModel.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/GameInstaller.h"
#include "shell/flow/GameScope.h"
#include "shell/flow/MenuStates.h"
#include "shell/player/QvPlayerData.h"
#include "tests/platform/sdk/SdkTestSupport.h"
#include "tests/shell/support/FlowFakes.h"
#include "tests/shell/support/MetaFakes.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace flow_test {

using namespace Game::Flow;
using flow_fakes::Journal;

class GameFlowTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        framework::Start(Engine());
        townhall.Type = Castle::BuildingType::Townhall;
        Qor::Toolbox::UniqueDataAsset::UidField(townhall) = "townhall";
        buildings.buildings = {&townhall};
        Qor::Toolbox::UniqueDataAsset::UidField(star) = "star";
        currencies.currencies = {&star};
        profiles.avatars = {"avatar0"};
        profiles.nicknames = "Rival";
        QvPlayerData::set_levelIndex(0);
    }
    void TearDown() override {
        for (auto& unbind : m_Unbind)
            unbind();
        SdkTest::TearDown();
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
        QvPlayerData::set_levelIndex(0);
    }

    // The publisher's remote items, for records the local override cannot hold.
    void Publish(const nlohmann::json& items) {
        WriteFile(DataDir() / "remote.json", nlohmann::json{{"items", items}}.dump());
        Sdk().SetRemoteItemsFile(DataDir() / "remote.json");
    }
    // The local override's items, e.g. {{"CastleSettings", {{"unlocksAfterLevel", 5}}}}.
    void Override(const nlohmann::json& items) { m_Override = {{"Enabled", true}, {"items", items}}; }

    // Binds everything and releases the installer; the machine enters its first state one
    // frame later.
    void Compose() {
        if (m_Override.is_null()) {
            remoteConfig.Initialize(nullptr);
        } else {
            auto settings = std::make_shared<DebugRemoteConfigSettings>();
            settings->Load(m_Override, "test override");
            remoteConfig.Initialize(settings);
        }
        Bind(remoteConfig);
        Bind(hub);
        Bind(playerModel);
        Bind(raidInfo);
        Bind(profiles);
        Bind(buildings);
        Bind(currencies);
        Bind(leagueModel);
        Bind(leagueManager);
        Bind(raidBuildings);
        Bind(runLoop);
        Bind(powers);
        Bind(original);
        Bind(screens);
        Bind(ads);
        Bind(loot);
        world = Create("LevelWorld")->AddComponent<Game::GameManager>();
        Create("Child", &world->GetObject());
        platform::Object* scope = Engine().CreateHeldObject("GameScope");
        installer = scope->AddComponent<Game::GameInstaller>();
        installer->SetGameManager(world);
        installer->SetLevelManager(&levelManager);
        Engine().Release(*scope);
        fsm = &Container().Get<GameFSM>();
    }
    // Composes and steps the frame in which the machine enters GameLoadedState.
    void Boot() {
        Compose();
        Step();
    }

    template <class T> void Bind(T& object) {
        Container().RegisterInstance(object);
        m_Unbind.push_back([this, &object] { Container().UnregisterInstance(object); });
    }
    Corvane::InjectionFramework::DiContainer& Container() {
        return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    }

    template <class T> bool IsCurrent() const {
        return fsm && dynamic_cast<T*>(fsm->CurrentState()) != nullptr;
    }
    std::string Current() const {
        if (!fsm || !fsm->CurrentState()) return "none";
        return Corvane::InjectionFramework::InternType(typeid(*fsm->CurrentState()))->shortName;
    }
    // The journal since the last call.
    Journal Take() { return std::exchange(journal, {}); }
    bool Has(const Journal& entries, const std::string& entry) const {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (const auto& line : logs.Lines())
            if (line.text.starts_with("GameFSM: ")) out.push_back(line.text.substr(9));
        return out;
    }

    Journal journal;
    flow_fakes::FakeRunLoop runLoop{journal};
    flow_fakes::FakeLevelManager levelManager{journal};
    flow_fakes::FakePowerManager powers{journal};
    flow_fakes::FakeOriginalGame original{journal};
    flow_fakes::FakeFlowScreens screens{journal};
    flow_fakes::FakeFlowAds ads{journal};
    flow_fakes::FakeMatchmakingLoot loot{journal};
    meta_fakes::FakeLeagueManager leagueManager;
    meta_fakes::FakeRaidBuildingManager raidBuildings;
    meta_fakes::FakeCastleManager castle; // bound by a test when its castle scene composes

    Project::RemoteConfigManager remoteConfig;
    Corvane::SignalHub::SignalHub hub;
    PlayerModel playerModel;
    Raid::RaidInfo raidInfo;
    Data::PlayerProfileData profiles;
    Castle::BuildingData townhall;
    Castle::BuildingConfigData buildings;
    Data::CurrencyData star;
    Data::CurrencyConfigData currencies;
    League::LeagueModel leagueModel;

    Game::GameManager* world = nullptr;
    Game::GameInstaller* installer = nullptr;
    GameFSM* fsm = nullptr;

private:
    nlohmann::json m_Override;
    std::vector<std::function<void()>> m_Unbind;
};

} // namespace flow_test
