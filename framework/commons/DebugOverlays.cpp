/*
 * Builds each overlay as a child canvas with a single text label when its component awakes, and
 * refreshes that text late in the frame. The debug label shows the last message printed until it
 * is cleared or replaced. The frame display blends each frame's duration into a running average
 * during Update and formats that average in LateUpdate. Both hold their label through a handle and
 * skip the work when it no longer resolves.
 */
#include "framework/commons/DebugOverlays.h"

#include "framework/ui/SortingLayers.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace LudrekVantorel::Commons::DebugUtilities {
namespace {

// Above every screen: the top of the UI frame's own sorting layer.
constexpr int kOverlaySortOrder = Corvane::UIFramework::SortingLayers::SortOrder(
    Corvane::UIFramework::SortingLayers::kUI, Corvane::UIFramework::SortingLayers::kMaxOrder);
constexpr float kDefaultFontSize = 14;

// An overlay canvas in screen pixels with one label in the given rectangle.
platform::ui::Text* MakeOverlay(platform::Component& host, const OverlayRect& rect, const char* name) {
    platform::Engine& engine = host.GetEngine();
    platform::Object* canvasObject = engine.CreateObject(name, &host.GetObject());
    canvasObject->AddComponent<platform::ui::RectTransform>();
    canvasObject->AddComponent<platform::ui::Canvas>()->SetSortOrder(kOverlaySortOrder);
    platform::Object* labelObject = engine.CreateObject("Text", canvasObject);
    auto* rt = labelObject->AddComponent<platform::ui::RectTransform>();
    // The rectangle counts y downwards from the top edge, while the anchor at the top left counts
    // upwards, hence the minus sign.
    rt->Place({0, 1}, {static_cast<float>(rect.x), -static_cast<float>(rect.y)},
              {static_cast<float>(rect.width), static_cast<float>(rect.height)});
    rt->SetPivot({0, 1});
    auto* text = labelObject->AddComponent<platform::ui::Text>();
    // Keeps the label from catching pointer input meant for the screens beneath it.
    text->SetRaycastTarget(false);
    // Markup in a printed message is shown as plain characters.
    text->SetRichTextEnabled(false);
    return text;
}

// Whole numbers round down: a screen 1920 high gives a strip of 38. Each overlay takes this once,
// in Awake.
OverlayRect ScreenRect(platform::Engine& engine) {
    auto& input = engine.Service<platform::input::Input>();
    return OverlayRect::ForScreen(input.ScreenWidth(), input.ScreenHeight());
}

} // namespace

DebugLabel* DebugLabel::Instance = nullptr;

void DebugLabel::Awake() {
    // The last label to awake becomes the shared one.
    Instance = this;
    _rect = ScreenRect(GetEngine());
    m_Label = MakeOverlay(*this, _rect, "DebugLabel");
}

void DebugLabel::OnDestroy() {
    // The check keeps an older label's destruction from clearing a newer label's registration.
    if (Instance == this) Instance = nullptr;
}

platform::ui::Text* DebugLabel::Label() const {
    return m_Label.Get();
}

void DebugLabel::LateUpdate() {
    platform::ui::Text* label = m_Label.Get();
    if (!label) return;
    // Style is applied along with the text on every pass, so changes to the public fields show up
    // without a new Awake. A cleared message becomes empty text.
    label->SetText(_message.value_or(""));
    label->SetColor(_textColor);
    label->SetFontSize(_fontSize > 0 ? static_cast<float>(_fontSize) : kDefaultFontSize);
    label->SetAlignment(_textAnchor);
}

void FpsDisplay::Awake() {
    m_rect = ScreenRect(GetEngine());
    m_Label = MakeOverlay(*this, m_rect, "FpsDisplay");
    if (auto* label = m_Label.Get()) {
        // Set once here, so later changes to these fields do not reach the label.
        label->SetColor(m_textColor);
        label->SetFontSize(static_cast<float>(m_fontSize));
        label->SetAlignment(m_textAnchor);
    }
}

platform::ui::Text* FpsDisplay::Label() const {
    return m_Label.Get();
}

void FpsDisplay::Update() {
    // Moves a tenth of the way to the newest frame time: an average of 0.010 with a 0.020 second
    // frame becomes 0.011. It starts at zero, so the first frames read too short. Unscaled time
    // keeps slow motion and pauses out of the figure.
    m_deltaTime += (GetEngine().GetTime().UnscaledDeltaTime() - m_deltaTime) * 0.1f;
}

std::string FpsDisplay::FormatText(float deltaTime) {
    char buffer[64];
    // Guards the division while the average is still zero; 0.02 seconds gives 20.0 ms and 50 fps.
    double fps = deltaTime > 0 ? 1.0 / deltaTime : 0.0;
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0, fps);
    return buffer;
}

void FpsDisplay::LateUpdate() {
    if (auto* label = m_Label.Get()) label->SetText(FormatText(m_deltaTime));
}

} // namespace LudrekVantorel::Commons::DebugUtilities
