#include "meta/raid/LevelFinishedScreenZun.h"

#include "framework/di/ProjectContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/resources/Resources.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"
#include "shell/player/TransactionInfo.h"

#include <string>

namespace Raid {

void LevelFinishedScreenZun::OnCreated() {
    platform::Handle<LevelFinishedScreenZun> self(this);
    if (platform::ui::Button* next = _nextButton.Get())
        next->OnClick().AddListener([self] {
            if (self) self->NextButtonClicked();
        });
}

void LevelFinishedScreenZun::OnOpening() {
    m_ShownFor = 0;
    auto& localization = platform::services::Localization::Get();
    if (platform::ui::Text* label = _stolenLabel.Get()) {
        std::string text = localization.Translate("raid-stolen");
        if (Brindle::GetItemOrDefault<NewMetaSettings>()->ForceMatchmakingScreen && _raidInfo &&
            _raidInfo->OpponentProfile) {
            text = localization.Translate("raid-stolen-from");
            const std::string marker = "{0}";
            if (size_t at = text.find(marker); at != std::string::npos)
                text.replace(at, marker.size(), _raidInfo->OpponentProfile->Nickname);
        }
        label->SetText(text);
    }
    // The flow has raised the level already: the set shown is the level just played.
    LevelFinishRewards::RewardSet set;
    if (_levelFinishRewards) set = _levelFinishRewards->GetCurrentRewards(QvPlayerData::level(), -1);
    _rewards = _raidInfo ? FillRewards(set, _raidInfo->StolenCurrency,
                                       _raidConfigData ? _raidConfigData->StolenCurrency : nullptr,
                                       _raidInfo->TotalBuildingsDestroyed)
                         : std::vector<LevelFinishRewards::Reward>{};
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    const TransactionInfo info(TransactionPlacement::level_end, TransactionSubPlacement::Null);
    for (const LevelFinishRewards::Reward& reward : _rewards) {
        if (!_rewardCellTemplate.empty() && _rewardsRoot.Get())
            if (platform::Object* row = resources.Instantiate(_rewardCellTemplate, _rewardsRoot.Get())) {
                row->SetActive(true);
                if (auto* amount = row->GetComponentInChildren<platform::ui::Text>(true))
                    amount->SetText(std::to_string(reward.Amount) + " " + reward.CurrencyData->FontSprite());
                _rewardCells.emplace_back(row);
            }
        if (_playerModel && reward.CurrencyData)
            _playerModel->ChangeCurrency(*reward.CurrencyData, reward.Amount, info);
    }
}

void LevelFinishedScreenZun::Update() {
    if (!QvPlayerDataHost::Get().SelfPlaying()) return;
    m_ShownFor += GetEngine().GetTime().DeltaTime();
    if (m_ShownFor >= kSelfPlayNextSeconds) NextButtonClicked();
}

void LevelFinishedScreenZun::NextButtonClicked() {
    m_ShownFor = -1e9f; // once
    UI_Close();
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    if (container.Has<Game::Flow::GameFSM>())
        container.Get<Game::Flow::GameFSM>().ChangeState<Game::Flow::CheckChestOpenState>();
}

void LevelFinishedScreenZun::OnClosing() {
    for (auto& row : _rewardCells)
        if (platform::Object* object = row.Get()) GetEngine().Destroy(object);
    _rewardCells.clear();
    _rewards.clear();
}

} // namespace Raid
