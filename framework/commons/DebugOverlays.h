#pragma once
// Debug overlays drawn over everything on the UI canvas: a one-line label any code can print
// to, and the smoothed frame time and rate. Editor-only mesh drawing has no meaning outside an
// editor: GizmosMeshDrawer accepts its calls and draws nothing.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/UiTypes.h"

#include <optional>
#include <string>

namespace platform::ui {
class Text;
}

namespace LudrekVantorel::Commons::DebugUtilities {

// The overlay's rectangle: the top of the screen, 2% of its height (integer arithmetic).
struct OverlayRect {
    int x = 0, y = 0, width = 0, height = 0;
    static OverlayRect ForScreen(int screenWidth, int screenHeight) {
        return {0, 0, screenWidth, (2 * screenHeight) / 100};
    }
};

class DebugLabel : public platform::Component {
public:
    static DebugLabel* Instance;

    platform::Color _textColor{0, 0, 0, 0}; // invisible until the scene gives it a colour
    int _fontSize = 0;                      // 0: the default size
    platform::ui::TextAnchor _textAnchor = platform::ui::TextAnchor::UpperRight;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Print(std::string message) { _message = std::move(message); }
    void Clear() { _message.reset(); }
    const OverlayRect& Rect() const { return _rect; }
    platform::ui::Text* Label() const;

private:
    OverlayRect _rect;
    std::optional<std::string> _message;
    platform::Handle<platform::ui::Text> m_Label;
};

class FpsDisplay : public platform::Component {
public:
    static constexpr const char* FORMAT = "{0:0.0} ms ({1:0.} fps)";

    int m_fontSize = 10;
    platform::Color m_textColor{0, 0, 0, 1};
    platform::ui::TextAnchor m_textAnchor = platform::ui::TextAnchor::UpperLeft;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    float SmoothedDeltaTime() const { return m_deltaTime; }
    // "16.7 ms (60 fps)"
    static std::string FormatText(float deltaTime);
    const OverlayRect& Rect() const { return m_rect; }
    platform::ui::Text* Label() const;

private:
    float m_deltaTime = 0;
    OverlayRect m_rect;
    platform::Handle<platform::ui::Text> m_Label;
};

class GizmosMeshDrawer {
public:
    static void DrawCircle(platform::Vec3, platform::Quat, float, bool) {}
    static void DrawCube(platform::Vec3, platform::Quat, platform::Vec3, bool) {}
    static void DrawSquare(platform::Vec3, platform::Quat, platform::Vec3, bool) {}
};

} // namespace LudrekVantorel::Commons::DebugUtilities
