#pragma once
// The parent nodes of the level world: units, debris (splats, arrows, effects) and sections.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class WorldObject : public platform::Component {
public:
    // The scene's world nodes, or none.
    static WorldObject* Instance();

    platform::Handle<platform::Object> guysParentNode;
    platform::Handle<platform::Object> bushParentNode;
    platform::Handle<platform::Object> sectionParentNode;

    // The node, or this object when the node is not set, so that callers always have a parent.
    platform::Object& GuysParent() const;
    platform::Object& BushParent() const;
    platform::Object& SectionParent() const;

    void Awake() override;
    void OnDestroy() override;
};
