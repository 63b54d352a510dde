#pragma once
// The UI of an engine: the canvases, their layout and draw list, the event system, the default
// font and the sprite atlas. Each frame it turns the touch into pointer events right after
// input is read (PreUpdate), and lays out and draws every canvas in LateUpdate; the renderer
// draws DrawList() over the 3D scene in Render. Textures (glyphs, sprites) reach the GPU
// through the factory the renderer hands over with SetTextureFactory.
#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/EventSystem.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::input {
class Input;
}

namespace platform::ui {

class Canvas;
class Font;
class ScrollRect;
class SpriteAtlas;

class UiService final : public EngineService {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit UiService(Engine& engine);
    ~UiService() override;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    // The renderer's texture factory; null detaches (its textures are destroyed first). The
    // factory must stay alive until it is detached or this service is gone.
    void SetTextureFactory(render::ITextureFactory* factory);
    render::ITextureFactory* TextureFactory() const { return m_Factory; }
    // The quads of every canvas, lowest sort order first, as of the last Rebuild.
    const render::DrawList2D& DrawList() const { return m_DrawList; }

    // Lays out every canvas for the current screen size.
    // Without `worldCanvases`, only the canvases that take the pointer (the events' pass).
    void LayoutNow(bool worldCanvases = true);
    // Layout, scroll views, then the draw list and texture uploads: the LateUpdate work.
    void Rebuild();

    EventSystem& Events() { return m_Events; }
    const EventSystem& Events() const { return m_Events; }
    bool IsPointerOverUi() const { return m_Events.IsPointerOverUi(); }
    // The back key (Escape) went down this frame.
    bool BackPressed() const;
    // Screen pixels, from the input service (the window keeps it current).
    Vec2 ScreenSize() const;

    // The font labels use unless given another; opened on first use.
    Font& DefaultFont();
    // Sets where the default font comes from; takes effect if it is not open yet.
    void SetDefaultFontPath(std::string path, std::string boldPath = {});
    // The atlas of images and inline text sprites.
    SpriteAtlas& Sprites() { return *m_Sprites; }

    // Enabled canvases, sorted by sort order as of the last layout.
    std::span<Canvas* const> Canvases() const { return m_Sorted; }

    // Called by the components as they are enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddScrollRect(ScrollRect& scroll);
    void RemoveScrollRect(ScrollRect& scroll);

private:
    void SortCanvases();

    Engine& m_Engine;
    input::Input& m_Input;
    EventSystem m_Events{*this};
    render::DrawList2D m_DrawList;
    render::ITextureFactory* m_Factory = nullptr;
    std::unique_ptr<Font> m_Font;
    std::string m_FontPath = kDefaultFontPath;
    std::string m_BoldFontPath = kDefaultBoldFontPath;
    std::unique_ptr<SpriteAtlas> m_Sprites;
    std::vector<Canvas*> m_Canvases; // enable order
    std::vector<Canvas*> m_Sorted;
    std::vector<ScrollRect*> m_ScrollRects;
    Engine::SystemId m_EventsSystem = 0;
    Engine::SystemId m_RebuildSystem = 0;
};

} // namespace platform::ui
