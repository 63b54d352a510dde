#pragma once
// The upgrade preview stage: one unit dressed in the player's attack and defense look (cute or
// plain by the game globals), glitter after a raise and, for the "ThirdIncremental" cohort, the
// extra starting units the player has. It sits in the world where the main camera sees it and shows
// only while the upgrade screen does.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Crowd {
class AppearanceScript;
}

namespace Original {

class UpgradeCamManager final : public platform::Component {
public:
    static constexpr std::string_view kIncrementalCohort = "ThirdIncremental";

    platform::Handle<platform::Object> DefaultCamera;
    platform::Handle<platform::Object> ThreeIncrementalCamera;
    platform::Handle<platform::Object> Upgrades;
    platform::Handle<platform::Object> SingleGuy;
    std::vector<platform::Handle<platform::Object>> ThreeIncrementalGuys;
    std::vector<platform::Handle<Crowd::AppearanceScript>> CuteAppearances;
    std::vector<platform::Handle<Crowd::AppearanceScript>> Appearances;
    platform::Handle<Crowd::AppearanceScript> SingleGuyAppearance;
    platform::Handle<Crowd::AppearanceScript> SingleGuyCuteAppearance;
    platform::Handle<platform::Object> GlitterEffect1;
    platform::Handle<platform::Object> GlitterEffect2;

    // The scene's stage, or none.
    static UpgradeCamManager* Instance() { return s_instance.Get(); }

    void ShowGuys();
    void ShowUpgrades();
    void Hide();
    void RefreshGuys();
    void ShowGlitter();
    // The next refresh pops the changed piece of the preview unit.
    void MarkUpgraded(bool attack, bool defense);
    Crowd::AppearanceScript* SingleGuyLook() const { return m_SingleGuyAppearance.Get(); }
    bool Shown() const;

    void Awake() override;
    void OnDestroy() override;

private:
    static void SetActive(const platform::Handle<platform::Object>& part, bool on);
    static inline platform::Handle<UpgradeCamManager> s_instance;
    platform::Handle<Crowd::AppearanceScript> m_SingleGuyAppearance;
};

} // namespace Original
