#pragma once
// Answers the flow's calls into the original game's views while those are not built: no
// survival popup. The chest-room calls go to the scene's keys manager and room.
// Level starts and ends, survival ends and raids go to the analytics front.
#include "framework/di/InjectDescriptor.h"
#include "platform/core/Component.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/GameFSM.h"

namespace Original {

class OriginalGameStandIn final : public platform::Component,
                                  public IOriginalGame,
                                  public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(OriginalGameStandIn, d) {
        d.Implements<IOriginalGame>();
        d.Field(&OriginalGameStandIn::_gameFsm);
    }

public:
    void Awake() override;
    void OnDestroy() override;

    void HideUpgradeScreenView() override;
    void InitSurvivalScreen() override;
    void ShowSurvivalScreen() override;
    void HideSurvivalScreen() override;
    int SurvivalUnlocksAtLevel() const override;
    bool SurvivalPopupDisplayed() const override;
    void ShowSurvivalPopup() override;
    bool CanOpenChestRoom() const override;
    void ResetChestRoomKeys() override;
    void ShowChestRoom() override;
    void FadeOutDangerScreen() override;
    void LevelStart() override;
    void LevelFinished(GameStatus status) override;
    void SurvivalModeEnd(int maxLevel) override;
    void Raid(const RaidReport& report) override;
    void FillChestRoomKeys() override;

private:
    Game::Flow::GameFSM* _gameFsm = nullptr;
};

} // namespace Original
