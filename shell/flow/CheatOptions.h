#pragma once
// The debug panel's entries for the whole run: level jumps, currency grants, chest keys, hero
// unlocks, a test notification, languages, the publisher's debugger and the commit hash.
#include <string>
#include <string_view>

namespace Game {

class CheatOptions {
public:
    static constexpr std::string_view FILE_NAME = "gitshorthash";

    // Adds the entries to the running engine's debug options; once per run.
    void Register();

    // Loaded on first read; empty (with an error) when the resource is missing.
    const std::string& GitShortCommitHash();
    void SwitchScaleMode();
    int CheatLevel = 0;
    void SetLevel();
    void NextLevel();
    void PreviousLevel();
    void Add100Units() { Grant("unit", 100); }
    void Add100Coins() { Grant("coin", 100); }
    void Add10000Coins() { Grant("coin", 10000); }
    void Add100Gems() { Grant("gem", 100); }
    void Add10000Gems() { Grant("gem", 10000); }
    void Add10Hoplits() { Grant("hoplit", 10); }
    void Get3Keys();
    void UnlockAllHeroes();
    void TestNotification();
    void SetLanguage(std::string_view code);
    void OpenBRDebugger();

private:
    void Grant(std::string_view currency, int amount);
    void JumpTo(int levelIndex);

    std::string gitShortCommitHash;
    bool m_HashLoaded = false;
};

} // namespace Game
