#pragma once
// The per-frame walks over a laid-out canvas tree: drawing into a draw list, and finding the
// top-most raycast target under a point. Both visit nodes in draw order (parents before
// children, siblings in order); the hit test walks it backwards.
#include "platform/core/Math.h"
#include "platform/ui/DrawContext.h"

#include <utility>
#include <vector>

namespace platform {
class Object;
}

namespace platform::ui {

class Canvas;

void DrawCanvas(Canvas& canvas, DrawContext& ctx);
// Null when the point hits no raycast target of this canvas, or the canvas's raycaster is off.
Object* RaycastCanvas(Canvas& canvas, Vec2 screen);
// Appends every raycast target of this canvas under the point with its depth (its place in draw
// order: a greater depth is drawn later, on top).
void RaycastCanvasAll(Canvas& canvas, Vec2 screen, std::vector<std::pair<Object*, int>>& hits);

} // namespace platform::ui
