#pragma once
// A block of the switched-off block terrain: it keeps its sizes, edge colliders and bushes so
// that Clear behaves when the pipeline is switched on; geometry updates do nothing.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string_view>
#include <vector>

class DestructibleBlock : public platform::Component {
public:
    static constexpr std::string_view kBushPool = "Bush";

    void Init(float width, float height, float depth);
    float Width() const { return _width; }
    float Height() const { return _height; }
    float Depth() const { return _depth; }

    // Destroys the edge collider objects and returns the bushes to their pool.
    void Clear();
    void AddEdgeCollider(platform::Object& collider) { _colliders.emplace_back(&collider); }
    void AddBush(platform::Object& bush) { _bushes.emplace_back(&bush); }

    bool removed = false;

private:
    float _width = 0;
    float _height = 0;
    float _depth = 0;
    std::vector<platform::Handle<platform::Object>> _colliders;
    std::vector<platform::Handle<platform::Object>> _bushes;
};
