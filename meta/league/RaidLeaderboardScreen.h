#pragma once
// The league after a stand-alone raid: grants the raid's trophies, climbs the league at once
// (stored before any animation, so closing early loses nothing), flies the trophy icons, then
// shows the old window merged with the new one so that the player's row climbs past the
// opponents it overtook. Continue appears after the delays and raises OnContinue; the raid
// closes on it.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberPositionProvider.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "framework/util/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/LeagueModel.h"
#include "shell/boot/MetaServices.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class RectTransform;
class Text;
} // namespace platform::ui
namespace Qor::Leaderboard {
class LeaderboardController;
}

namespace League {

class RaidLeaderboardScreen final : public Corvane::UIFramework::UIScreen<>,
                                    public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidLeaderboardScreen, d) {
        d.Field(&RaidLeaderboardScreen::leagueModel);
        d.Field(&RaidLeaderboardScreen::leagueManager);
        d.Field(&RaidLeaderboardScreen::playerProfileData);
        d.Field(&RaidLeaderboardScreen::raidInfo);
        d.Field(&RaidLeaderboardScreen::leagueConfigData);
        d.Field(&RaidLeaderboardScreen::buildingConfigData);
        d.Field(&RaidLeaderboardScreen::signalHub);
        d.Field(&RaidLeaderboardScreen::uiFrame);
    }

public:
    using Row = Qor::Leaderboard::LeaderboardEntry;

    RaidLeaderboardScreen();
    ~RaidLeaderboardScreen() override;

    Qor::Event<> OnContinue;
    LeagueModel* leagueModel = nullptr;
    ILeagueManager* leagueManager = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
    // The raid's counters: how many of the opponent's buildings fell.
    Raid::RaidInfo* raidInfo = nullptr;
    LeagueConfigData* leagueConfigData = nullptr;
    Castle::BuildingConfigData* buildingConfigData = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    platform::Handle<Qor::Leaderboard::LeaderboardController> leaderboardController;
    platform::Handle<platform::ui::Button> continueButton;
    platform::Handle<platform::ui::Text> trophyCountText;
    platform::Handle<platform::ui::RectTransform> dooberOrigin;
    platform::Handle<platform::ui::RectTransform> dooberTarget;
    std::string dooberSprite;
    float delayBeforeDoober = 0.5f;
    float delayBeforeContinue = 1.5f;
    int DooberProviderPriority = 0;

    // The trophies of a raid that destroyed `destroyed` of `kinds` building kinds: the quantity
    // of the last step reached, in list order; 0 when none is (or there are no kinds).
    static int Trophies(int destroyed, int kinds, std::span<const TrophyRewardData> progression);
    // The old window with the new rows it lacks put on top (a name already there counts as
    // present), and made-up rows filling the ranks between the two.
    static std::vector<Row> Merge(std::vector<Row> old, std::span<const Row> climbed,
                                  const std::function<Data::PlayerProfileInfo()>& randomProfile);
    int Trophies() const;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnClosing() override;

private:
    class TargetProvider;
    platform::Routine DooberThenContinue(int trophies);
    std::unique_ptr<TargetProvider> m_Provider;
    bool m_Registered = false;
};

} // namespace League
