#pragma once
// The game-over view: the retry button appears 1 s after it shows (and, in the newer meta, the
// back button to the main menu); a frame around the publisher's cross-promotion or the defeated
// picture.
#include "level/hud/ViewScript.h"
#include "platform/core/Routine.h"

#include <string>
#include <string_view>

namespace Game::Flow {
class GameFSM;
}

namespace Level::Hud {

class GameOverScreen final : public ViewScript {
public:
    static constexpr std::string_view kRetryRoutine = "GameOver_CR";
    static constexpr float kRetryDelaySeconds = 1.0f;

    static GameOverScreen* view() { return s_view.Get(); }

    platform::Handle<platform::Object> retryButton;
    platform::Handle<platform::Object> backButton;
    platform::Handle<platform::Object> fakeCP;
    platform::Handle<platform::Object> defeatedImage;
    // The game flow the back button changes; none outside a game scope.
    Game::Flow::GameFSM* _gameFsm = nullptr;

    bool RetryShown() const { return Shown(retryButton); }
    bool BackShown() const { return Shown(backButton); }
    bool CrossPromoFrameShown() const { return Shown(fakeCP); }
    const std::string& RibbonState() const { return m_RibbonState; }

    void Show() override;
    void Hide() override;
    void RestartButtonTapped();
    // Newer meta: back to the main menu while the view shows.
    void BackButtonTapped();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Routine GameOver_CR();
    int m_BackToken = 0;

    static inline platform::Handle<GameOverScreen> s_view;
    std::string m_RibbonState;
};

} // namespace Level::Hud
