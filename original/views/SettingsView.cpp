#include "original/views/SettingsView.h"

#include "level/props/HapticManager.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "original/creatives/AdminSettingsView.h"
#include "original/offers/NoAdsPopup.h"
#include "original/views/SoundSettingsKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/feedback/SoundManager.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

using platform::storage::PlayerPrefs;

namespace {
bool StoredOn(std::string_view key, int absent) {
    return PlayerPrefs::GetInt(key, absent) == 1;
}
} // namespace

void SettingsView::Awake() {
    s_view = this;
    ViewScript::Awake();
    // The switches' marks are drawn in code; names the atlas has already are kept.
    platform::ui::AddDefaultIcons(GetEngine().Service<platform::ui::UiService>().Sprites());
    Brindle::RegisterPurchaseDelegate(*this);
    m_Registered = true;
    // Haptics follow the live switch from now on, also before the view starts.
    _vibrateOn = StoredOn(SoundSettingsKeys::vibrate, 0);
    HapticManager::vibrateSwitch = [] {
        const SettingsView* settings = view();
        return settings ? settings->vibrateOn() : StoredOn(SoundSettingsKeys::vibrate, 0);
    };
    Connect(soundButton, &SettingsView::SoundButtonTapped);
    Connect(musicButton, &SettingsView::MusicButtonTapped);
    Connect(vibrateButton, &SettingsView::VibrateButtonTapped);
    Connect(gdprButton, &SettingsView::GDPRButtonTapped);
    Connect(restoreButton, &SettingsView::RestoreButtonTapped);
    Connect(closeButton, &SettingsView::CloseButtonTapped);
    Connect(noAdsButton, &SettingsView::NoAdsButtonTapped);
    Connect(adminButton, &SettingsView::AdminButtonTapped);
}

void SettingsView::Connect(platform::Handle<platform::Object>& button, void (SettingsView::*tapped)()) {
    ConnectClick(button, [self = platform::Handle<SettingsView>(this), tapped] {
        if (SettingsView* settings = self.Get()) (settings->*tapped)();
    });
}

void SettingsView::Start() {
    // Written back as read, so a stored value other than 1 becomes 0.
    set_soundOn(StoredOn(SoundSettingsKeys::sound, 1));
    set_musicOn(StoredOn(SoundSettingsKeys::music, 1));
    set_vibrateOn(StoredOn(SoundSettingsKeys::vibrate, 0));
    UpdateCreativesAccess();
    if (platform::ui::Text* label = versionLabel.Get()) label->SetText(GetEngine().App().version);
}

void SettingsView::OnDestroy() {
    if (m_Registered) Brindle::UnregisterPurchaseDelegate(*this);
    m_Registered = false;
    if (s_view.Get() != this) return;
    s_view.Reset();
    HapticManager::vibrateSwitch = nullptr;
}

void SettingsView::Store(std::string_view key, bool on, platform::Handle<platform::ui::Image>& icon,
                         const std::string& onSprite, const std::string& offSprite) {
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    PlayerPrefs::Save();
    platform::ui::Image* image = icon.Get();
    if (!image) return;
    const std::string& name = on ? onSprite : offSprite;
    if (auto sprite = platform::Engine::Get().Service<platform::ui::UiService>().Sprites().Find(name))
        image->SetSprite(*sprite);
    else
        platform::log::Errorf("SettingsView: no sprite named '{}' in the UI atlas", name);
}

void SettingsView::ApplyMixer() {
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateSoundSettings(0);
}

void SettingsView::set_soundOn(bool on) {
    _soundOn = on;
    Store(SoundSettingsKeys::sound, on, soundIcon, soundOnSprite, soundOffSprite);
    ApplyMixer();
}

void SettingsView::set_musicOn(bool on) {
    _musicOn = on;
    Store(SoundSettingsKeys::music, on, musicIcon, musicOnSprite, musicOffSprite);
    ApplyMixer();
}

void SettingsView::set_vibrateOn(bool on) {
    _vibrateOn = on;
    Store(SoundSettingsKeys::vibrate, on, vibrateIcon, vibrateOnSprite, vibrateOffSprite);
}

void SettingsView::SoundButtonTapped() {
    set_soundOn(!_soundOn);
}

void SettingsView::MusicButtonTapped() {
    set_musicOn(!_musicOn);
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (_musicOn) {
        // Stopping leaves the manager's state as it was, and it plays no bed it thinks is
        // playing: forget that, or the music switched back on would stay silent.
        if (!sound->musicSource.Get() || !sound->musicSource->IsPlaying()) sound->state = MusicState::off;
        sound->PlayMenuMusic();
    } else {
        sound->StopMusic();
    }
}

void SettingsView::VibrateButtonTapped() {
    set_vibrateOn(!_vibrateOn);
    if (!_vibrateOn) return;
    if (HapticManager* haptics = HapticManager::Instance()) haptics->Vibrate(HapticManager::Preset::Success);
}

void SettingsView::GDPRButtonTapped() {
    // No browser on this platform: the publisher's privacy settings stand in for the page.
    platform::log::Infof("SettingsView: privacy policy at {}", privacyPolicyUrl);
    Brindle::ShowGDPRSettings({});
}

void SettingsView::RestoreButtonTapped() {
    Brindle::RestorePurchases({});
}

void SettingsView::AdminButtonTapped() {
    // The panel shuts itself outside developer runs.
    if (AdminSettingsView* panel = AdminSettingsView::view())
        panel->Show();
    else
        platform::log::Error("SettingsView: no creatives panel in the scene");
}

void SettingsView::NoAdsButtonTapped() {
    if (NoAdsPopup* popup = NoAdsPopup::view())
        popup->Show();
    else
        platform::log::Info("SettingsView: no no-ads offer in this scene");
}

void SettingsView::UpdateCreativesAccess() const {
    // A preference anyone can write is no gate on a player's build: testers get the creatives
    // panel only where the debug options are offered.
    if (!Game::DeveloperMode::Enabled()) return;
    const bool marked =
        !creativesMarker.empty() && GetEngine().App().identifier.find(creativesMarker) != std::string::npos;
    if (PlayerPrefs::GetInt(SoundSettingsKeys::testerAccess, 0) == 1 || marked)
        QvGameGlobals::creativesManagerOn = true;
}

void SettingsView::Show() {
    UpdateCreativesAccess();
    SetShown(adminButton, QvGameGlobals::creativesManagerOn && AdminSettingsView::Available());
    SetShown(gdprButton, false);
    Brindle::RequestGdprApplicability([self = platform::Handle<SettingsView>(this)](bool applies) {
        if (SettingsView* settings = self.Get(); settings && applies) SetShown(settings->gdprButton, true);
    });
    // Shown again while open (a purchase came in): digging is off already, and what it was
    // before the view opened still holds.
    if (!active())
        clipperBefore =
            Delvo::RuntimeCircleClipper::Instance() && Delvo::RuntimeCircleClipper::Instance()->Enabled();
    ViewScript::Show();
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(false);
}

void SettingsView::Hide() {
    // Only a view that was open gives digging back; a hidden one leaves it to its owner.
    if (active()) Delvo::RuntimeCircleClipper::SetDiggingEnabled(clipperBefore);
    ViewScript::Hide();
}

void SettingsView::OnPurchaseComplete(std::string_view productId) {
    if (noAdsBundleId.empty()) {
        // Said, not thrown: this runs inside the store's callback.
        platform::log::Error("[NoAdsButton] Couldn't find TavikSettings.");
        return;
    }
    if (productId == noAdsBundleId) {
        QvPlayerData::set_no_ads(true);
        Brindle::HideBanner();
    }
    if (active()) Show();
}

} // namespace Original
