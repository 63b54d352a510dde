/*
 * Turns a smoothed frame rate into one of three quality levels and applies that level to engine
 * time, the renderer, the scene and the shared flags that cheaper visuals read. Start chooses the
 * first level, Update feeds the average, and StartLevel moves the level by at most one step before
 * reporting it. Both choices end in UpdateForQuality, which copies one table row into place. The
 * average and the frame counter link Update to the stepping, so a step waits until enough frames
 * have been counted. Two optional text labels show the rate and recent messages.
 */
#include "shell/quality/OptimizeFPS.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/LayerNames.h"
#include "platform/services/DesignAnalytics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>
#include <cstdio>
#include <limits>

using platform::storage::PlayerPrefs;

namespace {

struct QualityTable {
    int enginePreset;
    bool spotlight;
    int shaderMaximumLod;
    bool cuteBody;
    float fixedStep;
    float maximumStep;
    OptimizeFPS::ShadowMode sunShadows;
    float lowDetailDistance; // units farther from the camera draw coarser round shapes
};

// UpdateForQuality indexes the rows by the numeric value of Quality, so their order must stay High
// 0, Medium 1, Low 2.
constexpr std::array<QualityTable, 3> kTable = {{
    {0, true, std::numeric_limits<int>::max(), true, 0.02f, 0.0333333f, OptimizeFPS::ShadowMode::Hard, 30},
    {1, true, 500, true, 0.02f, 0.0333333f, OptimizeFPS::ShadowMode::None, 20},
    {2, false, 200, false, 0.03f, 0.03f, OptimizeFPS::ShadowMode::None, 8},
}};

// The first object of the tree below `node` (itself included) that answers `path`: its first
// name, then the rest as a path below it. Inactive objects count, so that a spotlight switched
// off at Low is found again when the quality rises.
platform::Object* FindBelow(platform::Object& node, std::string_view first, std::string_view rest) {
    if (node.Name() == first && !node.IsDestroyed()) {
        if (rest.empty()) return &node;
        // A matching name whose remaining path leads nowhere does not end the search: it goes on
        // through the children and siblings, so a second object of that name can still answer.
        if (platform::Object* found = node.Find(rest)) return found;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (platform::Object* found = FindBelow(*node.Child(i), first, rest)) return found;
    return nullptr;
}

// "BoardFrame/Main Camera/Spotlight" splits into "BoardFrame" and "Main Camera/Spotlight". A path
// without a slash, such as "Directional Light", is all first name with an empty rest, and
// FindBelow then returns the named object itself.
platform::Object* FindInScene(const platform::Scene& scene, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (platform::Object* found = FindBelow(*scene.Root(i), first, rest)) return found;
    return nullptr;
}

} // namespace

std::string_view OptimizeFPS::QualityName(Quality q) {
    switch (q) {
    case Quality::High:
        return "High";
    case Quality::Medium:
        return "Medium";
    case Quality::Low:
        return "Low";
    }
    return "Medium";
}

void OptimizeFPS::Awake() {
    if (!instance) instance = this;
}

void OptimizeFPS::OnDestroy() {
    // A governor that never became the instance must not undo the level that the registered one
    // has put in force.
    if (instance.Get() != this) return;
    instance.Reset();
    // Without a governor the game animates at full quality again.
    QualityInForce::level = Quality::High;
}

bool OptimizeFPS::IsLowEndDevice() const {
    if (lowEndDevice) return lowEndDevice();
    // The capable case is GL on a hardware driver; GL on a software rasterizer is the low end.
    // Headless (the null backend) is not: tests and benchmarks run the adaptive path.
    auto* renderer = GetEngine().FindService<platform::render::Renderer>();
    return renderer && renderer->HasGpu() && renderer->Backend().IsSoftwareRenderer();
}

void OptimizeFPS::Start() {
    const int stored = PlayerPrefs::GetInt(kQualityKey, static_cast<int>(Quality::Medium));
    // The level indexes kTable, so a stored number outside the range has to be brought back: 7
    // becomes 2 (Low) and -1 becomes 0 (High).
    quality = static_cast<Quality>(std::clamp(stored, 0, 2));
    if (QvGameGlobals::creativesManagerOn) quality = Quality::High;
    if (miniLogVisible)
        miniLogText = CreateText("banner", {0.69f, 0.18f}, "Banner State", 10, {1, 1, 1, 1}, {180, 80});
    // Checked last, so the low-end case overrides both the stored level and the creatives setting.
    // The Low forced here is not written to the preferences, and StepQuality returns before its
    // own write on such a machine.
    if (IsLowEndDevice()) {
        quality = Quality::Low;
        platform::log::Info("Not Vulkan, change to low end quality");
    }
    UpdateForQuality(quality);
    if (PlayerPrefs::GetInt(kShowFpsKey, 0) == 1) StartShowFPS();
}

void OptimizeFPS::Update() {
    const float frameTime = GetEngine().GetTime().DeltaTime();
    // Game time stopped (ads): the frame says nothing about the rate.
    if (frameTime <= 0) return;
    ++counter;
    // Each frame weighs one percent: at an average of 60, a single 0.1 s frame (10 fps) gives 59.4
    // + 0.1 = 59.5, so one hitch hardly moves the average.
    fps = fps * 0.99f + (1.0f / frameTime) * 0.01f;
    if (counter % kLabelRefreshFrames != 0) return;
    platform::ui::Text* label = debugText.Get();
    if (!label) return;
    std::snprintf(m_FpsText.data(), m_FpsText.size(), "%.1f fps %c", static_cast<double>(fps),
                  QualityName(quality).front());
    label->SetText(m_FpsText.data());
}

void OptimizeFPS::StartLevel() {
    platform::log::Info("OptimizeFPS.StartLevel()");
    // Stepping comes first so that the event below carries the level now in force.
    StepQuality();
    ShowFPS(fpsEntryChanged && fpsEntryChanged());
    const int level = QvPlayerData::levelNumber();
    if (level == 3 || level == 20 || level == 200)
        platform::services::DesignAnalytics::Get().Event(
            platform::Format("Quality-lvl{}-{}", level, QualityName(quality)), 1.0);
}

void OptimizeFPS::StepQuality() {
    // The average starts at 60, and after 300 frames that starting value still weighs about 5
    // percent (0.99 to the power 300). An earlier reading would lean more heavily on it.
    if (counter < kFramesBeforeStepping || QvGameGlobals::creativesManagerOn) return;
    if (IsLowEndDevice()) {
        platform::log::Info("Not Vulkan, change to low end quality (Low)");
        return;
    }
    // A higher number is a cheaper level, so a slow game adds one: 50 fps at Medium (1) goes to
    // Low (2). Between the thresholds, say at 57 fps, the level stays, which keeps it from
    // swinging back and forth. The checks against Low and High keep the result inside kTable.
    if (fps < lowThreshold && quality != Quality::Low) {
        UpdateForQuality(static_cast<Quality>(static_cast<int>(quality) + 1));
    } else if (fps > highThreshold && quality != Quality::High) {
        UpdateForQuality(static_cast<Quality>(static_cast<int>(quality) - 1));
    }
    PlayerPrefs::SetInt(kQualityKey, static_cast<int>(quality));
}

void OptimizeFPS::UpdateForQuality(Quality q) {
    quality = q;
    if (instance.Get() == this) QualityInForce::level = q;
    const QualityTable& row = kTable[static_cast<size_t>(q)];
    m_EnginePreset = row.enginePreset;
    m_ShaderMaximumLod = row.shaderMaximumLod;
    QvGameGlobals::cuteBody = row.cuteBody;
    platform::Time& time = GetEngine().GetTime();
    time.SetFixedDeltaTime(row.fixedStep);
    time.SetMaximumDeltaTime(row.maximumStep);
    if (auto* renderer = GetEngine().FindService<platform::render::Renderer>())
        renderer->Settings().lowDetailDistance = row.lowDetailDistance;
    const platform::Scene& scene = GetObject().GetScene();
    if (platform::Object* spotlight = FindInScene(scene, kSpotlightPath)) spotlight->SetActive(row.spotlight);
    // Without the sun in the scene the shadow mode keeps its earlier value.
    if (FindInScene(scene, kSunName))
        m_SunShadows = row.sunShadows;
    else
        platform::log::Info("Directonal Light not find, problem!!");
}

void OptimizeFPS::ShowFPS(bool on) {
    platform::ui::Text* label = debugText.Get();
    if (on && !label) {
        StartShowFPS();
    } else if (!on && label) {
        GetEngine().Destroy(&label->GetObject());
        debugText.Reset();
    }
}

void OptimizeFPS::StartShowFPS() {
    if (debugText) return;
    debugText = CreateText("fps", {0.5f, 0.09f}, "FPS", 18, {0, 0, 1, 1}, {140, 40});
}

void OptimizeFPS::AddToMiniLog(std::string_view msg) {
    if (!miniLogVisible) return;
    miniLog.emplace_back(msg);
    // Drops the oldest first, so a sixth message pushes out the first. Lines are kept even while
    // there is no label to show them.
    while (miniLog.size() > kMiniLogLines)
        miniLog.erase(miniLog.begin());
    platform::ui::Text* label = miniLogText.Get();
    if (!label) return;
    std::string joined;
    for (const std::string& line : miniLog) {
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    label->SetText(joined);
}

platform::ui::Text* OptimizeFPS::CreateText(std::string_view name, platform::Vec2 anchor,
                                            std::string_view text, float size, platform::Color color,
                                            platform::Vec2 box) {
    platform::Object* parent = labelParent ? labelParent() : nullptr;
    if (!parent) return nullptr;
    platform::Object* node = GetEngine().CreateObject("Text2", parent);
    auto* rect = node->AddComponent<platform::ui::RectTransform>();
    rect->SetSizeDelta(box);
    node->GetTransform().SetLocalPosition({0, 0, 0});
    node->GetTransform().SetLocalEulerAngles({0, 0, 0});
    node->GetTransform().SetLocalScale({1, 1, 0});
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition({1, 0});
    rect->SetPivot({0.5f, 0.5f});
    auto* label = node->AddComponent<platform::ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(platform::ui::TextAnchor::UpperRight);
    label->SetFont(nullptr); // the game's default font stands for the engine's built-in Arial
    label->SetColor(color);
    label->SetRaycastTarget(false);
    node->SetName(std::string(name));
    if (std::optional<int> ui = platform::resources::LayerNames::Instance().Find("UI")) node->SetLayer(*ui);
    return label;
}
