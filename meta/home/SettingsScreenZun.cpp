/*
 * Each sound, music or vibration change runs through one setter, which keeps the value in memory
 * and passes it to Store to be saved and drawn; sound and music also notify the sound manager.
 * OnEnable sends the saved values through the same setters and binds the buttons, and OnDisable
 * unbinds them. OnOpening pairs with OnClosing around the digging state, and OnCreated with
 * OnDestroyed around the purchase registration.
 */
#include "meta/home/SettingsScreenZun.h"

#include "level/props/HapticManager.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "meta/league/SpriteNames.h"
#include "original/views/SoundSettingsKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/services/Localization.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/feedback/SoundManager.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvPlayerData.h"

namespace Keys = Original::SoundSettingsKeys;
using platform::storage::PlayerPrefs;

void SettingsScreenZun::OnCreated() {
    // The registration spans the whole life of the screen rather than one opening, so a purchase
    // that completes while the screen is closed still reaches OnPurchaseComplete.
    Brindle::RegisterPurchaseDelegate(*this);
    m_Registered = true;
}

void SettingsScreenZun::OnDestroyed() {
    // The store would otherwise call into a destroyed screen.
    if (m_Registered) Brindle::UnregisterPurchaseDelegate(*this);
    // Clearing the flag makes a second call harmless: the delegate is unregistered once per
    // registration.
    m_Registered = false;
}

void SettingsScreenZun::Store(std::string_view key, bool on, platform::Handle<platform::ui::Image>& icon,
                              const std::string& onSprite, const std::string& offSprite) {
    // The switch is stored as 1 or 0, the form OnEnable compares against, and saved at once
    // instead of waiting for a later write.
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    PlayerPrefs::Save();
    League::ShowSprite(icon.Get(), on ? onSprite : offSprite);
}

void SettingsScreenZun::set_soundOn(bool value) {
    _soundOn = value;
    Store(Keys::sound, value, soundIcon, soundOnSprite, soundOffSprite);
    // Store has to run first, so that the new value is already in the preferences when the sound
    // manager is told to update.
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateSoundSettings(0);
}

void SettingsScreenZun::set_musicOn(bool value) {
    _musicOn = value;
    Store(Keys::music, value, musicIcon, musicOnSprite, musicOffSprite);
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateSoundSettings(0);
}

void SettingsScreenZun::set_vibrateOn(bool value) {
    _vibrateOn = value;
    Store(Keys::vibrate, value, vibrateIcon, vibrateOnSprite, vibrateOffSprite);
}

void SettingsScreenZun::SoundButtonTapped() {
    set_soundOn(!soundOn());
}

void SettingsScreenZun::MusicButtonTapped() {
    // The setter comes first, so the saved value and the sound manager's settings are up to date
    // before the music starts or stops.
    set_musicOn(!musicOn());
    if (SoundManager* sound = SoundManager::Instance()) {
        if (musicOn())
            sound->PlayMenuMusic();
        else
            sound->StopMusic();
    }
}

void SettingsScreenZun::VibrateButtonTapped() {
    set_vibrateOn(!vibrateOn());
    // Vibrates only after switching on, as a sample of what was just enabled; switching off stays
    // still.
    if (vibrateOn())
        if (auto* haptics = HapticManager::Instance())
            haptics->Vibrate(platform::services::HapticPreset::Success);
}

void SettingsScreenZun::GDPRButtonTapped() {
    Brindle::ShowGDPRSettings({});
}

void SettingsScreenZun::RestoreButtonTapped() {
    Brindle::RestorePurchases({});
}

void SettingsScreenZun::OnEnable() {
    // A key that was never saved gives sound and music on but vibration off. Any value other than
    // 1 reads as off, and since the setters write back, a stored 2 becomes 0 here.
    set_soundOn(PlayerPrefs::GetInt(Keys::sound, 1) == 1);
    set_musicOn(PlayerPrefs::GetInt(Keys::music, 1) == 1);
    set_vibrateOn(PlayerPrefs::GetInt(Keys::vibrate, 0) == 1);
    if (platform::ui::Text* version = versionLabel.Get()) version->SetText(GetEngine().App().version);
    auto bind = [](platform::Handle<platform::ui::Button>& handle, std::function<void()> call) {
        if (platform::ui::Button* b = handle.Get()) b->OnClick().AddListener(std::move(call));
    };
    // Listeners are added on every enable, so OnDisable must clear them. With two copies left on
    // the sound button, one tap would flip the switch twice and leave it where it was.
    bind(backButton, [this] { UI_Close(); });
    bind(musicButton, [this] { MusicButtonTapped(); });
    bind(soundButton, [this] { SoundButtonTapped(); });
    bind(hapticButton, [this] { VibrateButtonTapped(); });
    bind(privacyButton, [this] { GDPRButtonTapped(); });
    bind(restorePurchasesButton, [this] { RestoreButtonTapped(); });
}

void SettingsScreenZun::OnDisable() {
    // This clears every listener on these six buttons, including any that other code added to
    // them.
    for (auto* handle :
         {&backButton, &musicButton, &soundButton, &hapticButton, &privacyButton, &restorePurchasesButton})
        if (platform::ui::Button* b = handle->Get()) b->OnClick().RemoveAllListeners();
}

void SettingsScreenZun::OnOpening() {
    if (Brindle::IsIAPDisabled()) {
        if (platform::ui::Button* noAds = noAdsButton.Get()) noAds->GetObject().SetActive(false);
        if (platform::Object* restore = restoreButton.Get()) restore->SetActive(false);
    }
    if (platform::Object* restore = restoreButton.Get()) restore->SetActive(false);
    if (platform::Object* gdpr = gdprButton.Get()) gdpr->SetActive(false);
    // The privacy button is hidden before the question is asked and appears only once the answer
    // says the rules apply. The handle is resolved again inside the callback because the answer
    // may come later.
    Brindle::RequestGdprApplicability([this](bool applies) {
        if (platform::Object* gdpr = gdprButton.Get()) gdpr->SetActive(applies);
    });
    const bool noAds = QvPlayerData::no_ads();
    if (platform::ui::Text* label = noAdsLabel.Get())
        label->SetText(
            platform::services::Localization::Get().Translate(noAds ? "ads-removed" : "remove-ads"));
    // A player who already has the no-ads state sees the changed label and cannot press the button
    // again.
    if (platform::ui::Button* button = noAdsButton.Get()) button->SetInteractable(!noAds);
    if (platform::Object* restore = restoreButton.Get()) restore->SetActive(false);
    // The state is remembered before digging is switched off, so that closing restores what was
    // there instead of always enabling it. A clipper that does not exist counts as disabled.
    clipperBefore =
        Delvo::RuntimeCircleClipper::Instance() && Delvo::RuntimeCircleClipper::Instance()->Enabled();
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(false);
}

void SettingsScreenZun::OnClosing() {
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(clipperBefore);
}

void SettingsScreenZun::OnPurchaseComplete(std::string_view productId) {
    // With no product id nothing can be matched, so the error is logged and no state is granted.
    if (noAdsBundleId.empty()) {
        platform::log::Error("[NoAdsButton] Couldn't find TavikSettings.");
        return;
    }
    // The store reports other products here too; only the no-ads product may set the flag and hide
    // the banner.
    if (productId != noAdsBundleId) return;
    QvPlayerData::set_no_ads(true);
    Brindle::HideBanner();
}
