#pragma once
// The raid's modal screens: the versus screen that introduces the opponent, the more-units offer
// both raids make once when the soldiers run out (the raid requests the video, not the screen),
// and the stand-alone raid's result with its rewarded multiplier.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "framework/util/Event.h"
#include "meta/raid/RaidBuildingManager.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueModel.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/PlayerModel.h"

#include <string>
#include <vector>

class PlayerModel;
class FeedbackData;
namespace Project {
class RemoteConfigManager;
}
namespace platform::ui {
class Button;
class Image;
class Text;
} // namespace platform::ui
namespace Core {
class RvMultiplierController;
}

namespace Raid {

class RaidBuildingManager;

class MatchMakingScreen final : public Corvane::UIFramework::UIScreen<>,
                                public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(MatchMakingScreen, d) {
        d.Field(&MatchMakingScreen::playerModel);
        d.Field(&MatchMakingScreen::raidInfo);
        d.Field(&MatchMakingScreen::leagueModel);
        d.Field(&MatchMakingScreen::playerProfileData);
        d.Field(&MatchMakingScreen::_buildingConfigData);
        d.Field(&MatchMakingScreen::_remoteConfigManager);
    }

public:
    static constexpr std::string_view kPlayerName = "你";

    platform::Handle<platform::ui::Text> opponentNameText;
    platform::Handle<platform::ui::Text> opponentImage;
    platform::Handle<platform::Object> opponentGroup;
    platform::Handle<platform::ui::Text> opponentLevelText;
    platform::Handle<platform::ui::Text> playerLevelText;
    platform::Handle<platform::ui::Text> playerNameText;
    platform::Handle<platform::ui::Text> playerAvatar;
    float onScreenDuration = 1.5f;
    float matchMakingDuration = 1.5f;
    std::vector<platform::Handle<platform::Object>> _disableInNewMetaRoots;

protected:
    void OnOpened() override;

private:
    platform::Routine Sequence();

    ::PlayerModel* playerModel = nullptr;
    RaidInfo* raidInfo = nullptr;
    League::LeagueModel* leagueModel = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
    Castle::BuildingConfigData* _buildingConfigData = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
};

// The more-units offer; the level-end raid opens its twin GetMoreUnitScreenZun.
class GetMoreUnitScreenBase : public Corvane::UIFramework::UIScreen<>,
                              public Corvane::InjectionFramework::IInjected,
                              public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(GetMoreUnitScreenBase, d) { d.Field(&GetMoreUnitScreenBase::raidConfigData); }

public:
    platform::Handle<platform::ui::Button> hireButton;
    platform::Handle<platform::ui::Button> continueButton;
    platform::Handle<platform::ui::Text> unitCountText;

    Qor::Event<>& OnHire() { return m_OnHire; }
    Qor::Event<>& OnContinue() { return m_OnContinue; }
    void Hire();
    void Continue();
    void OnInjected() override;

protected:
    void OnCreated() override;

private:
    RaidConfigData* raidConfigData = nullptr;
    std::string m_UnitCountLabel = "{0}";
    Qor::Event<> m_OnHire;
    Qor::Event<> m_OnContinue;
};

class GetMoreUnitScreen final : public GetMoreUnitScreenBase {};
// In self-play the level-end raid's offer is declined after a moment.
class GetMoreUnitScreenZun final : public GetMoreUnitScreenBase {
public:
    static constexpr float kSelfPlayContinueSeconds = 1;
    void Update() override;

protected:
    void OnOpening() override { m_ShownFor = 0; }

private:
    float m_ShownFor = 0;
};

class RaidCompleteScreen final : public Corvane::UIFramework::UIScreen<>,
                                 public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidCompleteScreen, d) {
        d.Field(&RaidCompleteScreen::raidInfo);
        d.Field(&RaidCompleteScreen::buildingManager);
        d.Field(&RaidCompleteScreen::raidConfigData);
    }

public:
    platform::Handle<platform::ui::Button> continueButton;
    platform::Handle<platform::ui::Text> stolenCurrencyText;
    ::FeedbackData* openFeedbackData = nullptr;
    std::vector<platform::Handle<platform::Object>> victoryGroup;
    std::vector<platform::Handle<platform::Object>> noMoreUnitGroup;
    platform::Handle<Core::RvMultiplierController> rvMultiplier;
    float delayBeforeMultiplier = 0.5f;
    platform::Handle<platform::ui::Text> multiplierText;

    Qor::Event<>& OnContinue() { return m_OnContinue; }
    int GetStolenCurrency() const;
    // The multiplier's grant: the loot becomes ceil(loot × m); the gain is the rewarded part.
    void Multiplied(float multiplier);
    void Cancelled();
    // Whether a rewarded video can be offered (the ads front unless set).
    std::function<bool()> isRvAvailable;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;

private:
    platform::Routine ShowMultiplierLater();
    void RefreshLoot();

    RaidInfo* raidInfo = nullptr;
    RaidBuildingManager* buildingManager = nullptr;
    RaidConfigData* raidConfigData = nullptr;
    std::string stolenCurrencyLabel = "<sprite name={0}>{1}";
    Qor::Event<> m_OnContinue;
};

// The multiplied loot: ceil(stolen × m) as a whole number, and the part the video added.
struct MultipliedLoot {
    float stolen = 0;
    int rewarded = 0;
};
MultipliedLoot MultiplyLoot(float stolen, float multiplier);

} // namespace Raid
