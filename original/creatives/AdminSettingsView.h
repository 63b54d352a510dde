#pragma once
// The creatives panel: a hidden tuning view of the game scene whose entries override the level,
// the upgrade levels, unit sizes and colours, the crowd and enemy counts, the boss, the power,
// the theme and its colours, the camera, the UI, the finger marker, the frame-rate overlay and
// a self-playing mode. Each entry keeps its state in the preferences store; the panel steps the
// entries, writes their labels and, only where the debug options are offered (a debug build or
// the developer flag), lets the game read them. Elsewhere it stays shut and overrides nothing.
#include "crowd/powers/PowerTypes.h"
#include "level/build/LevelTypes.h"
#include "level/hud/ViewScript.h"
#include "shell/debug/AdminButtonScript.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Original {

class AdminSettingsView final : public Level::Hud::ViewScript, public IAdminPanel {
public:
    using Entry = platform::Handle<AdminButtonScript> AdminSettingsView::*;
    // The entries with an index stepped by arrows.
    enum class Numeric {
        level,
        attack,
        defense,
        addedGuys,
        guySize,
        badGuySize,
        guyArmy,
        badGuyArmy,
        theme,
        boss,
        power,
        quality
    };

    static constexpr std::array<float, 10> guySizeList{0.5f, 0.75f, 1, 1.25f, 1.5f, 2, 2.25f, 2.5f, 2.75f, 3};
    static constexpr std::array<int, 10> armySizeList{1, 3, 5, 10, 20, 40, 80, 100, 150, 200};
    static constexpr int kDefaultSizeIndex = 2; // 1.00
    static constexpr int kDefaultArmyIndex = 4; // 20
    static constexpr int kMaxQuality = 2;

    static AdminSettingsView* view() { return s_view.Get(); }
    // Whether the game may read the panel at all: a debug build or the developer flag.
    static bool Available();
    // The self-playing entry is switched on (and the panel is available). Self-play asked for on
    // the command line is QvPlayerDataHost::Get().SelfPlaying(), which includes this.
    static bool SelfPlayingOn();
    // The entry's index while it is switched on and the panel is available, else none.
    static std::optional<int> IndexWhileChanged(Entry entry);
    static std::optional<float> ValueWhileChanged(Entry entry);
    static std::optional<platform::Color> ColorWhileChanged(Entry entry);
    static bool ChangedNow(Entry entry);

    platform::Handle<AdminButtonScript> levelButton, attackButton, defenseButton, addedGuysButton,
        guySizeButton, badGuySizeButton, guyArmyButton, badGuyArmyButton, themeButton, bossButton,
        guyColorButton, badGuyColorButton, grassTopColorButton, grassEdgeColorButton, bushColorButton,
        floorColorButton, backGroundColorButton, wallColorButton, cameraAngleButton, UIButton, fingerButton,
        qualityButton, fpsButton, selfPlayingButton, powerButton;
    platform::Color guyColor{0.25f, 0.45f, 0.95f, 1};
    platform::Color badGuyColor{0.85f, 0.15f, 0.15f, 1};
    ThemeType bossType = ThemeType::Basic;
    Powers::PowerType powerType = Powers::PowerType::none;
    platform::Handle<platform::Object> closeButton, resetAllButton;

    void Show() override;
    void UpdateButtons();
    void InitButtons();

    // IAdminPanel: an entry's own switch and reset.
    void ButtonTapped(AdminButtonScript& entry) override;
    void ResetButtonTapped(AdminButtonScript& entry) override;
    void ResetAllButtonTapped();
    // A colour entry's text was typed: the colour as RRGGBB.
    void InputFieldChanged(AdminButtonScript& entry, std::string_view text);
    void ShowCohortButtonTapped();

    // The arrow buttons: the entry switches on, then its index steps (capped or round).
    void Next(Numeric entry) { Step(entry, +1); }
    void Previous(Numeric entry) { Step(entry, -1); }
    int Index(Numeric entry) const;
    // Stores the index, fills the entry's value from its list and writes its label.
    void SetIndex(Numeric entry, int index);
    static Entry EntryOf(Numeric entry);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Step(Numeric entry, int direction);
    int CountOf(Numeric entry) const; // cyclic entries: their list size; others 0
    int IndexShownWhenOff(Numeric entry) const;
    std::string Label(Numeric entry, int index) const;
    void ApplyThemeColors();
    void ReapplyTheme() const;
    void WriteLabel(AdminButtonScript& entry, const std::string& text) const;
    void ConnectButtons();
    static bool CreativesAccess();

    static inline platform::Handle<AdminSettingsView> s_view;
    bool m_ReadersBound = false;
    platform::services::DebugEntryId m_OpenEntry = -1;
};

} // namespace Original
