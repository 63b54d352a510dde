/*
 * Lets a rewarded action be paid for with one unit of a skip currency instead of a video. Request
 * chooses the road: with no ticket it passes the callback to the run loop's video, otherwise
 * UseHoplit plays the animation, waits, spends one ticket and reports success. m_Skipping marks
 * that wait, and currency changes refresh the view only outside it.
 */
#include "original/rewards/HoplitRV.h"

#include "level/run/QvGameManager.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/TransactionInfo.h"

namespace {
void Trigger(platform::tween::Animator* animator, bool set) {
    if (!animator) return;
    if (set)
        animator->SetTrigger(HoplitRV::kHoplitUsedTrigger);
    else
        animator->ResetTrigger(HoplitRV::kHoplitUsedTrigger);
}

bool HoplitsEnabled() {
    std::shared_ptr<GameGlobalsRemote> globals = QvGameManager::gameGlobalsRemoteTune();
    // Missing settings count as disabled, which makes GetHoplitsNum answer 0 and sends requests to
    // the video.
    return globals && globals->hoplitsEnabled;
}
} // namespace

// A result above 0 also proves that playerModel and _skipCurrencyData are set, which UseHoplit
// relies on when it dereferences them.
int HoplitRV::GetHoplitsNum() const {
    if (!playerModel || !_skipCurrencyData || !HoplitsEnabled()) return 0;
    return playerModel->GetCurrencyValue(*_skipCurrencyData);
}

void HoplitRV::UpdateView() {
    const bool ticket = GetHoplitsNum() > 0;
    if (platform::Object* video = _videoView.Get()) video->SetActive(!ticket);
    if (platform::Object* hoplits = _hoplitsView.Get()) hoplits->SetActive(ticket);
    // Clears a used trigger that is still pending, so the animation does not play for the next
    // ticket.
    if (ticket) Trigger(_hoplitsAnimator.Get(), false);
}

void HoplitRV::Request(std::function<void(bool)> callback, std::string_view rewardedVideoPlacement) {
    // A new request replaces one still waiting. The ticket is spent only after the wait, so the
    // stopped routine has taken nothing.
    if (m_Skipping) {
        StopRoutine(kSkippingRoutine);
        m_Skipping = false;
    }
    if (GetHoplitsNum() <= 0) {
        if (QvGameManager* run = QvGameManager::Instance()) {
            run->ShowRewardedVideo(std::move(callback), rewardedVideoPlacement);
            return;
        }
        platform::log::Warningf("HoplitRV: no run loop for the rewarded video \"{}\"; it fails",
                                rewardedVideoPlacement);
        if (callback) callback(false);
        return;
    }
    m_Skipping = true;
    StartRoutine(kSkippingRoutine, UseHoplit(std::move(callback)));
}

platform::Routine HoplitRV::UseHoplit(std::function<void(bool)> callback) {
    Trigger(_hoplitsAnimator.Get(), true);
    co_await platform::WaitForSeconds{_hoplitDuration};
    // Tickets are not reported as item transactions.
    playerModel->ChangeCurrency(*_skipCurrencyData, -1, TransactionInfo::Null());
    // Kept set through the currency change, so its handler does not refresh the view midway, and
    // cleared before the callback, which may start a new request.
    m_Skipping = false;
    UpdateView();
    if (callback) callback(true);
}

void HoplitRV::HandleCurrencyChange(const Data::CurrencyData& currency) {
    if (_skipCurrencyData && currency.Uid() == _skipCurrencyData->Uid() && !m_Skipping) UpdateView();
}

void HoplitRV::Attach() {
    // Done before the null check, so a button without a player model still shows its video side.
    UpdateView();
    if (!playerModel) return;
    // Start and OnEnable both lead here; removing the old handler first keeps a single
    // subscription.
    playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    m_CurrencyToken = playerModel->OnCurrencyChanged().Add(
        [this](const Data::CurrencyData& currency) { HandleCurrencyChange(currency); });
}

void HoplitRV::Start() {
    Attach();
}

void HoplitRV::OnEnable() {
    if (playerModel) Attach();
}

void HoplitRV::OnDisable() {
    if (playerModel) playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    m_CurrencyToken = 0;
    // A disabled button's routine stops with it; so does the ticket it was spending.
    m_Skipping = false;
}

void HoplitsVisible::Start() {
    // The setting is read once, at start; a later change does not show or hide the object.
    GetObject().SetActive(HoplitsEnabled());
}
