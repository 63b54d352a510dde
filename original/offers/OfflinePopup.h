#pragma once
// The game's own full-screen promotion of other games, shown in place of an interstitial that
// cannot be shown: each showing takes the next promoted game of the list (its picture and store
// page). The close button stays locked behind a 5 s countdown of game time; closing runs what
// the interstitial would have run on completion. A cooldown of game time since the last ad
// moment keeps it from showing too often, and it shows only past the first levels and where
// purchases are on.
#include "level/hud/AOfflinePopup.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Image;
class Text;
} // namespace platform::ui

namespace Original {

struct OfflinePromotion {
    std::string name;
    // The picture's resource path under OfflineAds.
    std::string path;
    std::string url;
    platform::Color color{1, 1, 1, 1};
};

class OfflinePopup final : public Level::Hud::AOfflinePopup {
public:
    static constexpr float kLockSeconds = 5;
    // QvGameGlobals.offlineAdsCooldown: game seconds between two ad moments.
    static constexpr float kCooldownSeconds = 30;
    static constexpr int kFirstLevelIndexShown = 3;

    static OfflinePopup* view() { return s_view.Get(); }

    int adIndex = 0;
    platform::Handle<platform::Object> button;
    // The picture's button, leading to the store page; may be none.
    platform::Handle<platform::Object> okButton;
    platform::Handle<platform::ui::Image> progressImage;
    platform::Handle<platform::ui::Image> image;
    platform::Handle<platform::ui::Text> countDownLabel;
    platform::Handle<platform::ui::Text> nameLabel;
    std::vector<OfflinePromotion> promotions;
    bool tapped = false;
    std::string url;
    std::string path;
    std::function<void()> InterstitialDone;

    // The label while `elapsed` seconds of the lock have passed: the whole seconds left.
    static int LockLabel(float elapsed);

    void ShowOffline(std::function<void()> done) override;
    void ResetTimer();
    void Show() override;
    void Hide() override;
    void OKButtonTapped();
    void CloseButtonTapped();
    bool Locked() const { return m_Counting; }
    const std::string& CountDownText() const { return m_CountDownText; }
    // The store pages handed to the platform to open, oldest first.
    const std::vector<std::string>& OpenedPages() const { return m_Opened; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    float Now() const;
    void SetCloseInteractable(bool on) const;
    void ShowLock();

    static inline platform::Handle<OfflinePopup> s_view;
    bool m_Counting = false;
    float m_Elapsed = 0;
    std::string m_CountDownText;
    std::vector<std::string> m_Opened;
};

} // namespace Original
