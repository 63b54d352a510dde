#pragma once
// The quality governor of the game scene. It smooths the frame rate every frame and, at each
// level set-up, moves one quality level down below 54 fps or one up above 59.3 fps, storing the
// level under "quality". On a software rasterizer the quality is pinned to Low. Cheaper visuals
// read the level in force (QualityInForce), which UpdateForQuality sets.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shell/quality/QualityLevel.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Text;
}

class OptimizeFPS final : public platform::Component {
public:
    using Quality = QualityLevel;
    // Our renderer draws no shadows: the mode is kept so the table stays readable.
    enum class ShadowMode { None, Hard };

    static constexpr float lowThreshold = 54.0f;
    static constexpr float highThreshold = 59.3f;
    static constexpr int kFramesBeforeStepping = 300;
    static constexpr int kLabelRefreshFrames = 20;
    static constexpr size_t kMiniLogLines = 5;
    static constexpr std::string_view kQualityKey = "quality";
    static constexpr std::string_view kShowFpsKey = "show_fps";
    static constexpr std::string_view kSpotlightPath = "BoardFrame/Main Camera/Spotlight";
    static constexpr std::string_view kSunName = "Directional Light";

    // The first governor that woke; later ones do not replace it while it lives.
    static inline platform::Handle<OptimizeFPS> instance;
    // Where labels go: the canvas of the level start screen, set by the level side (shell cannot
    // reach the level's screens). Unset or null: no labels are made.
    static inline std::function<platform::Object*()> labelParent;
    // The creatives panel's frame-rate entry; unset reads as off (the panel is not built).
    static inline std::function<bool()> fpsEntryChanged;

    Quality quality = Quality::Medium;
    float fps = 60;
    bool miniLogVisible = false;
    platform::Handle<platform::ui::Text> debugText;
    platform::Handle<platform::ui::Text> miniLogText;
    std::vector<std::string> miniLog;
    int counter = 0;
    // Whether this machine is the low-end case; unset asks the renderer (tests inject it).
    std::function<bool()> lowEndDevice;

    void StartLevel();
    void UpdateForQuality(Quality q);
    void ShowFPS(bool on);
    void StartShowFPS();
    void AddToMiniLog(std::string_view msg);
    // A label under labelParent, or null when there is none.
    platform::ui::Text* CreateText(std::string_view name, platform::Vec2 anchor, std::string_view text,
                                   float size, platform::Color color, platform::Vec2 box);

    // Settings our renderer has no use for, kept as the last level applied set them.
    int EnginePreset() const { return m_EnginePreset; }
    int ShaderMaximumLod() const { return m_ShaderMaximumLod; }
    ShadowMode SunShadows() const { return m_SunShadows; }

    static std::string_view QualityName(Quality q);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsLowEndDevice() const;
    void StepQuality();

    int m_EnginePreset = 1;
    int m_ShaderMaximumLod = 500;
    ShadowMode m_SunShadows = ShadowMode::None;
    std::array<char, 32> m_FpsText{};
};
