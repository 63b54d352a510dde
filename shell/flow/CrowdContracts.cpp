/*
 * Holds the static instance pointers and shared events behind the crowd and power interfaces. The
 * pointers are plain and non-owning: they start null, and whoever sets one must reset it before
 * the object goes away.
 */
#include "shell/flow/CrowdContracts.h"

namespace Crowd {

std::string_view ToString(GoodGuyType type) {
    switch (type) {
    case GoodGuyType::GoodGuy:
        return "GoodGuy";
    case GoodGuyType::LargeKnight:
        return "LargeKnight";
    case GoodGuyType::GoodArcher:
        return "GoodArcher";
    case GoodGuyType::GoodHero:
        return "GoodHero";
    }
    // Reached only by a value outside the enum, which is treated as the basic unit.
    return "GoodGuy";
}

Qor::Event<IGuyController&>& IGuyController::OnCharacterDie() {
    // Built on first use, so listeners may subscribe at any point of start-up. All units share
    // this one event.
    static Qor::Event<IGuyController&> event;
    return event;
}

namespace {
IGuyPoolManager* g_Pools = nullptr;
ITemplateManager* g_Templates = nullptr;
ICrowdFollow* g_Camera = nullptr;
} // namespace

IGuyPoolManager* IGuyPoolManager::Instance() {
    return g_Pools;
}
void IGuyPoolManager::SetInstance(IGuyPoolManager* instance) {
    g_Pools = instance;
}
ITemplateManager* ITemplateManager::Instance() {
    return g_Templates;
}
void ITemplateManager::SetInstance(ITemplateManager* instance) {
    g_Templates = instance;
}
ICrowdFollow* ICrowdFollow::Instance() {
    return g_Camera;
}
void ICrowdFollow::SetInstance(ICrowdFollow* instance) {
    g_Camera = instance;
}

Qor::Event<IBattleZone&>& IBattleZone::OnBattleZoneConquered() {
    static Qor::Event<IBattleZone&> event;
    return event;
}

} // namespace Crowd

namespace Powers {
namespace {
// Null until set, so callers such as the hero cheat test it first.
IPowerManager* g_Powers = nullptr;
}
IPowerManager* IPowerManager::Instance() {
    return g_Powers;
}
void IPowerManager::SetInstance(IPowerManager* instance) {
    g_Powers = instance;
}
} // namespace Powers
