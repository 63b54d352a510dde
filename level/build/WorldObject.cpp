/*
 * Publishes the scene's world nodes through a single handle: the last object to wake becomes the
 * instance.
 */
#include "level/build/WorldObject.h"

namespace {
platform::Handle<WorldObject> g_Instance;
}

WorldObject* WorldObject::Instance() {
    return g_Instance.Get();
}

void WorldObject::Awake() {
    g_Instance = this;
}
void WorldObject::OnDestroy() {
    // Clears the handle only if it still points here, so destroying an older object does not drop
    // a newer instance.
    if (g_Instance.Get() == this) g_Instance.Reset();
}

platform::Object& WorldObject::GuysParent() const {
    platform::Object* node = guysParentNode.Get();
    return node ? *node : GetObject();
}
platform::Object& WorldObject::BushParent() const {
    platform::Object* node = bushParentNode.Get();
    return node ? *node : GetObject();
}
platform::Object& WorldObject::SectionParent() const {
    platform::Object* node = sectionParentNode.Get();
    return node ? *node : GetObject();
}
