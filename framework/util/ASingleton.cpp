/*
 * Backs ASingleton<T>::Instance() with the two helpers that need no template: one turns a type
 * into the dotted name used for its log line and its object, the other searches the loaded scenes
 * for a live component that the caller's test accepts.
 */
#include "framework/util/ASingleton.h"

namespace Qor::detail {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // A failed demangle falls back to the type's raw name. The view owns nothing, so `name` must
    // live until the loop ends.
    std::string_view raw = status == 0 && name ? name.get() : type.name();
    // The dotted form names use elsewhere ("Qor.Game.Thing").
    std::string full;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            full += '.';
            ++i;
        } else {
            full += raw[i];
        }
    }
    return full;
}

namespace {
// Depth first: an object's own components come before its children, and a first child's whole
// branch before the second child.
platform::Component* FindIn(platform::Object& object, bool (*match)(platform::Component*)) {
    for (const auto& c : object.Components())
        if (!c->IsDestroyed() && match(c.get())) return c.get();
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* found = FindIn(*object.Child(i), match)) return found;
    return nullptr;
}
} // namespace

platform::Component* FindInLoadedScenes(platform::Engine& engine, bool (*match)(platform::Component*)) {
    auto& scenes = engine.Scenes();
    for (size_t s = 0; s < scenes.SceneCount(); ++s) {
        platform::Scene* scene = scenes.GetSceneAt(s);
        for (platform::Object* root : scene->RootObjects())
            if (!root->IsDestroyed())
                if (auto* found = FindIn(*root, match)) return found;
    }
    return nullptr;
}

} // namespace Qor::detail
