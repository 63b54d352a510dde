#include "level/build/ThemeManager.h"

#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "shell/player/QvGameGlobals.h"

namespace {
platform::Handle<ThemeManager> g_Instance;

int Wrap(int id) {
    return ((id % kThemeCount) + kThemeCount) % kThemeCount;
}
} // namespace

ThemeManager* ThemeManager::Instance() {
    return g_Instance.Get();
}
void ThemeManager::Awake() {
    g_Instance = this;
}
void ThemeManager::OnDestroy() {
    if (g_Instance.Get() == this) g_Instance.Reset();
}

ThemeType ThemeManager::ThemeForLevel(int playerLevel) {
    const int levels = QvGameGlobals::themeLevels > 0 ? QvGameGlobals::themeLevels : 10;
    return static_cast<ThemeType>(Wrap(playerLevel / levels));
}

void ThemeManager::SetTheme(int playerLevel, bool survival) {
    int id = themeOverride ? *themeOverride : static_cast<int>(ThemeForLevel(playerLevel));
    if (!themeOverride && survival) {
        if (playerLevel == 0) {
            survivalThemeID = 0;
        } else if (playerLevel % 5 == 0) {
            // A different theme from the one the run is in.
            int next = platform::Random::Range(0, kThemeCount - 1);
            if (next >= survivalThemeID) ++next;
            survivalThemeID = next;
        }
        id = survivalThemeID;
    }
    themeID = Wrap(id);
    theme = static_cast<ThemeType>(themeID);
    platform::log::Infof("---- Set Theme:{} ----", ToString(theme));
}
