/*
 * Raw pointer, key and text input gathers between frames, and BeginFrame turns it into what the
 * getters return for one frame. The touch phase comes from comparing the new down state with the
 * last frame's. Keys and text are used up by that step, while a held pointer stays down until
 * released or cancelled.
 */
#include "platform/input/Input.h"

namespace platform::input {

Input::Input(Engine& engine)
    : m_Engine(engine), m_System(engine.AddSystem(FramePhase::PreUpdate, [this] { BeginFrame(); })) {}

Input::~Input() {
    // The registered callback captures this, so it must not outlive the object.
    m_Engine.RemoveSystem(m_System);
}

void Input::SetPointer(bool down, Vec2 position) {
    if (down && !m_RawDown) {
        m_RawCanceled = false;
        m_PressedSinceFrame = true;
    }
    m_RawPosition = position;
    // A press and release between two frames still shows: Began now, Ended next frame.
    if (!down && m_PressedSinceFrame) {
        m_ReleaseAfterFrame = true;
        return;
    }
    m_RawDown = down;
}

void Input::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        m_ScreenWidth = width;
        m_ScreenHeight = height;
    }
}

void Input::BeginFrame() {
    m_WasDown = m_Down;
    Vec2 previous = m_Position;
    // A cancel counts as up even while the pointer is still held.
    m_Down = m_RawDown && !m_RawCanceled;
    m_Position = m_RawPosition;
    float dt = m_Engine.GetTime().UnscaledDeltaTime();

    if (m_Down) {
        m_HasTouch = true;
        m_Touch.deltaTime = dt;
        if (!m_WasDown) {
            m_Touch.phase = TouchPhase::Began;
            m_Touch.deltaPosition = {};
        } else {
            m_Touch.deltaPosition = m_Position - previous;
            // The comparison is exact: going from (10, 10) to (10, 14) gives a delta of (0, 4) and
            // Moved.
            m_Touch.phase = m_Touch.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        m_Touch.position = m_Position;
    } else if (m_WasDown) {
        m_HasTouch = true;
        m_Touch.phase = m_RawCanceled ? TouchPhase::Canceled : TouchPhase::Ended;
        m_Touch.deltaPosition = m_Position - previous;
        m_Touch.position = m_Position;
        m_Touch.deltaTime = dt;
    } else {
        m_HasTouch = false;
    }
    // While the pointer is held the cancel stays, or the next frame would report a new Began.
    if (m_RawCanceled && !m_RawDown) m_RawCanceled = false;
    m_PressedSinceFrame = false;
    if (m_ReleaseAfterFrame) {
        m_ReleaseAfterFrame = false;
        m_RawDown = false;
    }

    for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
        m_KeysDown[i] = m_RawKeys[i];
        m_RawKeys[i] = false;
    }
    // The swap leaves last frame's text in m_RawTyped, so it is cleared before new typing is
    // appended.
    m_Typed.swap(m_RawTyped);
    m_RawTyped.clear();
}

} // namespace platform::input
