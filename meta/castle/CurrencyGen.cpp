/*
 * Produces currency in generator buildings as real time passes and takes payment for purchases.
 * CurrencyGenManager keeps an entry for each generator, filled by RefreshGen at injection and
 * again on upgrade, and OnUpdate runs Step over the entries every frame. Step turns the time since
 * the entry's anchor into a whole amount, adds it to the pending currency in the player model and
 * moves the anchor past the time it paid for. CurrencyManager is separate and works on the
 * spendable balance.
 */
#include "meta/castle/CurrencyGen.h"

#include "meta/castle/CastleRules.h"
#include "meta/castle/CastleScreens.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace Castle {

// Buildings at level 0 get no entry here; they enter the map through the upgrade event. That event
// carries the base asset type, so the cast filters out assets that aren't buildings.
void CurrencyGenManager::OnInjected() {
    m_UpgradeToken = playerModel->OnBuildingUpgraded().Add([this](const Qor::Toolbox::UniqueDataAsset& b) {
        if (const auto* data = dynamic_cast<const BuildingData*>(&b)) OnBuildingUpgraded(*data);
    });
    if (routineRunner) m_UpdateToken = routineRunner->OnUpdate.Add([this] { OnUpdate(); });
    platform::log::Infof("CurrencyGenManager: {} buildings", buildingConfigData->Buildings().size());
    for (const BuildingData* b : buildingConfigData->Buildings())
        if (b && playerModel->GetBuildingLevel(*b) > 0) RefreshGen(*b);
}

// A zero token means not subscribed, so clearing both makes a second call harmless.
void CurrencyGenManager::Dispose() {
    if (playerModel && m_UpgradeToken) playerModel->OnBuildingUpgraded().Remove(m_UpgradeToken);
    if (routineRunner && m_UpdateToken) routineRunner->OnUpdate.Remove(m_UpdateToken);
    m_UpgradeToken = m_UpdateToken = 0;
}

bool CurrencyGenManager::Original() const {
    return PreserveOriginalGame(_remoteConfigManager);
}

const CurrencyGenManager::GenerationInfo* CurrencyGenManager::Find(const BuildingData& building) const {
    auto it = currencies.find(&building);
    return it == currencies.end() ? nullptr : &it->second;
}

// Overwrites the numbers, currency and modifier but leaves Anchor and SeenStamp alone, so time
// already counted towards the next unit survives an upgrade.
void CurrencyGenManager::RefreshGen(const BuildingData& building) {
    const auto* modifier = building.Modifier<CurrencyGenModifierData>();
    if (!modifier || !modifier->CurrencyData) return;
    GenerationInfo& info = currencies[&building];
    info.CurrencyData = modifier->CurrencyData;
    info.Modifier = modifier;
    const bool original = Original();
    info.Numbers =
        modifier->GetCurrencyGenInfo(GeneratorCurveLevel(playerModel->GetBuildingLevel(building), original));
    if (original) return;
    // Trims what exceeds the capacity through a negative change: 120 pending with a capacity of
    // 100 gives -20. The original mode has returned above and keeps its surplus.
    const int pending = playerModel->GetPendingCurrency(building, *info.CurrencyData).Value();
    if (pending > info.Numbers.Capacity)
        playerModel->ChangePendingCurrency(building, *info.CurrencyData, info.Numbers.Capacity - pending);
}

void CurrencyGenManager::OnBuildingUpgraded(const BuildingData& building) {
    if (!building.Modifier<CurrencyGenModifierData>()) return;
    RefreshGen(building);
    const GenerationInfo& info = currencies[&building];
    playerModel->ChangePendingCurrency(building, *info.CurrencyData, info.Numbers.Value);
}

void CurrencyGenManager::OnUpdate() {
    for (auto& [building, info] : currencies)
        Step(*building, info);
}

void CurrencyGenManager::Step(const BuildingData& building, GenerationInfo& info) {
    const Game::ICurrencyGenSave& record = playerModel->GetPendingCurrency(building, *info.CurrencyData);
    // Parses the saved stamp on the first pass and whenever its text differs from the one last
    // seen; on other frames the finer anchor stays in use.
    if (!info.Anchor || record.LastRefillTimestamp() != info.SeenStamp) {
        info.SeenStamp = record.LastRefillTimestamp();
        info.Anchor = Qor::TimeUtils::TryGetDateFromFormattedTimestamp(info.SeenStamp, building.Uid());
        if (!info.Anchor) info.Anchor = Qor::TimeUtils::Now(); // a damaged stamp starts over
    }
    const Qor::DateTime now = Qor::TimeUtils::Now();
    const double elapsed = std::chrono::duration<double>(now - *info.Anchor).count();
    if (elapsed <= 0) return; // a clock set back: nothing until it passes the stamp again
    const int pending = record.Value();
    int delta = 0;
    double consumed = 0; // seconds of production the add uses up
    if (Original()) {
        const double interval = info.Modifier->Interval;
        if (interval <= 0 || elapsed < interval) return;
        // Every whole interval away counts, up to the maximum.
        const double steps = std::floor(elapsed / interval);
        const double room = static_cast<double>(info.Numbers.MaxCurrency) - pending;
        // Clamped while still a double, so a very long absence can't overflow the int, and a
        // pending amount above the maximum gives 0 instead of a negative add.
        delta = static_cast<int>(std::clamp(steps * info.Numbers.Value, 0.0, std::max(0.0, room)));
        if (delta <= 0) return;
        // Charges just the intervals the add needed. With interval 60, value 5 and 200 s elapsed,
        // 3 steps give 15 and consume 180 s, leaving 20 s for the next add; if the room is 10, 2
        // steps are used.
        const double usedSteps =
            info.Numbers.Value > 0 ? std::ceil(static_cast<double>(delta) / info.Numbers.Value) : steps;
        consumed = std::min(steps, usedSteps) * interval;
    } else {
        const double rate = info.Numbers.ProductionRatePerHour;
        // Written as a negation so that a NaN rate is turned away too.
        if (!(rate > 0)) return;
        const double produced = std::floor(elapsed * (rate / 3600.0));
        const double room = static_cast<double>(info.Numbers.Capacity) - pending;
        delta = static_cast<int>(std::clamp(produced, 0.0, std::max(0.0, room)));
        if (delta < 1) return;
        // Converts the whole units back to time so the fraction isn't lost: at 720 per hour, 12 s
        // produce 2.4, the add is 2, 10 s are consumed and 2 s carry over.
        consumed = delta * 3600.0 / rate;
    }
    // A full generator (room gone mid-step) restarts counting from now, as collecting would.
    const bool filled = (Original() ? info.Numbers.MaxCurrency : info.Numbers.Capacity) <= pending + delta;
    info.Anchor = filled ? now
                         : *info.Anchor + std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::duration<double>(consumed));
    playerModel->ChangePendingCurrency(building, *info.CurrencyData, delta);
    // Read back after the add, which rewrites the stamp; otherwise the next frame would take this
    // own write for a foreign one and replace the exact anchor with whole seconds.
    info.SeenStamp = playerModel->GetPendingCurrency(building, *info.CurrencyData).LastRefillTimestamp();
}

// A price of zero or less succeeds without touching the balance. The callback runs before the
// return and after the balance has changed or the popup has been requested, so it sees the
// outcome.
bool CurrencyManager::TryBuy(const Data::CurrencyData& currency, int price,
                             const std::function<void(bool)>& onComplete, const TransactionInfo& info) {
    const bool ok = price <= 0 || playerModel->GetCurrencyValue(currency) >= price;
    if (!ok) {
        if (uiFrame)
            uiFrame->Open<NotEnoughCurrencyScreen>(
                std::make_shared<NotEnoughCurrencyScreen::ScreenProperties>(currency));
    } else if (price > 0)
        playerModel->ChangeCurrency(currency, -price, info);
    if (onComplete) onComplete(ok);
    return ok;
}

} // namespace Castle
