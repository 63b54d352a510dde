#pragma once
// The league table: the stored league window through the list widget, still (no climb), with a
// header of the player's name ("你") and avatar that follows profile edits. Opened with no
// properties from the league buttons and the castle and currency HUDs.
#include "framework/di/InjectDescriptor.h"
#include "framework/ui/UIScreen.h"
#include "framework/util/Event.h"
#include "platform/core/Handle.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/LeagueModel.h"
#include "shell/boot/MetaServices.h"

#include <vector>

namespace platform::ui {
class Button;
class Image;
class Text;
} // namespace platform::ui
namespace Qor::Leaderboard {
class LeaderboardController;
}

namespace League {

class LeagueLeaderboardScreen final : public Corvane::UIFramework::UIScreen<>,
                                      public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(LeagueLeaderboardScreen, d) {
        d.Field(&LeagueLeaderboardScreen::leagueModel);
        d.Field(&LeagueLeaderboardScreen::playerProfileData);
    }

public:
    LeagueModel* leagueModel = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
    platform::Handle<Qor::Leaderboard::LeaderboardController> leaderboardController;
    platform::Handle<platform::ui::Button> closeButton;
    platform::Handle<platform::ui::Button> overlayButton;
    platform::Handle<platform::ui::Text> playerNameText;
    platform::Handle<platform::ui::Image> playerAvatar;

    // The league's rows as list rows, in stored order. Rows above the top (rank 0 and below,
    // left by climbs past rank 1) are no places and are left out.
    static std::vector<Qor::Leaderboard::LeaderboardEntry> TableRows(const LeagueModel& model,
                                                                     const Data::PlayerProfileData& profiles);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnClosing() override;

private:
    void ShowHeader();
    Qor::Event<>::Token m_ProfileToken = 0;
    bool m_Subscribed = false;
};

} // namespace League
