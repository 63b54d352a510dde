#pragma once
// The original game's settings: the sound, music and vibration switches, kept in the
// preferences store (flushed at each change) and read live by the game's sounds and haptics;
// the privacy button (shown where consent applies) and purchase restore through the publisher
// SDK; the version. While it shows, finger digging is off; closing gives digging back as it was
// when the view opened. It hears every purchase: the no-ads product turns ads off.
#include "level/hud/ViewScript.h"
#include "platform/sdk/SdkRecords.h"
#include "shell/monetization/purchases/PurchaseManager.h"

#include <string>
#include <string_view>

namespace platform::ui {
class Image;
class Text;
} // namespace platform::ui

namespace Original {

class SettingsView final : public Level::Hud::ViewScript, public platform::sdk::IPurchaseDelegate {
public:
    static SettingsView* view() { return s_view.Get(); }

    platform::Handle<platform::ui::Image> musicIcon, soundIcon, vibrateIcon;
    // The buttons; each may be none.
    platform::Handle<platform::Object> musicButton, soundButton, vibrateButton, gdprButton, restoreButton,
        closeButton, noAdsButton;
    // Opens the creatives panel; shown to testers only where the debug options are offered.
    platform::Handle<platform::Object> adminButton;
    // Sprite names in the UI atlas.
    std::string musicOnSprite = "check", musicOffSprite = "cross", soundOnSprite = "check",
                soundOffSprite = "cross", vibrateOnSprite = "check", vibrateOffSprite = "cross";
    platform::Handle<platform::ui::Text> versionLabel;
    // Where the privacy button leads.
    std::string privacyPolicyUrl;
    // The publisher's no-ads product; empty stands for its settings being missing.
    std::string noAdsBundleId{PurchaseManager::NoAdsId};
    // Part of the application identifier of the makers' creatives builds.
    std::string creativesMarker = ".creatives";
    // Whether digging was on when the view opened.
    bool clipperBefore = false;

    bool soundOn() const { return _soundOn; }
    bool musicOn() const { return _musicOn; }
    bool vibrateOn() const { return _vibrateOn; }
    void set_soundOn(bool on);
    void set_musicOn(bool on);
    void set_vibrateOn(bool on);

    void SoundButtonTapped();
    void MusicButtonTapped();
    void VibrateButtonTapped();
    void GDPRButtonTapped();
    void RestoreButtonTapped();
    void AdminButtonTapped();
    // Opens the no-ads offer.
    void NoAdsButtonTapped();
    void CloseButtonTapped() { Hide(); }

    void Show() override;
    void Hide() override;

    void OnPurchaseComplete(std::string_view productId) override;
    void OnPurchaseFailure(std::string_view, platform::sdk::PurchaseFailureReason,
                           std::string_view) override {}
    void OnInitializeSuccess() override {}
    void OnInitializeFailure(platform::sdk::PurchaseInitFailureReason) override {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Stores the switch under `key` (1 or 0), flushes the store and shows it on `icon`.
    static void Store(std::string_view key, bool on, platform::Handle<platform::ui::Image>& icon,
                      const std::string& onSprite, const std::string& offSprite);
    static void ApplyMixer();
    void UpdateCreativesAccess() const;
    void Connect(platform::Handle<platform::Object>& button, void (SettingsView::*tapped)());

    static inline platform::Handle<SettingsView> s_view;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _vibrateOn = false;
    bool m_Registered = false;
};

} // namespace Original
