/*
 * Walks a laid-out canvas tree to draw it or to find what lies under a point. Drawing goes parent
 * first and then children in order, carrying alpha and the clip down the recursion. The single-hit
 * walk runs the other way, last child first and parent last, so its first match is the one drawn
 * on top. The collecting walk keeps draw order and numbers the nodes. All of them skip inactive
 * children and those without a laid-out rect.
 */
#include "platform/ui/CanvasPasses.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui {
namespace {

bool Active(const Component* c) {
    return c && c->IsActiveAndEnabled();
}

void DrawNode(RectTransform& rect, DrawContext& ctx, float alpha) {
    const UiParts& parts = rect.Parts();
    // Nested groups at 0.5 and 0.5 give 0.25; if the inner one ignores its parents, it gives 0.5.
    if (Active(parts.group))
        alpha = parts.group->IgnoreParentGroups() ? parts.group->Alpha() : alpha * parts.group->Alpha();
    // Ends the whole subtree, not just this node's graphic.
    if (alpha <= 0) return;
    const bool masking = Active(parts.mask);

    // Emitted before the mask's clip is set, so the node's own graphic is bound only by the clips
    // above it.
    if (Active(parts.graphic) && (!masking || parts.mask->ShowsOwnGraphic())) {
        Color color = parts.graphic->GetColor();
        if (const Selectable* source = parts.graphic->TintSource(); source && source->IsActiveAndEnabled())
            color = MultiplyColor(color, source->CurrentTint());
        color.a *= alpha;
        parts.graphic->Emit(ctx, rect, color);
    }

    const int savedClip = ctx.clip;
    const render::Rect savedRect = ctx.clipRect;
    if (masking) {
        render::Rect b = rect.ScreenBounds();
        // Screen bounds count y from the bottom and clips from the top: on a 1920 px screen, a box
        // at y 100 and 200 high starts at 1920 - 300 = 1620.
        render::Rect r{b.x, ctx.screenHeight - (b.y + b.h), b.w, b.h};
        if (ctx.clip >= 0) {
            float x0 = std::max(r.x, savedRect.x), y0 = std::max(r.y, savedRect.y);
            float x1 = std::min(r.x + r.w, savedRect.x + savedRect.w);
            float y1 = std::min(r.y + r.h, savedRect.y + savedRect.h);
            // Masks that don't overlap would give a negative size, so it is held at zero and the
            // children get an empty clip.
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        ctx.clip = ctx.list.AddClip(r);
        ctx.clipRect = r;
    }

    const Object& object = rect.GetObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Object* child = object.Child(i);
        if (!child->ActiveInHierarchy()) continue;
        if (auto* childRect = child->GetComponent<RectTransform>(); childRect && childRect->IsLaidOut())
            DrawNode(*childRect, ctx, alpha);
    }
    // Siblings drawn after this node must see the clip that was set before it.
    ctx.clip = savedClip;
    ctx.clipRect = savedRect;
}

Object* HitNode(RectTransform& rect, Vec2 p, bool blocked) {
    const UiParts& parts = rect.Parts();
    if (Active(parts.group)) {
        bool blocks = parts.group->BlocksRaycasts();
        // A blocked subtree is still searched, because a group further down that ignores its
        // parents can make its nodes hittable again.
        blocked = parts.group->IgnoreParentGroups() ? !blocks : blocked || !blocks;
    }
    if (Active(parts.mask) && !rect.ContainsScreenPoint(p)) return nullptr;

    const Object& object = rect.GetObject();
    // Counts down with an unsigned index: the test runs before the decrement, so the loop ends
    // cleanly at zero and handles no children.
    for (size_t i = object.ChildCount(); i-- > 0;) {
        Object* child = object.Child(i);
        if (!child->ActiveInHierarchy()) continue;
        if (auto* childRect = child->GetComponent<RectTransform>(); childRect && childRect->IsLaidOut())
            if (Object* hit = HitNode(*childRect, p, blocked)) return hit;
    }
    const Graphic* g = parts.graphic;
    if (!blocked && Active(g) && g->RaycastTarget() && rect.ContainsScreenPoint(p)) return &rect.GetObject();
    return nullptr;
}

// Draw order: parents before children, siblings in order.
void HitAll(RectTransform& rect, Vec2 p, bool blocked, int& depth,
            std::vector<std::pair<Object*, int>>& hits) {
    const UiParts& parts = rect.Parts();
    if (Active(parts.group)) {
        bool blocks = parts.group->BlocksRaycasts();
        blocked = parts.group->IgnoreParentGroups() ? !blocks : blocked || !blocks;
    }
    if (Active(parts.mask) && !rect.ContainsScreenPoint(p)) return;
    const Graphic* g = parts.graphic;
    // Each node that gets this far takes a number, hit or not, so a larger number means drawn
    // later. Subtrees cut off by a mask take none.
    const int mine = depth++;
    if (!blocked && Active(g) && g->RaycastTarget() && rect.ContainsScreenPoint(p))
        hits.emplace_back(&rect.GetObject(), mine);
    const Object& object = rect.GetObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Object* child = object.Child(i);
        if (!child->ActiveInHierarchy()) continue;
        if (auto* childRect = child->GetComponent<RectTransform>(); childRect && childRect->IsLaidOut())
            HitAll(*childRect, p, blocked, depth, hits);
    }
}

} // namespace

void RaycastCanvasAll(Canvas& canvas, Vec2 screen, std::vector<std::pair<Object*, int>>& hits) {
    RectTransform* root = canvas.RectIfAny();
    if (!canvas.RaycasterEnabled() || !root || !root->IsLaidOut()) return;
    int depth = 0;
    // Hits are appended without clearing the list, and the numbering starts at 0 on each call, so
    // depths compare only within one canvas.
    HitAll(*root, screen, false, depth, hits);
}

void DrawCanvas(Canvas& canvas, DrawContext& ctx) {
    RectTransform* root = canvas.RectIfAny();
    if (root && root->IsLaidOut()) DrawNode(*root, ctx, 1);
}

Object* RaycastCanvas(Canvas& canvas, Vec2 screen) {
    RectTransform* root = canvas.RectIfAny();
    if (!canvas.RaycasterEnabled() || !root || !root->IsLaidOut()) return nullptr;
    return HitNode(*root, screen, false);
}

} // namespace platform::ui
