/*
 * Connects the game to the channel's ad and login kit. Awake settles whether this bridge may run,
 * then sets up the mode and the nicknames; Start follows with InitKit, whose success leads to
 * Login. A failure of either step goes through RetryAfter, which runs the failed step again. The
 * ad methods pass requests on to the kit; interstitials, native ads and videos are shown only if
 * the kit has one ready. InterSceneName is shared by the interstitial methods.
 */
#include "shell/monetization/VornSDK.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/storage/PackagedAssets.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"

namespace {

platform::Handle<VornSDK> g_Instance;

// The kit's texts, shown to players of the channel as they are.
constexpr std::string_view kNoVideoToast = "广告尚未准备好...";
// The text itself names the 3 second delay, so it has to change together with kLoginRetrySeconds.
constexpr std::string_view kLoginFailedToast = "登录失败,3秒后重试！";
constexpr float kToastSeconds = 1.0f;

// Line ends are not listed because SplitNicknames has already cut the text at them. Only these
// ASCII characters are trimmed.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

} // namespace

VornSDK* VornSDK::instance() {
    return g_Instance.Get();
}

platform::sdk::ChannelKit& VornSDK::Kit() const {
    return GetEngine().Service<platform::sdk::ChannelKit>();
}

void VornSDK::Awake() {
    if (VornSDK* running = instance(); running && running != this) {
        platform::log::Errorf("VornSDK: a bridge already runs on '{}'; the one on '{}' removes itself",
                              running->GetObject().Path(), GetObject().Path());
        // Start checks this flag, so a duplicate that still gets its Start neither initialises the
        // kit again nor keeps its object across scene loads.
        m_Duplicate = true;
        GetEngine().Destroy(this);
        return;
    }
    // Every later reader of the record gets this same object, so the original game runs
    // whatever the remote configuration says (a local override is the way to the newer meta).
    Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame = true;
    if (m_NicknameList.empty()) {
        // Text given to the constructor wins, even an empty one, and the packaged file is then not
        // read. If there is no text from either source, the list stays empty and the error below
        // is logged.
        if (!m_NicknamesText) m_NicknamesText = platform::storage::PackagedAssets::ReadText(kNicknamesAsset);
        m_NicknameList = SplitNicknames(m_NicknamesText.value_or(std::string()));
        if (m_NicknameList.empty())
            platform::log::Errorf("VornSDK: the nickname list ('{}') holds no names", kNicknamesAsset);
    }
    // A duplicate has returned before this point, so it cannot replace the running bridge.
    g_Instance = this;
}

void VornSDK::Start() {
    if (m_Duplicate) return;
    InitKit();
    GetEngine().Scenes().DontDestroyOnLoad(GetObject());
}

void VornSDK::InitKit() {
    // The kit answers later, so its callbacks hold a handle instead of `this` and look the bridge
    // up again; if the bridge is gone by then, they do nothing.
    platform::Handle<VornSDK> self(this);
    Kit().InitSdk(
        [self] {
            if (VornSDK* bridge = self.Get()) bridge->Login();
        },
        [self] {
            // Without a retry the login would never be tried and the preload would wait forever.
            if (VornSDK* bridge = self.Get()) {
                platform::log::Errorf("VornSDK: the channel kit failed to initialise; retrying in {} s",
                                      kLoginRetrySeconds);
                bridge->StartRoutine("RetryInit", bridge->RetryAfter(kLoginRetrySeconds, false));
            }
        });
}

void VornSDK::Login() {
    platform::Handle<VornSDK> self(this);
    Kit().Login(
        [self] {
            if (VornSDK* bridge = self.Get()) {
                bridge->m_InitLogin = true;
                platform::log::Info("登录成功!");
            }
        },
        [self] {
            if (VornSDK* bridge = self.Get()) {
                platform::log::Warning("登录失败,重试!");
                bridge->Kit().ShowToast(kLoginFailedToast, false, kToastSeconds);
                // `true` repeats the login alone, since the kit is already initialised here;
                // InitKit passes `false` to repeat the initialisation.
                bridge->StartRoutine("RetryLogin", bridge->RetryAfter(kLoginRetrySeconds, true));
            }
        });
}

// Makes one attempt after the wait. Another failure starts a new routine from the failure
// callback, so attempts go on without a limit on their number.
platform::Routine VornSDK::RetryAfter(float seconds, bool login) {
    co_await platform::WaitForSeconds{seconds};
    if (login)
        Login();
    else
        InitKit();
}

void VornSDK::Inter() {
    platform::log::Info(platform::Format("SDK：Inter  {}", InterSceneName));
    auto& kit = Kit();
    // With no interstitial ready the request is dropped, not queued.
    if (kit.HasInters()) kit.ShowInters(InterSceneName, nullptr);
}

bool VornSDK::HasInters() const {
    return Kit().HasInters();
}

void VornSDK::ShowInters(std::string_view sceneName) {
    InterSceneName = std::string(sceneName);
    Inter();
}

void VornSDK::InvokeInters(std::string_view sceneName, float time) {
    InterSceneName = std::string(sceneName);
    // The delayed call carries no name of its own: Inter reads InterSceneName when the time is up,
    // so that is the value logged and handed to the kit.
    Invoke("Inter", time, [this] { Inter(); });
}

void VornSDK::ShowBanner() {
    platform::log::Info("SDK：ShowBanner");
    Kit().ShowBanner(platform::sdk::BannerPosition::Bottom);
}

void VornSDK::HideBanner() {
    Kit().HideBanner();
}

void VornSDK::ShowIcon(float x, float y) {
    Kit().ShowFloatIconAd(x, y);
}

void VornSDK::HideIcon() {
    Kit().HideFloatIcon();
}

void VornSDK::ShowNative() {
    platform::log::Info("SDK：ShowNative");
    auto& kit = Kit();
    if (kit.HasBigNative()) kit.ShowBigNative();
}

void VornSDK::HideNative() {
    platform::log::Info("SDK：HideNative");
    Kit().HideBigNative();
}

bool VornSDK::HasVideo() const {
    return Kit().HasVideo();
}

// Both kit callbacks keep their own copy of onComplete, because the kit may call them after this
// method has returned. An empty onComplete is allowed and is checked before each call.
void VornSDK::ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view tag) {
    platform::log::Info("SDK：ShowRewardedVideo");
    auto& kit = Kit();
    if (kit.HasVideo()) {
        kit.ShowVideo(
            tag,
            [onComplete] {
                if (onComplete) onComplete(true);
            },
            [onComplete] {
                if (onComplete) onComplete(false);
            });
        return;
    }
    if (onComplete) onComplete(false);
    kit.ShowToast(kNoVideoToast, false, kToastSeconds);
}

void VornSDK::ShowToast(std::string_view message) {
    (void)message; // the kit's toasts are asked for by the bridge itself only
}

std::string VornSDK::GetName() const {
    if (m_NicknameList.empty()) {
        platform::log::Error("VornSDK: GetName has no nicknames to choose from");
        return {};
    }
    // This relies on Range leaving out its upper bound: with 3 names the index must be 0, 1 or 2.
    // The check above keeps an empty list from getting here.
    int index = platform::Random::Range(0, static_cast<int>(m_NicknameList.size()));
    return m_NicknameList[static_cast<size_t>(index)];
}

std::vector<std::string> VornSDK::SplitNicknames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    // `<=` lets an empty text, or one that ends in a line break, make a last pass with an empty
    // line, which is then dropped.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && IsSpace(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && IsSpace(line.back()))
            line.remove_suffix(1);
        // The name is copied into a string, which matters because Awake passes in a temporary
        // text.
        if (!line.empty()) names.emplace_back(line);
        // Steps over the second half of a CR LF pair. In "Ann\r\nBo" the line ends at 3, this
        // moves end to 4, and the next line starts at 5.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return names;
}
