#pragma once
// The newer meta's settings: the sound, music and vibration switches shared with the original
// game's settings view, the privacy and restore buttons, the no-ads label and the version. The
// switches are read again on every enable and written back at once. Digging is off while the
// screen is open. It hears the store's purchases to grant the no-ads state, and stops hearing
// them when it is destroyed.
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"
#include "platform/sdk/SdkRecords.h"
#include "shell/monetization/purchases/PurchaseManager.h"

#include <string>
#include <string_view>

namespace platform {
class Object;
}
namespace platform::ui {
class Button;
class Image;
class Text;
} // namespace platform::ui

class SettingsScreenZun final : public Corvane::UIFramework::UIScreen<>,
                                public platform::sdk::IPurchaseDelegate {
public:
    platform::Handle<platform::ui::Image> musicIcon, soundIcon, vibrateIcon;
    platform::Handle<platform::Object> gdprButton;
    platform::Handle<platform::Object> restoreButton;
    platform::Handle<platform::ui::Button> noAdsButton;
    platform::Handle<platform::ui::Button> backButton, soundButton, musicButton, hapticButton, privacyButton,
        restorePurchasesButton;
    std::string musicOnSprite, musicOffSprite, soundOnSprite, soundOffSprite, vibrateOnSprite,
        vibrateOffSprite;
    platform::Handle<platform::ui::Text> noAdsLabel;
    platform::Handle<platform::ui::Text> versionLabel;
    // The publisher settings' no-ads product; empty when they are missing.
    std::string noAdsBundleId{PurchaseManager::NoAdsId};

    bool soundOn() const { return _soundOn; }
    bool musicOn() const { return _musicOn; }
    bool vibrateOn() const { return _vibrateOn; }
    void set_soundOn(bool value);
    void set_musicOn(bool value);
    void set_vibrateOn(bool value);

    void SoundButtonTapped();
    void MusicButtonTapped();
    void VibrateButtonTapped();
    void GDPRButtonTapped();
    void RestoreButtonTapped();

    void OnPurchaseComplete(std::string_view productId) override;
    void OnPurchaseFailure(std::string_view, platform::sdk::PurchaseFailureReason,
                           std::string_view) override {}
    void OnInitializeSuccess() override {}
    void OnInitializeFailure(platform::sdk::PurchaseInitFailureReason) override {}

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnClosing() override;
    void OnDestroyed() override;

private:
    void Store(std::string_view key, bool on, platform::Handle<platform::ui::Image>& icon,
               const std::string& onSprite, const std::string& offSprite);
    bool _soundOn = true;
    bool _musicOn = true;
    bool _vibrateOn = false;
    bool clipperBefore = false;
    bool m_Registered = false;
};
