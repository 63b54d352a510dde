#pragma once
// The end chest: a progress bar that gains experience at each won classic level, and the chest
// view shown when a chest level is reached: a golden chest for a rewarded video or a grey one
// for declining, each granting the gems of the chest's level. EndChestLevelEnd wires them to
// the end of a won level.
#include "level/hud/ViewScript.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string_view>
#include <vector>

class HoplitRV;
class QvGameManager;
namespace platform::ui {
class CanvasGroup;
class Image;
class Text;
} // namespace platform::ui

namespace Original {

class EndChestProgressView final : public platform::Component {
public:
    static constexpr float kXpPerShow = 10;
    static constexpr float kTweenSeconds = 1;

    platform::Handle<platform::ui::Image> FillImage;
    platform::Handle<platform::ui::Text> PercentText;

    // Adds a show's experience and runs the bar from the old fraction to the new one (to
    // full on a level-up).
    void DoProgress();
    float Shown() const { return m_Value; }

    void OnDestroy() override;

private:
    void Write(float fraction);

    float m_Value = 0;
    platform::tween::Tween m_Tween;
};

class EndChestView final : public Level::Hud::ViewScript {
public:
    static constexpr float GEM_ANIM_WAIT = 0.75f;
    static constexpr float GEM_ANIM_DURATION = 2.0f;
    static constexpr float CHEST_ROTATION_DURATION = 0.5f;
    static constexpr float kAppearDelaySeconds = 0.3f;
    static constexpr float kAppearSeconds = 0.3f;
    static constexpr int kGoldenIcons = 25;
    static constexpr int kGreyIcons = 10;
    static constexpr std::string_view kPlacement = "EndChest";

    static EndChestView* instance() { return s_instance.Get(); }

    // The appear play: the choice fades in.
    platform::Handle<platform::ui::CanvasGroup> Anim;
    platform::Handle<platform::Object> GreyChestAnim;
    platform::Handle<platform::Object> GoldenChestAnim;
    platform::Handle<platform::ui::Text> RewardQuantity;
    platform::Handle<platform::Object> rvButton;
    platform::Handle<platform::Object> noThanksButton;
    platform::Handle<HoplitRV> _rv;

    bool IsOpening() const { return _isOpening; }

    void Show() override;
    void OnRVClicked();
    void OnNoThanksClicked();
    void Close();

    void Awake() override;
    void OnDestroy() override;

private:
    void OpenChest(bool golden);
    void Later(float seconds, std::function<void()> call);
    void KillPending();
    void SetAppear(float alpha);

    static inline platform::Handle<EndChestView> s_instance;
    bool _isOpening = false;
    platform::tween::Tween _currentTween;
    std::vector<platform::tween::Tween> m_Pending;
    int m_RvToken = 0;
    int m_NoThanksToken = 0;
};

// Shows the progress bar at the end of each won classic level and, when it reached a chest
// level, the chest view once the bar has filled. Self-play declines the chest.
class EndChestLevelEnd final : public platform::Component {
public:
    static constexpr float kChestDelaySeconds = 1.2f;
    static constexpr float kBarSeconds = 2.5f;
    static constexpr float kSelfPlayDeclineSeconds = 0.5f;

    platform::Handle<EndChestProgressView> progress;
    // Shown while the bar runs.
    platform::Handle<platform::Object> progressRoot;
    platform::Handle<EndChestView> chestView;

    void OnLevelCompleted();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Attach();
    void HideBar();

    platform::Handle<QvGameManager> m_Run;
    int m_CompletedToken = 0;
    int m_LoadedToken = 0;
    platform::tween::Tween m_Pending;
    float m_SelfPlayWait = 0;
};

} // namespace Original
