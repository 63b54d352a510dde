/*
 * Opens a hidden window, makes it an engine service, starts a GL backend on it and hands that
 * backend to the Renderer the tests use. Draw then steps one frame and copies it into m_Pixels
 * with its size in m_W and m_H, and At reads single pixels out of that copy. A test must therefore
 * call Draw before At, and again after changing the scene.
 */
#pragma once
// A hidden offscreen window with a GL renderer on it, and the frame read back as pixels. Skips
// the test when no GL context can be created at all.
#include "platform/render/GlBackend.h"
#include "platform/window/Window.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <cstdlib>
#include <vector>

namespace render_test {

inline constexpr int kWidth = 90;
inline constexpr int kHeight = 160;

struct Rgb {
    int r, g, b;
};

class GlTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        window::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.hidden = true;
        settings.vsync = false;
        auto opened = window::Window::Open(Engine(), settings);
        // A window that cannot open skips the test, while a backend that cannot start on an open
        // window fails it.
        if (!opened)
            GTEST_SKIP() << "no GL context can be created here (SDL offscreen driver and Mesa needed)";
        m_Window = &Engine().AddService(std::move(opened));
        auto backend = GlBackend::Create();
        ASSERT_TRUE(backend) << "a GL context exists but the backend does not start";
        Engine().AddService(std::make_unique<Renderer>(Engine(), std::move(backend)));
        m_Window->PumpEvents();
        ASSERT_EQ(GetRenderer().ScreenWidth(), m_Window->DrawableWidth());
        // Dropped so that a test counts just the messages it causes itself, not those of start-up.
        logs.Clear();
    }

    // One frame, read back.
    void Draw() {
        m_Window->PumpEvents();
        Step();
        ASSERT_TRUE(GetRenderer().CaptureFrame(m_Pixels, m_W, m_H));
    }
    // Pixels with the origin at the top left.
    Rgb At(int x, int y) const {
        // Four bytes a pixel, row after row: in a frame 90 wide, x 2 and y 1 start at byte (1 * 90
        // + 2) * 4 = 368. Nothing checks the range, so x and y must lie inside the captured frame.
        const uint8_t* p =
            &m_Pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_W) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Each channel is compared by itself; alpha is not read back into Rgb.
    static bool Near(Rgb a, Rgb b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    std::shared_ptr<Material> Unlit(const char* name, Color c) {
        auto m = std::make_shared<Material>(name, ShaderKind::Unlit);
        m->SetColor(Material::kColor, c);
        return m;
    }
    Camera* FrontCamera(Color background = {0, 0, 1, 1}) {
        Camera* cam = MakeCamera({0, 0, -10});
        cam->SetBackgroundColor(background);
        return cam;
    }
    std::shared_ptr<Mesh> Cube() { return GetRenderer().Primitive(PrimitiveType::Cube); }

    window::Window* m_Window = nullptr;
    std::vector<uint8_t> m_Pixels;
    int m_W = 0, m_H = 0;
};

} // namespace render_test
