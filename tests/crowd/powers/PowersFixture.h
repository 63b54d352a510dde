/*
 * Drives a real power manager against recording doubles. SetUp points the process-wide hooks
 * (settings, analytics, power maker) at the fixture's own members and types; Mission() and Data()
 * build the content, and Manager() injects and starts a manager on it. What the manager then does
 * lands in the analytics lists, in unlockSignals and in the RecordingPower it builds. TearDown
 * unhooks these again, because some of them hold pointers into a fixture that is about to end.
 */
#pragma once
// Powers and missions built in code, a power manager on its own object with the signal hub and
// a player model injected, the remote PowerSettings under the test's control, a recording
// analytics front and a small power class that records what the manager hands it.
#include "crowd/powers/Power.h"
#include "crowd/powers/PowerAnalytics.h"
#include "crowd/powers/PowerContentTypes.h"
#include "crowd/powers/PowerData.h"
#include "crowd/powers/PowerManager.h"
#include "crowd/powers/PowerWorld.h"
#include "framework/di/DiContainer.h"
#include "framework/signals/SignalHub.h"
#include "level/build/ThemeManager.h"
#include "level/run/QvGameManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "shell/flow/FlowSignals.h"
#include "shell/player/PlayerModel.h"
#include "tests/support/Headless.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace powers_test {

using Missions::MissionData;
using Missions::MissionType;
using Powers::PowerData;
using Powers::PowerType;

struct RecordingAnalytics final : Powers::IPowerAnalytics {
    struct Event {
        std::string id;
        std::optional<double> value;
    };
    std::optional<int> day = 4;
    std::vector<Event> events;
    std::vector<std::string> upgrades;

    std::optional<int> InstallDay() const override { return day; }
    void DesignEvent(std::string_view id, std::optional<double> value) override {
        // The id arrives as a view that may not outlive the call, so a copy is kept.
        events.push_back({std::string(id), value});
    }
    void HeroUpgrade(std::string_view type, int level, int price, TransactionCurrency currency,
                     int balance) override {
        // One line per upgrade in the order type, level, price, currency, balance, with single
        // spaces between, so a test can compare it as one string.
        upgrades.push_back(std::string(type) + " " + std::to_string(level) + " " + std::to_string(price) +
                           " " + std::string(Name(currency)) + " " + std::to_string(balance));
    }
};

// Records the battles, contacts and ticks the manager hands it.
class RecordingPower final : public Powers::Power {
public:
    RecordingPower(PowerData& data, bool hero) : Power(data), heroClass(hero) {}
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override {
        // The base still receives the enemies, so its own handling of a battle stays in force; the
        // list is moved, so it must not be read here afterwards.
        Power::OnPowerEnabled(std::move(enemies));
        ++battles;
    }
    void OnEnemyHit(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy) override {
        contacts.emplace_back(&goodGuy, &badGuy);
    }
    void Tick() override { ++ticks; }

    bool heroClass;
    int battles = 0;
    int ticks = 0;
    std::vector<std::pair<Crowd::GuyController*, Crowd::GuyController*>> contacts;
};

class PowersTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Powers::RegisterCrowdPowerTypes(platform::resources::ComponentRegistry::Instance());
        Powers::PowerWorld::Current() = {};
        // Goes through the fixture at each call, so a test can change settings under a running
        // manager.
        Powers::PowerWorld::Current().powerSettings = [this] { return settings; };
        Powers::IPowerAnalytics::Set(&analytics);
        Powers::PowerData::SetPowerMaker(
            [](PowerData& data, bool hero) { return std::make_unique<RecordingPower>(data, hero); });
        container.RegisterInstance(hub);
        container.RegisterInstance(model);
        hub.Get<Signals::PowerUnlockedSignal>().AddListener(this, [this] { ++unlockSignals; });
    }
    void TearDown() override {
        Powers::PowerWorld::Current() = {};
        Powers::IPowerAnalytics::Set(nullptr);
        Powers::PowerData::SetPowerMaker({});
        // Statics that tests change; left as they are they would reach the next test.
        ThemeManager::theme = ThemeType::Basic;
        QvGameManager::isSurvival = false;
        HeadlessTest::TearDown();
    }

    MissionData& Mission(MissionType type, int target, std::string event = "test") {
        // The mission is held by pointer so that the returned reference stays valid when the
        // vector grows.
        auto& mission = *missions.emplace_back(std::make_unique<MissionData>());
        mission.missionType = type;
        mission.valueToReach = target;
        mission.eventName = std::move(event);
        mission.locKey = "mission-level";
        return mission;
    }
    PowerData& Data(PowerType type, std::string name, MissionData* mission = nullptr) {
        auto& data = *powers.emplace_back(std::make_unique<PowerData>());
        data.powerType = type;
        data.powerName = std::move(name);
        // Reads data.powerName because name has just been moved from. "Fire" gives
        // "Heroes/FireHero".
        data.heroSettings.heroTemplate = "Heroes/" + data.powerName + "Hero";
        if (mission) data.missionsToUnlock.push_back(mission);
        return data;
    }
    // A manager of the game scene with these hero catalogue powers, started (its first frame).
    Powers::PowerManager& Manager(std::vector<PowerData*> heroPowers, std::vector<PowerData*> classic = {}) {
        platform::Object* object = Create("Powers");
        auto* manager = object->AddComponent<Powers::PowerManager>();
        manager->heroPowers = std::move(heroPowers);
        manager->classicPowers = std::move(classic);
        // Catalogues and injected services have to be in place before Step runs the manager's
        // first frame, which loads progress and builds the selected power.
        container.Inject(*manager, true);
        Step();
        return *manager;
    }

    PowerSettings settings;
    RecordingAnalytics analytics;
    Corvane::InjectionFramework::DiContainer container;
    Corvane::SignalHub::SignalHub hub;
    PlayerModel model;
    int unlockSignals = 0;
    // Declared before powers and so destroyed after them, which keeps the missions alive as long
    // as the PowerData that point to them.
    std::vector<std::unique_ptr<MissionData>> missions;
    std::vector<std::unique_ptr<PowerData>> powers;
};

} // namespace powers_test
