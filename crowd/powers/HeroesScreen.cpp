/*
 * Runs the heroes screen: it builds the cards, tracks which one is active and which is selected,
 * and sells level-ups. A tap goes from the card's event to OnHeroActivated, which moves the active
 * mark and redraws the details through RefreshHeroScreen; the select and level-up buttons then act
 * on that active card. Cards and preview rig are made on the first opening and reused later, while
 * the currency handler lives only from OnOpened to OnClosing.
 */
#include "crowd/powers/HeroesScreen.h"

#include "crowd/looks/MultiImageFill.h"
#include "crowd/powers/HeroArt.h"
#include "crowd/powers/HeroPortrait.h"
#include "crowd/powers/HeroText.h"
#include "crowd/powers/HeroView.h"
#include "crowd/powers/PowerAnalytics.h"
#include "crowd/powers/PowerManager.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/feedback/SoundManager.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/TrackingConverters.h"
#include "shell/player/TransactionInfo.h"

#include <algorithm>
#include <tuple>

namespace Powers {

namespace {

// A label that is not set is skipped, so callers need no check of their own.
template <class T> void SetText(const platform::Handle<platform::ui::Text>& label, const T& text) {
    if (platform::ui::Text* t = label.Get()) t->SetText(text);
}

void Show(const platform::Handle<platform::Object>& node, bool shown) {
    if (platform::Object* o = node.Get()) o->SetActive(shown);
}

} // namespace

void HeroesScreen::OnCreated() {
    AddHeroArt(); // the card pictures, drawn the first time they are needed
    // The listeners hold a handle, so a click after the screen is gone does nothing.
    platform::Handle<HeroesScreen> self(this);
    if (platform::ui::Button* button = selectButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->OnHeroSelected();
        });
    if (platform::ui::Button* button = levelUpButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->OnHeroLevelUp();
        });
    if (platform::ui::Button* button = closeButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->UI_Close();
        });
    if (!levelUpCurrency)
        platform::log::Errorf("HeroesScreen on '{}': no levelUpCurrency, heroes cannot be levelled up",
                              GetObject().Path());
}

void HeroesScreen::OnOpening() {
    // On the first opening there is no rig yet; InitHeroView makes it in OnOpened.
    if (HeroView* view = _heroView.Get()) view->GetObject().SetActive(true);
    // A drag on the screen must not dig the level's sand behind it (nor start the level).
    if (Delvo::RuntimeCircleClipper* digger = Delvo::RuntimeCircleClipper::Instance()) {
        // The earlier state is kept so that closing switches digging back on only if it was on
        // before.
        m_DiggingWasEnabled = digger->Enabled();
        digger->SetEnabled(false);
    }
}

// The order matters: the selection needs the cards, and on the first opening it redraws the
// details before the rig exists. The last refresh is what gives the new rig its model.
void HeroesScreen::OnOpened() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuMusic();
    InitPortraits();
    InitSelection();
    InitHeroView();
    RefreshHeroScreen(_activePortrait.Get());
    // A token of 0 means not subscribed, which keeps a repeated call from adding a second handler.
    if (_playerModel && !m_CurrencyToken) {
        platform::Handle<HeroesScreen> self(this);
        m_CurrencyToken = _playerModel->OnCurrencyChanged().Add([self](const Data::CurrencyData&) {
            if (self) self->RefreshLevelUpButton();
        });
    }
}

void HeroesScreen::OnClosing() {
    if (HeroView* view = _heroView.Get()) view->GetObject().SetActive(false);
    // The active card is dropped, so the next opening starts again from the player's power. The
    // selected card is kept.
    _activePortrait.Reset();
    if (_playerModel && m_CurrencyToken) _playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    // Back to 0, or the next opening would not subscribe.
    m_CurrencyToken = 0;
    if (Delvo::RuntimeCircleClipper* digger = Delvo::RuntimeCircleClipper::Instance();
        digger && m_DiggingWasEnabled)
        digger->SetEnabled(true);
    m_DiggingWasEnabled = false;
}

void HeroesScreen::OnDestroyed() {
    // The player model may be gone already (the run's end); a handler left behind finds no screen.
    // The preview rig lives outside the screen, in the persistent scene.
    if (HeroView* view = _heroView.Get()) GetEngine().Destroy(&view->GetObject());
}

// Without a player model or a currency the balance counts as 0, so a level-up with a price above 0
// stays disabled.
int HeroesScreen::CurrencyValue() const {
    return _playerModel && levelUpCurrency ? _playerModel->GetCurrencyValue(*levelUpCurrency) : 0;
}

void HeroesScreen::RefreshScreen() {
    RefreshHeroScreen(_activePortrait.Get());
    for (const auto& card : _availablePortraits)
        if (HeroPortrait* c = card.Get()) c->Refresh();
}

void HeroesScreen::InitPortraits() {
    // Cards already made are only refreshed. They keep the order of the first opening, even if a
    // power was unlocked since.
    if (!_availablePortraits.empty()) {
        for (const auto& card : _availablePortraits)
            if (HeroPortrait* c = card.Get()) c->Refresh();
        return;
    }
    PowerManager* manager = PowerManager::Instance();
    if (!manager) return;
    std::vector<PowerData*> powers;
    // Null entries are left out because the sort below reads through each pointer.
    for (PowerData* data : manager->AvailablePowers())
        if (data) powers.push_back(data);
    // False sorts before true, so unlocked powers come first and powerName orders each group: an
    // unlocked "wind" stands before a locked "earth".
    std::ranges::stable_sort(powers, [](const PowerData* a, const PowerData* b) {
        return std::forward_as_tuple(a->IsLocked(), a->powerName) <
               std::forward_as_tuple(b->IsLocked(), b->powerName);
    });
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    platform::Object* parent = cardsRoot.Get() ? cardsRoot.Get() : &GetObject();
    platform::Handle<HeroesScreen> self(this);
    for (PowerData* data : powers) {
        platform::Object* object = resources.Instantiate(cardTemplate, parent);
        HeroPortrait* card = object ? object->GetComponent<HeroPortrait>() : nullptr;
        // The same template serves every card, so one failure ends the loop. The object without a
        // card is destroyed, and cards made before it stay.
        if (!card) {
            platform::log::Errorf("HeroesScreen: the card template '{}' gives no HeroPortrait", cardTemplate);
            if (object) GetEngine().Destroy(object);
            return;
        }
        object->SetName("HeroPortrait" + std::string(ToString(data->powerType)));
        // Init runs before the card joins _availablePortraits, since InitSelection and
        // OnHeroSelected read GetPowerData() of listed cards without a null check.
        card->Init(*data);
        card->OnHeroActivated.Add([self](HeroPortrait& activated) {
            if (self) self->OnHeroActivated(activated);
        });
        _availablePortraits.emplace_back(card);
    }
}

void HeroesScreen::InitSelection() {
    if (_availablePortraits.empty()) return;
    PowerManager* manager = PowerManager::Instance();
    const PowerType selected = manager ? manager->Power() : PowerType::none;
    HeroPortrait* found = nullptr;
    for (const auto& card : _availablePortraits)
        if (HeroPortrait* c = card.Get(); c && c->GetPowerData()->powerType == selected) found = c;
    // Activation has to come first, because OnHeroSelected acts on the active card. This also
    // passes the player's power to SetPower again.
    if (found) {
        OnHeroActivated(*found);
        OnHeroSelected();
    } else if (HeroPortrait* first = _availablePortraits.front().Get()) {
        // With no card for the player's power, the first one is shown but not selected, so the
        // power stays as it is until the player taps select.
        OnHeroActivated(*first);
    }
    // The hand points at the select button only while no card matches the player's power;
    // OnHeroSelected hides it.
    if (manager && manager->Settings().useNewHero) Show(selectHand, !found);
}

void HeroesScreen::InitHeroView() {
    if (HeroView* view = _heroView.Get()) {
        view->GetObject().SetActive(true);
        return;
    }
    if (heroViewTemplate.empty()) return;
    platform::Object* rig =
        GetEngine().Service<platform::resources::Resources>().Instantiate(heroViewTemplate);
    HeroView* view = rig ? rig->GetComponent<HeroView>() : nullptr;
    if (!view) {
        platform::log::Errorf("HeroesScreen: the preview template '{}' gives no HeroView", heroViewTemplate);
        if (rig) GetEngine().Destroy(rig);
        return;
    }
    // The rig outlives scene loads, so the handle stays good for later openings; OnDestroyed is
    // what removes it.
    GetEngine().Scenes().DontDestroyOnLoad(*rig);
    _heroView = view;
    if (platform::ui::Image* image = heroFullImage.Get()) {
        // The sprite is built by hand around the camera's texture. The id is copied once, so the
        // camera must have its texture by now; later models are drawn into the same one.
        platform::ui::Sprite sprite;
        sprite.texture = view->TargetTexture();
        sprite.size = {static_cast<float>(view->textureSize), static_cast<float>(view->textureSize)};
        image->SetSprite(sprite);
    }
}

void HeroesScreen::OnHeroActivated(HeroPortrait& card) {
    // Cards are compared by address, so the mark leaves the old card and lands on the tapped one
    // in a single pass.
    for (const auto& each : _availablePortraits)
        if (HeroPortrait* c = each.Get()) c->SetIsActive(c == &card);
    _activePortrait = &card;
    RefreshHeroScreen(&card);
}

void HeroesScreen::OnHeroSelected() {
    HeroPortrait* active = _activePortrait.Get();
    if (!active) return;
    for (const auto& each : _availablePortraits)
        if (HeroPortrait* c = each.Get()) c->SetIsSelected(c == active);
    // Set before RefreshHeroScreen, which compares against it to disable the select button and
    // choose its text.
    _selectedPortrait = active;
    if (PowerManager* manager = PowerManager::Instance())
        manager->SetPower(active->GetPowerData()->powerType);
    RefreshHeroScreen(active);
    Show(selectHand, false);
}

// The full redraw of the details for one card, used after each change of card, selection or lock.
// A null card leaves the screen as it was.
void HeroesScreen::RefreshHeroScreen(HeroPortrait* card) {
    if (!card || !card->GetPowerData()) return;
    PowerData& data = *card->GetPowerData();
    const int level = data.CurrentLevel();
    SetText(heroName, data.GetPowerName());
    SetText(powerName, data.GetPowerName());
    SetText(currentLevel, HeroText::Fill(levelTemplate, {std::to_string(level)}));
    SetText(powerDescription, data.GetPowerDescription());
    // The hero's multipliers at its level, as its hero power computes them.
    SetText(currentAttack, HeroText::Fill(attackTemplate, {HeroText::Whole(data.CurrentDamageMultiplier() *
                                                                           attackMultiplier)}));
    // A health multiplier of 4.3 with a defenseMultiplier of 10 would show 43.
    SetText(currentDefense, HeroText::Fill(defenseTemplate, {HeroText::Whole(data.CurrentHealthMultiplier() *
                                                                             defenseMultiplier)}));
    SetText(levelBarText, HeroText::GetLevelText(level));
    const bool selected = card == _selectedPortrait.Get();
    if (platform::ui::Button* button = selectButton.Get()) button->SetInteractable(!selected);
    SetText(selectButtonText, HeroText::GetSelectButtonText(selected));
    RefreshLevelUpButton();
    // A locked power shows its mission where an unlocked one shows the buttons and level bar.
    const bool locked = data.IsLocked();
    Show(buttonsRoot, !locked);
    Show(levelBarRoot, !locked);
    Show(missionProgressionRoot, locked);
    if (const Missions::MissionData* mission = data.MissionToUnlock()) {
        SetText(missionDescription, mission->GetMissionDescription());
        if (Crowd::MultiImageFill* bar = missionProgressionBar.Get())
            bar->SetFillAmount(mission->MissionPercent());
        SetText(missionProgressionText, HeroText::Fill("{0} / {1}", {std::to_string(mission->CurrentValue()),
                                                                     std::to_string(mission->valueToReach)}));
    }
    if (HeroView* view = _heroView.Get()) view->Refresh(data);
    // SetIsLocked also refreshes the card, so the card and the details agree after this call.
    card->SetIsLocked(locked);
}

void HeroesScreen::RefreshLevelUpButton() {
    HeroPortrait* card = _activePortrait.Get();
    if (!card || !card->GetPowerData()) return;
    const PowerData& data = *card->GetPowerData();
    const int price = data.CurrentCost(data.CurrentLevel());
    // A balance equal to the price is enough: 50 buys a level that costs 50.
    if (platform::ui::Button* button = levelUpButton.Get()) button->SetInteractable(CurrencyValue() >= price);
    SetText(levelUpCost, HeroText::Fill(levelUpTemplate, {std::to_string(price)}));
}

void HeroesScreen::OnHeroLevelUp() {
    HeroPortrait* card = _activePortrait.Get();
    if (!card || !card->GetPowerData() || !_playerModel || !levelUpCurrency) return;
    PowerData& data = *card->GetPowerData();
    // The price depends on the level, so it is taken before LevelUp; the same number is charged
    // and reported.
    const int price = data.CurrentCost(data.CurrentLevel());
    // Checked again here, so the purchase does not rely on the button's state being up to date.
    if (CurrencyValue() < price) return;
    const TransactionInfo info(TrackingConverters::GetPlacement(static_cast<int>(data.powerType)),
                               TransactionSubPlacement::Null);
    _playerModel->ChangeCurrency(*levelUpCurrency, -price, info);
    data.LevelUp();
    // A second purchase during the animation restarts it from the level. No stat is lost, as the
    // new run shows all three.
    StopRoutine(kLevelUpRoutine);
    StartRoutine(kLevelUpRoutine, LevelUpAnimation());
    // The currency handler may have run before LevelUp, with the old price; this shows the price
    // of the next level.
    RefreshLevelUpButton();
    // Reported in the currency that actually paid.
    IPowerAnalytics::Get().HeroUpgrade(ToString(data.powerType), data.CurrentLevel(), price,
                                       TrackingConverters::GetCurrency(*levelUpCurrency), CurrencyValue());
}

// The level changes at once, the attack after one kLevelUpStatSeconds and the defense after two.
// The waits use real time, so a paused or slowed game clock does not hold them up.
platform::Routine HeroesScreen::LevelUpAnimation() {
    LevelUpStat("Level");
    co_await platform::WaitForSecondsRealtime{kLevelUpStatSeconds};
    LevelUpStat("Attack");
    co_await platform::WaitForSecondsRealtime{kLevelUpStatSeconds};
    LevelUpStat("Defense");
}

// The active card is read at each step, so if the player taps another card midway, the remaining
// steps show that card's numbers. A name other than the three does nothing.
void HeroesScreen::LevelUpStat(std::string_view statName) {
    HeroPortrait* card = _activePortrait.Get();
    if (!card || !card->GetPowerData()) return;
    const PowerData& data = *card->GetPowerData();
    if (statName == "Level") {
        SetText(levelBarText, HeroText::GetLevelText(data.CurrentLevel()));
        SetText(currentLevel, HeroText::Fill(levelTemplate, {std::to_string(data.CurrentLevel())}));
        // The card in the list has its own level label, which changes together with the details.
        card->Refresh();
    } else if (statName == "Attack") {
        SetText(currentAttack,
                HeroText::Fill(attackTemplate,
                               {HeroText::Whole(data.CurrentDamageMultiplier() * attackMultiplier)}));
    } else if (statName == "Defense") {
        SetText(currentDefense,
                HeroText::Fill(defenseTemplate,
                               {HeroText::Whole(data.CurrentHealthMultiplier() * defenseMultiplier)}));
    }
}

void HeroesScreen::ToggleLockActiveHero() {
    HeroPortrait* card = _activePortrait.Get();
    if (!card || !card->GetPowerData()) return;
    PowerData& data = *card->GetPowerData();
    if (data.IsLocked())
        data.UnlockPower();
    else
        data.LockPower();
    // The redraw reads the new lock state from the data and passes it on to the card; the order of
    // the cards does not change.
    RefreshHeroScreen(card);
}

} // namespace Powers
