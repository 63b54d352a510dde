/*
 * Owns the shared font and sprite atlas and drives the canvases each frame. One engine system
 * processes UI events in PreUpdate; another, in LateUpdate, lays out root canvases, ticks scroll
 * rects and fills the draw list. Canvases and scroll rects are held as plain pointers, so they
 * must be removed before they are destroyed.
 */
#include "platform/ui/UiService.h"

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPasses.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>

namespace platform::ui {

UiService::UiService(Engine& engine)
    : m_Engine(engine), m_Input(engine.Service<input::Input>()),
      m_Sprites(std::make_unique<SpriteAtlas>("ui")) {
    // Input's own PreUpdate system was added with it, so it runs before this one.
    m_EventsSystem = engine.AddSystem(FramePhase::PreUpdate, [this] { m_Events.Process(m_Input); });
    m_RebuildSystem = engine.AddSystem(FramePhase::LateUpdate, [this] { Rebuild(); });
}

// Both systems capture this, so they are removed before anything they use is released.
UiService::~UiService() {
    m_Engine.RemoveSystem(m_EventsSystem);
    m_Engine.RemoveSystem(m_RebuildSystem);
    // Their textures go while the factory is still there; nothing needs their pixels again.
    m_Font.reset();
    m_Sprites.reset();
}

void UiService::SetTextureFactory(render::ITextureFactory* factory) {
    // Remembered as well as passed on, because the default font may not exist yet and picks the
    // factory up when it is created.
    m_Factory = factory;
    if (m_Font) m_Font->SetTextureFactory(factory);
    m_Sprites->SetTextureFactory(factory);
}

bool UiService::BackPressed() const {
    return m_Input.BackPressed();
}

Vec2 UiService::ScreenSize() const {
    return {static_cast<float>(m_Input.ScreenWidth()), static_cast<float>(m_Input.ScreenHeight())};
}

Font& UiService::DefaultFont() {
    // Opened on first use with the paths set by then; a later SetDefaultFontPath does not reopen
    // it.
    if (!m_Font) {
        m_Font = std::make_unique<Font>();
        m_Font->Open(m_FontPath, Font::kDefaultRasterSize, m_BoldFontPath);
        m_Font->SetTextureFactory(m_Factory);
    }
    return *m_Font;
}

void UiService::SetDefaultFontPath(std::string path, std::string boldPath) {
    m_FontPath = std::move(path);
    m_BoldFontPath = std::move(boldPath);
}

void UiService::AddCanvas(Canvas& canvas) {
    if (std::ranges::find(m_Canvases, &canvas) == m_Canvases.end()) m_Canvases.push_back(&canvas);
    SortCanvases();
}

void UiService::RemoveCanvas(Canvas& canvas) {
    std::erase(m_Canvases, &canvas);
    // Erased from the sorted copy too, which would otherwise keep the pointer until the next sort.
    std::erase(m_Sorted, &canvas);
}

void UiService::AddScrollRect(ScrollRect& scroll) {
    if (std::ranges::find(m_ScrollRects, &scroll) == m_ScrollRects.end()) m_ScrollRects.push_back(&scroll);
}

void UiService::RemoveScrollRect(ScrollRect& scroll) {
    std::erase(m_ScrollRects, &scroll);
}

void UiService::SortCanvases() {
    // Insertion sort keeps equal orders in enable order and allocates nothing.
    m_Sorted.assign(m_Canvases.begin(), m_Canvases.end());
    // Only strictly greater orders move, so 5, 0, 5 becomes 0, 5, 5 with the first 5 still ahead.
    for (size_t i = 1; i < m_Sorted.size(); ++i) {
        Canvas* c = m_Sorted[i];
        size_t j = i;
        for (; j > 0 && m_Sorted[j - 1]->SortOrder() > c->SortOrder(); --j)
            m_Sorted[j] = m_Sorted[j - 1];
        m_Sorted[j] = c;
    }
}

void UiService::LayoutNow(bool worldCanvases) {
    // Sorting again here picks up sort orders changed since the last pass.
    SortCanvases();
    for (Canvas* canvas : m_Sorted)
        if (canvas->IsRootCanvas() && (worldCanvases || !canvas->IsWorldSpace())) canvas->Layout();
}

void UiService::Rebuild() {
    LayoutNow();
    float dt = m_Engine.GetTime().UnscaledDeltaTime();
    for (size_t i = 0; i < m_ScrollRects.size(); ++i)
        m_ScrollRects[i]->Tick(dt);

    // Cleared before the early return, so a renderer that is not drawing leaves an empty list
    // instead of last frame's quads.
    m_DrawList.Clear();
    // A renderer that draws nothing (headless self-play) needs no list.
    if (const auto* renderer = m_Engine.FindService<render::Renderer>(); renderer && !renderer->Drawing())
        return;
    DrawContext ctx{m_DrawList, ScreenSize().y, -1, {}};
    // Labels in the world sit under every screen canvas.
    for (bool world : {true, false})
        for (Canvas* canvas : m_Sorted)
            if (canvas->IsWorldSpace() == world && canvas->IsRootCanvas()) DrawCanvas(*canvas, ctx);
    // Flushing follows drawing because labels rasterise glyphs while they emit quads, and those
    // pixels must reach the textures. The font is null until something asks for it.
    if (m_Font) m_Font->FlushTextures();
    m_Sprites->FlushTextures();
}

} // namespace platform::ui
