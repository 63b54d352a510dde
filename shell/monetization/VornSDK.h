#pragma once
// The bridge to the channel SDK kit, a component of the first scene that survives every later
// scene load. It initialises the kit and logs in, retrying 3 s after each failure until the
// login succeeds (`initLogin`), shows the kit's ads (all of the game's ad requests come through
// Brindle), and serves random nicknames for simulated players. When it wakes it forces the
// original-game mode (`preserveOriginalGame`) on the publisher's own GameGlobalsRemote record,
// the one every later reader of that record receives.
//
// One bridge at a time: a second one that wakes while the first lives removes itself.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/sdk/ChannelKit.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class VornSDK final : public platform::Component {
public:
    static constexpr float kLoginRetrySeconds = 3.0f;
    static constexpr std::string_view kNicknamesAsset = "settings/Nicknames.txt";

    // Nicknames from the packaged word list, or from the given text (one name per line).
    VornSDK() = default;
    explicit VornSDK(std::string nicknamesText) : m_NicknamesText(std::move(nicknamesText)) {}

    // The bridge that woke last and still lives, or null.
    static VornSDK* instance();

    // True once the kit has reported a login; never goes back to false.
    bool initLogin() const { return m_InitLogin; }
    // The scene name handed to the kit with the next interstitial.
    std::string InterSceneName;
    std::span<const std::string> nicknameList() const { return m_NicknameList; }

    void Awake() override;
    void Start() override;

    void Inter();
    bool HasInters() const;
    void ShowInters(std::string_view sceneName);
    // Inter() once, after `time` seconds of game time.
    void InvokeInters(std::string_view sceneName, float time);
    void ShowBanner();
    void HideBanner();
    void ShowIcon(float x, float y);
    void HideIcon();
    void ShowNative();
    void HideNative();
    bool HasVideo() const;
    // onComplete(true) after a watched video, onComplete(false) when the kit fails or has none
    // ready (then at once, before the kit's toast). `tag` is the placement, the video's scene name.
    void ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view tag);
    void ShowToast(std::string_view message);
    // A random nickname, or empty (logged) when the list has none.
    std::string GetName() const;

    // The list a nickname text gives: CR LF and lone CR count as line ends; each line is trimmed
    // and blank lines are left out, so no simulated player is nameless.
    static std::vector<std::string> SplitNicknames(std::string_view text);

private:
    platform::sdk::ChannelKit& Kit() const;
    void InitKit();
    void Login();
    platform::Routine RetryAfter(float seconds, bool login);

    std::optional<std::string> m_NicknamesText;
    std::vector<std::string> m_NicknameList;
    bool m_InitLogin = false;
    bool m_Duplicate = false;
};
