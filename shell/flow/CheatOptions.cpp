/*
 * Binds debug panel entries to member functions, which carry out each press through the services
 * that are live at that moment. Level jumps all end in JumpTo and currency grants in Grant; these
 * look up their target on every call and leave the game unchanged when it is absent. Between
 * presses the object keeps just the chosen level and the commit hash, which is read once and then
 * served from memory.
 */
#include "shell/flow/CheatOptions.h"

#include "framework/di/ProjectContext.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreenBase.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/DebugOptions.h"
#include "platform/services/Localization.h"
#include "platform/services/Notifications.h"
#include "platform/storage/PackagedAssets.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TransactionInfo.h"

#include <algorithm>
#include <cctype>

namespace Game {

namespace {
// Looked up on each call, not stored, so the cheats see the bindings present when a button is
// pressed. Callers test Has before Get for whatever may not be bound yet.
Corvane::InjectionFramework::DiContainer& Project() {
    return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
}

// One language button: entry is its label in the panel, code is what SetLanguage receives. A new
// row is enough to add a button, since Register loops over the table.
struct Language {
    const char* entry;
    const char* code;
};
constexpr Language kLanguages[] = {
    {"English", "en"},
    {"French", "fr"},
    {"Japanese", "ja"},
    {"ChineseSimplified", "zh-CN"},
    {"ChineseTraditional", "zh-TW"},
    {"Korean", "ko"},
    {"Indonesian", "id"},
    {"German", "de"},
    {"Spanish", "es"},
    {"Italian", "it"},
    {"Portuguese", "pt"},
    {"Swedish", "sv"},
};
} // namespace

// The callbacks capture this, so the object has to outlive the entries it adds.
void CheatOptions::Register() {
    auto& options = platform::services::DebugOptions::Instance();
    options.AddReadout("GIT COMMIT HASH ", "GitShortCommitHash", [this] { return GitShortCommitHash(); });
    options.AddButton("_Debug Panel", "SwitchScaleMode", [this] { SwitchScaleMode(); });
    // The number only fills CheatLevel; the jump happens when SetLevel is pressed. Entering 25
    // changes nothing in the game until that button calls JumpTo(25).
    options.AddInt(
        "Progression", "CheatLevel", [this] { return CheatLevel; }, [this](int v) { CheatLevel = v; }, -1,
        100000);
    options.AddButton("Progression", "SetLevel", [this] { SetLevel(); });
    options.AddButton("Progression", "NextLevel", [this] { NextLevel(); });
    options.AddButton("Progression", "PreviousLevel", [this] { PreviousLevel(); });
    options.AddButton("Currency", "Add100Units", [this] { Add100Units(); });
    options.AddButton("Currency", "Add100Coins", [this] { Add100Coins(); });
    options.AddButton("Currency", "Add10000Coins", [this] { Add10000Coins(); });
    options.AddButton("Currency", "Add100Gems", [this] { Add100Gems(); });
    options.AddButton("Currency", "Add10000Gems", [this] { Add10000Gems(); });
    options.AddButton("Currency", "Add10Hoplits", [this] { Add10Hoplits(); });
    options.AddButton("Currency", "Get3Keys", [this] { Get3Keys(); });
    options.AddButton("Powers", "UnlockAllHeroes", [this] { UnlockAllHeroes(); });
    options.AddButton("Notification", "TestNotification", [this] { TestNotification(); });
    // Each callback takes its own copy of the code pointer. It points to a string literal, so it
    // stays valid after the loop ends.
    for (const Language& language : kLanguages)
        options.AddButton("Localization", language.entry,
                          [this, code = language.code] { SetLanguage(code); });
    options.AddButton("Debug", "OpenBRDebugger", [this] { OpenBRDebugger(); });
}

const std::string& CheatOptions::GitShortCommitHash() {
    if (!m_HashLoaded) {
        // Set before the read, so a missing resource is looked for and logged once, not on every
        // refresh of the readout.
        m_HashLoaded = true;
        std::optional<std::string> text;
        if (platform::storage::PackagedAssets::Exists(FILE_NAME))
            text = platform::storage::PackagedAssets::ReadText(FILE_NAME);
        // Empty both when the resource does not exist and when reading it yields nothing, so
        // either case ends in the error below and leaves the hash empty.
        if (text) {
            // Trailing whitespace is dropped so that a file ending in a line break still gives a
            // one-line readout: "abc123\n" becomes "abc123". Text made of whitespace alone ends up
            // empty, which the loop's empty test allows for. The cast is needed because isspace is
            // undefined for negative char values.
            gitShortCommitHash = *text;
            while (!gitShortCommitHash.empty() &&
                   std::isspace(static_cast<unsigned char>(gitShortCommitHash.back())))
                gitShortCommitHash.pop_back();
        } else {
            platform::log::Errorf("GitShortCommitHash.Error can't find file : {}", FILE_NAME);
        }
    }
    return gitShortCommitHash;
}

void CheatOptions::SwitchScaleMode() {
    auto& options = platform::services::DebugOptions::Instance();
    using Scale = platform::services::DebugOptions::PanelScale;
    // Toggles between the two scales; pressing twice restores the first.
    options.SetPanelScale(options.GetPanelScale() == Scale::ScaleWithScreenSize ? Scale::ConstantPixelSize
                                                                                : Scale::ScaleWithScreenSize);
}

// Common end of the three level buttons. Without a game scene there is no run loop and the press
// has no effect.
void CheatOptions::JumpTo(int levelIndex) {
    if (IRunLoop* runLoop = IRunLoop::Instance()) runLoop->SetPlayerLevelCheat(levelIndex);
}

void CheatOptions::SetLevel() {
    JumpTo(CheatLevel);
}
void CheatOptions::NextLevel() {
    // Relative to the stored player level, not to CheatLevel: at index 12 this asks for 13,
    // whatever number the panel holds.
    JumpTo(QvPlayerData::levelIndex() + 1);
}
void CheatOptions::PreviousLevel() {
    JumpTo(QvPlayerData::levelIndex() - 1);
}

// Add100Coins arrives here as ("coin", 100). The id must match an entry of the currency list; an
// unknown one changes no balance.
void CheatOptions::Grant(std::string_view currency, int amount) {
    auto& project = Project();
    // Both bindings are tested up front, so a press before the project scope is filled logs an
    // error and stops before any lookup.
    if (!project.Has<PlayerModel>() || !project.Has<Data::CurrencyConfigData>()) {
        platform::log::Error("CheatOptions: no player model or currency list in the project scope");
        return;
    }
    try {
        const Data::CurrencyData& data = project.Get<Data::CurrencyConfigData>().GetCurrencyById(currency);
        // Goes through the player model with a cheat transaction, so the change is marked as such
        // and not as earned or bought.
        project.Get<PlayerModel>().ChangeCurrency(data, amount, TransactionInfo::Cheat());
    } catch (const std::out_of_range&) {
        // GetCurrencyById has logged the missing currency.
    }
}

void CheatOptions::Get3Keys() {
    if (Original::IOriginalGame* original = Original::IOriginalGame::Instance())
        original->FillChestRoomKeys();
}

// Unlocks first and refreshes the heroes screen second, so an open screen shows the new state.
// Each early return before the unlock leaves the powers untouched; those after it skip just the
// refresh, and the unlock stands.
void CheatOptions::UnlockAllHeroes() {
    Powers::IPowerManager* powers = Powers::IPowerManager::Instance();
    if (!powers) return;
    auto& project = Project();
    if (!project.Has<Project::RemoteConfigManager>()) return;
    auto settings = project.Get<Project::RemoteConfigManager>().GetConfig<PowerSettings>();
    // The cheat respects the remote setting: with heroes switched off, or no settings record,
    // nothing is unlocked.
    if (!settings || !settings->heroEnabled) return;
    powers->UnlockAllPowers();
    if (!project.Has<Corvane::UIFramework::UIFrame>()) return;
    const auto type = Flow::UIFrameFlowScreens::MappedType(Flow::FlowScreen::HeroesScreen);
    if (!type) return;
    // The cast gives null when there is no screen or when its class does not implement
    // IHeroesScreen, and the refresh is then skipped.
    if (auto* screen = dynamic_cast<Powers::IHeroesScreen*>(
            project.Get<Corvane::UIFramework::UIFrame>().GetScreen(type)))
        screen->RefreshScreen();
}

void CheatOptions::TestNotification() {
    auto& notifications = platform::services::Notifications::Get();
    // Has to come before Schedule, or it would cancel the test notification too.
    notifications.CancelAll();
    notifications.Schedule({"test", "Default_Channel", "Title", "This is a test notification", 15});
}

// Upper-cases a copy, as the view cannot be written to: "zh-CN" is passed on as "ZH-CN".
void CheatOptions::SetLanguage(std::string_view code) {
    std::string upper(code);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    platform::services::Localization::Get().SetLanguage(upper);
}

void CheatOptions::OpenBRDebugger() {
    platform::Engine::Get().Service<platform::sdk::PublisherSdk>().ShowDebugger();
}

} // namespace Game
