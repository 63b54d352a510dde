/*
 * Turns the share of destroyed building kinds into trophies, applies them to the league, and gives
 * the leaderboard one list joining the rows from before and after. OnOpening drives it in a fixed
 * order: register the icons' target, start the timed routine, then climb and merge. The routine
 * runs on its own, so the continue button still appears when there is no league to climb.
 * OnClosing interrupts the board and withdraws the target.
 */
#include "meta/league/RaidLeaderboardScreen.h"

#include "meta/league/LeaderboardController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/flow/DooberSignals.h"
#include "shell/player/hud/DooberScreen.h"

#include <algorithm>

namespace League {

// Keyed by the screen pointer, the same value DooberThenContinue puts in its payload, so the icons
// fly to this screen's dooberTarget.
class RaidLeaderboardScreen::TargetProvider final
    : public Qor::UI::DooberPositionProvider<RaidLeaderboardScreen*> {
public:
    using DooberPositionProvider::GetScreenPosition;
    int DooberProviderPriority() const override { return m_Priority; }
    std::optional<platform::Vec2> GetScreenPosition(RaidLeaderboardScreen* const& screen,
                                                    const platform::render::Camera* camera) override {
        if (!screen || !screen->dooberTarget) return std::nullopt;
        Qor::UI::RectTransformProvider rects;
        return rects.GetScreenPosition(screen->dooberTarget.Get(), camera);
    }
    int m_Priority = 0;
};

// The constructor and destructor are defined in this file because unique_ptr needs the complete
// TargetProvider to delete it, and the header only declares it.
RaidLeaderboardScreen::RaidLeaderboardScreen() : m_Provider(std::make_unique<TargetProvider>()) {}

RaidLeaderboardScreen::~RaidLeaderboardScreen() = default;

int RaidLeaderboardScreen::Trophies(int destroyed, int kinds, std::span<const TrophyRewardData> progression) {
    if (kinds <= 0) return 0;
    const float share = static_cast<float>(destroyed) / static_cast<float>(kinds);
    int trophies = 0;
    // The list is walked to its end, so the last step that fits wins, not the largest. With 3 of 4
    // kinds destroyed the share is 0.75, and steps at 0.25, 0.5 and 1.0 worth 1, 2 and 3 give 2.
    for (const TrophyRewardData& step : progression)
        if (step.Progress <= share) trophies = step.Quantity;
    return trophies;
}

int RaidLeaderboardScreen::Trophies() const {
    if (!raidInfo || !buildingConfigData || !leagueConfigData) return 0;
    return Trophies(raidInfo->TotalBuildingsDestroyed,
                    static_cast<int>(buildingConfigData->Buildings().size()),
                    leagueConfigData->TrophyProgression());
}

std::vector<RaidLeaderboardScreen::Row>
RaidLeaderboardScreen::Merge(std::vector<Row> old, std::span<const Row> climbed,
                             const std::function<Data::PlayerProfileInfo()>& randomProfile) {
    if (old.empty()) return old;
    int R = old.front().Rank;
    int S = old.front().Score;
    // The old top rank, kept because R moves with the inserted rows. If none is inserted, R stays
    // equal to it and the filling loop doesn't run.
    const int c = old.front().Rank;
    size_t i = 0;
    for (const Row& e : climbed) {
        if (e.IsPlayer) continue;
        const bool present =
            std::any_of(old.begin(), old.end(), [&](const Row& o) { return o.Name == e.Name; });
        if (present) continue;
        // The growing index keeps the inserted rows in their given order, ahead of the old ones.
        old.insert(old.begin() + static_cast<std::ptrdiff_t>(i++), e);
        R = e.Rank;
        S = e.Score;
    }
    // With an old top rank of 20 and a last inserted rank of 14, this makes ranks 15 to 19, each
    // scoring one less than the row before.
    while (R < c - 1) {
        ++R;
        --S;
        Data::PlayerProfileInfo profile = randomProfile ? randomProfile() : Data::PlayerProfileInfo{};
        old.insert(old.begin() + static_cast<std::ptrdiff_t>(i++),
                   Row{R, profile.Nickname, profile.Avatar, S, false});
    }
    return old;
}

void RaidLeaderboardScreen::OnCreated() {
    if (platform::ui::Button* button = continueButton.Get())
        button->OnClick().AddListener([this] { OnContinue.Raise(); });
}

void RaidLeaderboardScreen::OnOpening() {
    if (platform::ui::Button* button = continueButton.Get()) button->GetObject().SetActive(false);
    if (Castle::DooberScreen* doobers = uiFrame ? uiFrame->GetScreen<Castle::DooberScreen>() : nullptr) {
        m_Provider->m_Priority = DooberProviderPriority;
        doobers->RegisterDooberPositionProvider<RaidLeaderboardScreen*>(m_Provider.get());
        m_Registered = true;
    }
    const int trophies = Trophies();
    if (platform::ui::Text* text = trophyCountText.Get()) text->SetText(platform::Format("+{}", trophies));
    StartRoutine("DooberThenContinue", DooberThenContinue(trophies));

    if (!leagueManager || !leagueModel || leagueModel->IsEmpty()) return;
    std::vector<Row> old = leagueManager->GetLeaderboardEntries();
    // A negative index turns into a huge size_t, so the single check below covers both ends.
    const size_t index = static_cast<size_t>(leagueModel->League().PlayerEntryIndex);
    if (index >= old.size()) return;
    // Taken from the rows read before the climb. With 5 trophies, rank 12 becomes 7 and rank 3
    // becomes 1.
    const Row player = old[index];
    // Rank 1 is the top: a climb never goes past it.
    leagueManager->ClimbLeague(std::max(1, player.Rank - trophies), player.Score + trophies);
    std::vector<Row> climbed = leagueManager->GetLeaderboardEntries();
    std::vector<Row> merged = Merge(std::move(old), climbed, [this] {
        return playerProfileData ? playerProfileData->GetRandom() : Data::PlayerProfileInfo{};
    });
    if (Qor::Leaderboard::LeaderboardController* board = leaderboardController.Get())
        board->Show(merged, trophies, trophies);
}

platform::Routine RaidLeaderboardScreen::DooberThenContinue(int trophies) {
    co_await platform::WaitForSeconds{delayBeforeDoober};
    if (signalHub) {
        platform::ui::Sprite sprite;
        if (auto found = GetEngine().Service<platform::ui::UiService>().Sprites().Find(dooberSprite))
            sprite = *found;
        Qor::UI::DooberPayload payload(sprite, {80, 80}, dooberOrigin.Get(), this);
        signalHub->Get<Castle::Signals::DooberBurstSignal>().Dispatch(payload, trophies, 0.5f);
    }
    // The waits add up: with the default delays the button appears two seconds after the routine
    // starts.
    co_await platform::WaitForSeconds{delayBeforeContinue};
    if (platform::ui::Button* button = continueButton.Get()) button->GetObject().SetActive(true);
}

void RaidLeaderboardScreen::OnClosing() {
    if (Qor::Leaderboard::LeaderboardController* board = leaderboardController.Get()) board->Interrupt();
    if (m_Registered)
        if (Castle::DooberScreen* doobers = uiFrame ? uiFrame->GetScreen<Castle::DooberScreen>() : nullptr)
            doobers->UnregisterDooberPositionProvider<RaidLeaderboardScreen*>(m_Provider.get());
    m_Registered = false;
}

} // namespace League
