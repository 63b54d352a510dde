#pragma once
// Single touch (the mouse, or a real touch screen) and the back key. A backend or a test sets
// the raw pointer state between frames; at the start of PreUpdate it becomes this frame's
// touch with its phase. Positions are screen pixels with the origin at the bottom left.
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game reads besides the pointer: Submit is Enter, Erase is Backspace.
enum class Key : uint8_t { Back, DebugPanel, Submit, Erase, Count };

class Input final : public EngineService {
public:
    explicit Input(Engine& engine);
    ~Input() override;

    // What game code reads during the frame.
    int TouchCount() const { return m_HasTouch ? 1 : 0; }
    Touch GetTouch(int index) const { return index == 0 && m_HasTouch ? m_Touch : Touch{}; }
    bool GetMouseButton() const { return m_Down; }
    bool GetMouseButtonDown() const { return m_Down && !m_WasDown; }
    bool GetMouseButtonUp() const { return !m_Down && m_WasDown; }
    Vec2 MousePosition() const { return m_Position; }
    bool GetKeyDown(Key key) const { return m_KeysDown[static_cast<size_t>(key)]; }
    bool BackPressed() const { return GetKeyDown(Key::Back); }
    // The text typed since the last frame (UTF-8), for text fields.
    const std::string& TypedText() const { return m_Typed; }
    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }

    // What a backend or a test feeds in between frames.
    void SetPointer(bool down, Vec2 position);
    void MovePointer(Vec2 position) { SetPointer(m_RawDown, position); }
    void PressKey(Key key) { m_RawKeys[static_cast<size_t>(key)] = true; }
    void TypeText(std::string_view text) { m_RawTyped += text; }
    void CancelTouch() { m_RawCanceled = true; }
    void SetScreenSize(int width, int height);

private:
    void BeginFrame();

    Engine& m_Engine;
    Engine::SystemId m_System;
    bool m_RawDown = false;
    bool m_RawCanceled = false;
    bool m_PressedSinceFrame = false;
    bool m_ReleaseAfterFrame = false;
    Vec2 m_RawPosition;
    bool m_RawKeys[static_cast<size_t>(Key::Count)] = {};
    std::string m_RawTyped;
    std::string m_Typed;

    bool m_Down = false;
    bool m_WasDown = false;
    bool m_HasTouch = false;
    Vec2 m_Position;
    Touch m_Touch;
    bool m_KeysDown[static_cast<size_t>(Key::Count)] = {};
    int m_ScreenWidth = 1080;
    int m_ScreenHeight = 1920;
};

} // namespace platform::input
