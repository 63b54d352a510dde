/*
 * Lets UI tests run without a window or GPU. UiTest fetches the input and UI services from the
 * engine, its builders hang nodes under a canvas, and its pointer helpers set the input and then
 * step a frame so the UI reacts before the test looks. FakeTextureFactory keeps a copy of each
 * live texture's pixels and counts the calls. The fixture does not install it: a test that wants
 * uploads passes it to the UI service and takes it back.
 */
#pragma once
// A headless engine with input and the UI service, a screen of a chosen size, and helpers to
// build nodes and drive the pointer one frame at a time.
#include "tests/support/Headless.h"

#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <algorithm>
#include <map>
#include <span>
#include <vector>

namespace ui_test {

using platform::Vec2;

// Records what the UI uploads, as the renderer's factory would receive it.
class FakeTextureFactory : public platform::render::ITextureFactory {
public:
    struct Texture {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        int updates = 0;
    };
    platform::render::TextureId CreateTexture(int width, int height, std::span<const uint8_t> rgba) override {
        ++creates;
        // The bytes are copied because a span does not own them and the caller may reuse its
        // buffer.
        textures[m_Next] = {width, height, {rgba.begin(), rgba.end()}, 0};
        return m_Next++;
    }
    void UpdateTexture(platform::render::TextureId id, int width, int height,
                       std::span<const uint8_t> rgba) override {
        ++updates;
        // `at` throws for an id that was never created or is already destroyed, so such an update
        // fails the test.
        Texture& t = textures.at(id);
        // The new value is built in full before it is assigned, so the old count is read first and
        // survives the replacement.
        t = {width, height, {rgba.begin(), rgba.end()}, t.updates + 1};
    }
    void UpdateTextureRegion(platform::render::TextureId id, int x, int y, int width, int height,
                             std::span<const uint8_t> rgba) override {
        ++updates;
        Texture& t = textures.at(id);
        // The source rows are packed at the region's width while the texture's rows are `t.width`
        // apart, so each row is copied on its own. In a texture 8 wide, a region at (2, 1) starts
        // at byte (1 * 8 + 2) * 4 = 40. The region has to lie inside the texture.
        for (int row = 0; row < height; ++row)
            std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(row) * width * 4, width * 4,
                        t.pixels.begin() + (static_cast<std::ptrdiff_t>(y + row) * t.width + x) * 4);
        ++t.updates;
    }
    bool CanReadTextures() const override { return readable; }
    std::vector<uint8_t> ReadTexture(platform::render::TextureId id) override {
        ++reads;
        return textures.at(id).pixels;
    }
    void DestroyTexture(platform::render::TextureId id) override {
        ++destroys;
        textures.erase(id);
    }

    // Holds live textures only, so an empty map means that everything created was destroyed.
    std::map<platform::render::TextureId, Texture> textures;
    // `updates` counts whole and region updates together.
    int creates = 0, updates = 0, destroys = 0, reads = 0;
    // A test clears this to act as a renderer that cannot read its textures back.
    bool readable = true;

private:
    // Only ever goes up, so the id of a destroyed texture is not handed out again.
    platform::render::TextureId m_Next = 1;
};

class UiTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        // The engine comes from the base class, so this has to run before the services are
        // fetched; SetScreen in turn needs `input`.
        HeadlessTest::SetUp();
        input = &Engine().Service<platform::input::Input>();
        ui = &Engine().Service<platform::ui::UiService>();
        SetScreen(1080, 1920);
    }

    void SetScreen(int w, int h) { input->SetScreenSize(w, h); }

    platform::Object* MakeCanvas(const char* name = "Canvas", int sortOrder = 0) {
        platform::Object* o = Create(name);
        auto* canvas = o->AddComponent<platform::ui::Canvas>();
        canvas->SetSortOrder(sortOrder);
        o->AddComponent<platform::ui::CanvasScaler>();
        return o;
    }

    // A node of `size` whose pivot sits at `anchor` of the parent, moved by `position`.
    platform::Object* Node(const char* name, platform::Object* parent, Vec2 anchor, Vec2 position,
                           Vec2 size) {
        platform::Object* o = Create(name, parent);
        o->AddComponent<platform::ui::RectTransform>()->Place(anchor, position, size);
        return o;
    }
    platform::Object* Centered(const char* name, platform::Object* parent, Vec2 size, Vec2 position = {}) {
        return Node(name, parent, {0.5f, 0.5f}, position, size);
    }
    platform::ui::Image* Box(const char* name, platform::Object* parent, Vec2 size, Vec2 position = {}) {
        return Centered(name, parent, size, position)->AddComponent<platform::ui::Image>();
    }

    static platform::ui::RectTransform& RectOf(platform::Object* o) {
        return *o->GetComponent<platform::ui::RectTransform>();
    }
    // Screen-pixel centre (origin bottom-left) of a node as last laid out.
    static Vec2 CenterOf(platform::Object* o) {
        // The bounds give the lower-left corner and the size, so half the size is added. They are
        // valid only after a frame or a layout has run.
        platform::render::Rect b = RectOf(o).ScreenBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }

    // Pointer helpers: screen pixels, origin bottom-left, one frame each.
    void Press(Vec2 p) {
        // Remembered so that Release lifts the pointer where it last was and DragBy knows where to
        // start.
        m_Pointer = p;
        input->SetPointer(true, p);
        Step();
    }
    void MoveTo(Vec2 p) {
        m_Pointer = p;
        // The pointer is reported as down, so a move is always a drag; with no Press before it, it
        // starts a press itself.
        input->SetPointer(true, p);
        Step();
    }
    void Release() {
        input->SetPointer(false, m_Pointer);
        Step();
    }
    // Takes two frames, one with the pointer down and one with it up.
    void Tap(Vec2 p) {
        Press(p);
        Release();
    }
    // Moves in `steps` equal frames from the current pointer position.
    void DragBy(Vec2 delta, int steps) {
        // Saved because MoveTo overwrites m_Pointer. Each position is worked out from this start,
        // so rounding does not add up: from (100, 200), a drag by (30, 0) in 3 steps visits x 110,
        // 120 and 130. The pointer stays down until Release.
        Vec2 start = m_Pointer;
        for (int i = 1; i <= steps; ++i)
            MoveTo(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    }

    platform::input::Input* input = nullptr;
    platform::ui::UiService* ui = nullptr;

private:
    Vec2 m_Pointer;
};

} // namespace ui_test
