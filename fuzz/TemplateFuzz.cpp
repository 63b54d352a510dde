// The template loader, through a real content folder: any text as a template (or a scene file)
// either builds its objects or is refused with errors, leaving nothing behind in the scene.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiContentTypes.h"

#include <fstream>

namespace {

struct World {
    World() : engine(std::make_unique<platform::VirtualClock>(1.0 / 60.0)) {
        engine.App().headless = true;
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::render::RegisterRenderTypes(registry);
        platform::ui::RegisterUiTypes(registry);
        platform::physics::RegisterPhysicsTypes(registry);
        std::filesystem::create_directories(fuzz::Scratch() / "templates");
        std::filesystem::create_directories(fuzz::Scratch() / "data");
    }
    platform::Engine engine;
};

size_t RootCount(platform::Engine& engine) {
    return engine.Scenes().ActiveScene().RootObjects().size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static World world;
    platform::Engine& engine = world.engine;
    {
        std::ofstream out(fuzz::Scratch() / "templates" / "Fuzz.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto& resources = engine.Service<platform::resources::Resources>();
    resources.SetContentRoot(fuzz::Scratch()); // forgets what the last input parsed
    const size_t before = RootCount(engine);
    std::optional<std::vector<platform::Object*>> roots = resources.InstantiateAll("Fuzz");
    if (!roots) {
        fuzz::Check(RootCount(engine) == before, "a refused template left objects in the scene");
        return 0;
    }
    for (platform::Object* root : *roots)
        engine.DestroyImmediate(root);
    fuzz::Check(RootCount(engine) == before, "a template's objects outlived their destruction");
    return 0;
}
