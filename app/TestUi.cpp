/*
 * Joins the UI to the renderer and adds two things to the test scene: a panel whose button plays
 * the burst, and a turning model shown in a corner of the screen. The model is drawn by a second
 * camera into a texture, which a 2D layer then puts on screen. ConnectUiToRenderer runs before the
 * panel is built, so the UI already has its texture factory by then.
 */
#include "app/TestUi.h"

#include "platform/render/DrawList2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TestPanel.h"
#include "platform/ui/UiService.h"

#include <memory>

namespace app {
namespace {

using namespace platform::render;

constexpr int kPreviewLayer = 8;
constexpr int kPreviewSize = 256;

// Turns the preview model a little every frame.
class Spin final : public platform::Component {
public:
    // 90 degrees a second scaled by the frame time: a full turn takes four seconds at any frame
    // rate.
    void Update() override { GetTransform().Rotate({0, 90 * GetEngine().GetTime().DeltaTime(), 0}); }
};

// Shows the preview texture in the top-right corner, sized for the screen each frame.
class PreviewQuad final : public platform::Component {
public:
    explicit PreviewQuad(TextureId texture) : m_Texture(texture) {}
    // The list is handed over once and refilled in LateUpdate. Since this component owns it, the
    // layer has to be taken off again when the component is disabled.
    void OnEnable() override { m_Layer = GetEngine().Service<Renderer>().AddLayer2D(m_List); }
    void OnDisable() override {
        // Uses FindService because the renderer may already be gone when this runs; then there is
        // no layer left to remove.
        if (auto* renderer = GetEngine().FindService<Renderer>()) renderer->RemoveLayer2D(m_Layer);
    }
    void LateUpdate() override {
        Renderer& renderer = GetEngine().Service<Renderer>();
        float w = static_cast<float>(renderer.ScreenWidth()), h = static_cast<float>(renderer.ScreenHeight());
        // On a 540 by 960 screen the side is 540 * 0.22 = 118.8 and the margin 11.88. Working from
        // the shorter edge keeps the preview in proportion in portrait and landscape.
        float side = std::min(w, h) * 0.22f, margin = side * 0.1f;
        m_List.Clear();
        // The pale frame reaches 4 pixels past the preview on each side and is added first, so
        // that the picture covers its middle.
        m_List.AddRect({w - side - margin - 4, margin - 4, side + 8, side + 8}, {1, 1, 1, 0.9f}, 0, 12);
        m_List.AddRect({w - side - margin, margin, side, side}, {1, 1, 1, 1}, m_Texture);
    }

private:
    TextureId m_Texture;
    DrawList2D m_List;
    int m_Layer = 0;
};

void BuildPreview(platform::Engine& engine, const TestScene& scene) {
    Renderer& renderer = engine.Service<Renderer>();
    TextureId texture = renderer.CreateRenderTexture(kPreviewSize, kPreviewSize);
    // Without a render texture there is nothing to show, so no part of the preview is built and
    // the main camera's mask stays as it was.
    if (!texture) return;
    // Far from the track, on a layer of its own that only the preview camera draws.
    platform::Object* root = engine.CreateObject("Preview");
    root->GetTransform().SetPosition({100, 0, 0});
    platform::Object* model = engine.CreateObject("Model", root);
    model->SetLayer(kPreviewLayer);
    model->GetTransform().SetLocalEulerAngles({-20, 0, 0});
    model->AddComponent<Spin>();
    auto material = std::make_shared<Material>("Preview");
    material->SetColor(Material::kColor, {0.95f, 0.45f, 0.2f, 1});
    material->SetColor(Material::kEdgeColor, {0.3f, 0.1f, 0.05f, 0.6f});
    model->AddComponent<MeshRenderer>(renderer.Primitive(PrimitiveType::Capsule), material);

    platform::Object* eye = engine.CreateObject("Preview Camera", root);
    eye->GetTransform().SetLocalPosition({0, 0, -4});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetTargetTexture(texture);
    // The two masks are complements: this camera draws layer 8 alone, and the main camera
    // everything except layer 8. A child later added to the model needs the layer set as well to
    // appear in the preview.
    camera->SetCullingMask(1u << kPreviewLayer);
    camera->SetBackgroundColor({0.16f, 0.18f, 0.26f, 1});
    camera->SetFieldOfView(40);
    if (auto* main = scene.camera.Get()) main->SetCullingMask(~(1u << kPreviewLayer));
    engine.CreateObject("Preview Quad")->AddComponent<PreviewQuad>(texture);
}

} // namespace

void ConnectUiToRenderer(platform::Engine& engine) {
    auto* renderer = engine.FindService<Renderer>();
    if (!renderer) return;
    auto& ui = engine.Service<platform::ui::UiService>();
    // Makes repeated calls harmless: once the UI uses this renderer's textures its draw list has
    // been added too, and adding it again would make a second layer of it.
    if (ui.TextureFactory() == &renderer->Textures()) return;
    ui.SetTextureFactory(&renderer->Textures());
    renderer->AddLayer2D(ui.DrawList());
}

void BuildTestUi(platform::Engine& engine, const TestScene& scene) {
    ConnectUiToRenderer(engine);
    platform::ui::UiTestPanel panel = platform::ui::BuildUiTestPanel(engine);
    if (auto* button = panel.button.Get())
        button->OnClick().AddListener([burst = scene.burst] {
            if (auto* b = burst.Get()) b->Play();
        });
    BuildPreview(engine, scene);
}

} // namespace app
