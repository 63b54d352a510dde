/*
 * Callers reach analytics through Get, which picks the installed front or falls back to a built-in
 * object that lives as long as the program.
 */
#include "crowd/powers/PowerAnalytics.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/DesignAnalytics.h"

namespace Powers {

namespace {

class DirectAnalytics final : public IPowerAnalytics {
public:
    // With no day known, the mission's day event goes out without a value.
    std::optional<int> InstallDay() const override { return std::nullopt; }
    void DesignEvent(std::string_view eventId, std::optional<double> value) override {
        // Without a running engine the event is dropped.
        if (platform::Engine::TryGet()) platform::services::DesignAnalytics::Get().Event(eventId, value);
    }
    void HeroUpgrade(std::string_view powerTypeName, int level, int price, TransactionCurrency currency,
                     int balance) override {
        platform::log::Infof("Powers: hero {} upgraded to level {} for {} {} (balance {})", powerTypeName,
                             level, price, Name(currency), balance);
    }
};

DirectAnalytics g_Direct;
IPowerAnalytics* g_Front = nullptr;

} // namespace

IPowerAnalytics& IPowerAnalytics::Get() {
    return g_Front ? *g_Front : g_Direct;
}

// Only the pointer is kept, so the front must outlive its use here or be replaced with null first.
void IPowerAnalytics::Set(IPowerAnalytics* front) {
    g_Front = front;
}

} // namespace Powers
