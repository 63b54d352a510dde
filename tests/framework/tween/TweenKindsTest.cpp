// What each tween kind writes to its target at a factor, and how kinds find their targets.
#include "framework/tween/RenderTweens.h"
#include "framework/tween/TransformTweens.h"
#include "framework/tween/UiTweens.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/framework/tween/TweenTestSupport.h"

#include <cmath>
#include <memory>

using namespace MBTweens;
using platform::Color;
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using tween_test::Exposed;
namespace ui = platform::ui;

namespace {

class TweenKindsTest : public tween_test::TweenTest {};

// A failure is reported at the lines in here, so `what` is needed to tell which call it came from.
// EXPECT lets the later checks of the test run on.
void ExpectVec2(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

TEST_F(TweenKindsTest, UiKindsDriveTheirNodeProperties) {
    Object* node = Create("Panel");
    // The rect, group and image are added before the tweens, because a tween without an assigned
    // target looks for one on its own object when it is added.
    auto* rect = node->AddComponent<ui::RectTransform>();
    auto* group = node->AddComponent<ui::CanvasGroup>();
    auto* image = node->AddComponent<ui::Image>();

    auto* uiPosition = node->AddComponent<Exposed<MBTweenUIPosition>>();
    EXPECT_EQ(uiPosition->target.Get(), rect) << "takes the own rect";
    // The rect takes two coordinates, so the z values 5 and 9 must have no effect. At 0.5 the
    // result is (50, -25).
    uiPosition->startPosition = {0, 0, 5};
    uiPosition->endPosition = {100, -50, 9};
    uiPosition->UpdateTweenWithFactor(0.5f);
    ExpectVec2(rect->AnchoredPosition(), {50, -25}, "UI position");
    // Beyond 1 the line is simply continued: 1.5 * 100 = 150 and 1.5 * -50 = -75. Easing that
    // overshoots depends on this.
    uiPosition->UpdateTweenWithFactor(1.5f);
    ExpectVec2(rect->AnchoredPosition(), {150, -75}, "UI position is not clamped");

    auto* rectPosition = node->AddComponent<Exposed<MBTweenRectTransformPosition>>();
    rectPosition->startPosition = {10, 10};
    rectPosition->endPosition = {20, 30};
    // x is 10 + 0.25 * 10 = 12.5 and y is 10 + 0.25 * 20 = 15. This tween writes the same rect as
    // the one before, so each check has to follow its own update directly.
    rectPosition->UpdateTweenWithFactor(0.25f);
    ExpectVec2(rect->AnchoredPosition(), {12.5f, 15}, "rect position");

    auto* size = node->AddComponent<Exposed<MBTweenRectTransformSize>>();
    size->startSize = {100, 100};
    size->endSize = {200, 50};
    size->UpdateTweenWithFactor(0.5f);
    ExpectVec2(rect->SizeDelta(), {150, 75}, "size");
    // Unlike the positions, a size stops at its end value, so overshooting easing is cut off here.
    size->UpdateTweenWithFactor(2);
    ExpectVec2(rect->SizeDelta(), {200, 50}, "size is clamped");

    auto* fade = node->AddComponent<Exposed<MBTweenCanvasGroup>>();
    fade->target = group;
    // No start or end alpha is set, so this also fixes the default range of 0 to 1.
    fade->UpdateTweenWithFactor(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);

    auto* fill = node->AddComponent<Exposed<MBTweenImageFill>>();
    EXPECT_EQ(fill->target.Get(), image) << "takes the own image";
    // A falling range: 1 + 0.75 * (0 - 1) = 0.25.
    fill->startFill = 1;
    fill->endFill = 0;
    fill->UpdateTweenWithFactor(0.75f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);

    Object* labelNode = Create("Label", node);
    auto* label = labelNode->AddComponent<ui::Text>();
    // The tween sits on the parent and the text on the child, so the target has to be assigned by
    // hand.
    auto* textColor = node->AddComponent<Exposed<MBTweenTextColor>>();
    textColor->target = label;
    textColor->startColor = {0, 0, 0, 1};
    textColor->endColor = {1, 0.5f, 0, 0};
    textColor->UpdateTweenWithFactor(0.5f);
    ExpectColor(label->GetColor(), {0.5f, 0.25f, 0, 0.5f}, "text colour");
    // Clamping works below 0 as well: -1 gives exactly the start colour.
    textColor->UpdateTweenWithFactor(-1);
    ExpectColor(label->GetColor(), {0, 0, 0, 1}, "text colour is clamped");
}

TEST_F(TweenKindsTest, SmoothCanvasGroupStartsFromThePresentAlpha) {
    Object* node = Create("Panel");
    auto* group = node->AddComponent<ui::CanvasGroup>();
    group->SetAlpha(0.75f);
    auto* fade = node->AddComponent<MBTweenCanvasGroup>();
    fade->target = group;
    fade->smooth = true;
    fade->SetEndState(0, 1);
    // On the default range of 0 to 1 the present alpha is itself the factor, so the fade starts at
    // 0.75 instead of jumping back to 0.
    EXPECT_FLOAT_EQ(fade->TweenFactor(), 0.75f);
    fade->SetEndStateImmediately();
    fade->SetBeginState(0, 1); // at rest at the end: starts from the end
    EXPECT_FLOAT_EQ(fade->TweenFactor(), 1);
}

TEST_F(TweenKindsTest, PositionUsesTheAnchoredPositionOfARectTarget) {
    Object* world = Create("World");
    auto* local = world->AddComponent<Exposed<MBTweenPosition>>();
    EXPECT_FALSE(local->useAnchorTarget);
    local->startPosition = {0, 0, 0};
    local->endPosition = {2, 4, 6};
    local->UpdateTweenWithFactor(0.5f);
    // z is the coordinate to check, since an anchored position could not carry it: 0 + 0.5 * 6 =
    // 3.
    EXPECT_FLOAT_EQ(world->GetTransform().LocalPosition().z, 3);

    Object* panel = Create("Panel");
    panel->SetActive(false); // wake after the rect is there, as content does
    auto* rect = panel->AddComponent<ui::RectTransform>();
    auto* anchored = panel->AddComponent<Exposed<MBTweenPosition>>();
    panel->SetActive(true);
    // The switch to the anchored position is made by the tween at wake-up, when it finds a rect on
    // its object; nothing here sets the flag.
    EXPECT_TRUE(anchored->useAnchorTarget);
    EXPECT_EQ(anchored->anchorTarget.Get(), rect);
    anchored->startPosition = {0, 0, 0};
    anchored->endPosition = {10, 20, 30};
    anchored->UpdateTweenWithFactor(0.5f);
    ExpectVec2(rect->AnchoredPosition(), {5, 10}, "anchored");
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().z, 0) << "the node itself is not moved";

    // A quarter of the way in x and y, yet the factor is not 0.25. The end z of 30 still counts in
    // the full length: sqrt(31.25) / sqrt(1400) is about 0.149.
    rect->SetAnchoredPosition({2.5f, 5});
    anchored->smooth = true;
    anchored->SetEndState(0, 1);
    EXPECT_NEAR(anchored->TweenFactor(), std::sqrt(2.5f * 2.5f + 25) / std::sqrt(100.0f + 400 + 900), 1e-5f)
        << "smooth distance uses the anchored position with z = 0";
}

TEST_F(TweenKindsTest, TransformKindsScaleMoveAndRotate) {
    Object* node = Create("Node");
    Object* other = Create("Other");
    auto* batch = node->AddComponent<Exposed<MBTweenBatchScale>>();
    // The list holds only the further targets. The tween's own object is scaled along with them,
    // here both to 1 + 0.5 * 2 = 2.
    batch->otherTarget = {other};
    batch->startScale = {1, 1, 1};
    batch->endScale = {3, 3, 3};
    batch->UpdateTweenWithFactor(0.5f);
    EXPECT_FLOAT_EQ(node->GetTransform().LocalScale().y, 2);
    EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().y, 2);

    Object* parent = Create("Parent");
    // The offset parent separates world from local space: world x = 5 under a parent at 100 means
    // local x = 5 - 100 = -95.
    parent->GetTransform().SetLocalPosition({100, 0, 0});
    Object* child = Create("Child", parent);
    auto* global = child->AddComponent<Exposed<MBTweenPositionGlobal>>();
    Vec3 reported{};
    // The callback gets the position that was written, in world space, so it must report 5 and not
    // -95.
    global->OnUpdateValue = [&](Vec3 p) { reported = p; };
    global->startPosition = {0, 0, 0};
    global->endPosition = {10, 0, 0};
    global->UpdateTweenWithFactor(0.5f);
    EXPECT_NEAR(child->GetTransform().Position().x, 5, 1e-4f);
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, -95, 1e-4f);
    EXPECT_NEAR(reported.x, 5, 1e-4f);

    // Halfway from 0 to 270 degrees: one rotation goes the short way, angle by angle goes the long way.
    Object* spinner = Create("Spinner");
    auto* rotation = spinner->AddComponent<Exposed<MBTweenRotation>>();
    // As an orientation, 270 degrees equals -90, so halfway along the short way is -45.
    rotation->startRotation = {0, 0, 0};
    rotation->endRotation = {0, 270, 0};
    rotation->UpdateTweenWithFactor(0.5f);
    // Turning a unit vector compares what the rotations do, since two quaternions or angle triples
    // can differ and still mean the same turn. A turn about y leaves y alone, so x and z are
    // enough.
    Vec3 viaRotation = spinner->GetTransform().LocalRotation() * Vec3{1, 0, 0};
    Vec3 shortWay = platform::Quat::Euler({0, -45, 0}) * Vec3{1, 0, 0};
    EXPECT_NEAR(viaRotation.x, shortWay.x, 1e-4f);
    EXPECT_NEAR(viaRotation.z, shortWay.z, 1e-4f);

    auto* eulers = spinner->AddComponent<Exposed<MBTweenRotationEulers>>();
    eulers->startRotation = {0, 0, 0};
    eulers->endRotation = {0, 270, 0};
    // The blend runs over the plain angles, half of 270 = 135. Use this kind where a turn has to
    // cover more than 180 degrees.
    eulers->UpdateTweenWithFactor(0.5f);
    Vec3 viaEulers = spinner->GetTransform().LocalRotation() * Vec3{1, 0, 0};
    Vec3 expected = platform::Quat::Euler({0, 135, 0}) * Vec3{1, 0, 0};
    EXPECT_NEAR(viaEulers.x, expected.x, 1e-4f);
    EXPECT_NEAR(viaEulers.z, expected.z, 1e-4f);
}

TEST_F(TweenKindsTest, ColourKindsWriteGraphicsAndMaterials) {
    Object* node = Create("Badge");
    // Inactive until the image is there, so the tween wakes with a graphic to find.
    node->SetActive(false);
    auto* image = node->AddComponent<ui::Image>();
    auto* color = node->AddComponent<Exposed<MBTweenColor>>();
    node->SetActive(true);
    EXPECT_EQ(color->uiGraphicElement.Get(), image) << "found on the own object";
    auto material = std::make_shared<platform::render::Material>("Tint");
    // The materials are driven in addition to the graphic, not instead of it: one update must
    // colour both.
    color->materials = {material};
    color->startColor = {0, 0, 0, 0};
    color->endColor = {1, 1, 1, 1};
    color->UpdateTweenWithFactor(0.5f);
    ExpectColor(image->GetColor(), {0.5f, 0.5f, 0.5f, 0.5f}, "graphic");
    ExpectColor(material->MainColor(), {0.5f, 0.5f, 0.5f, 0.5f}, "material");
    color->UpdateTweenWithFactor(3);
    ExpectColor(image->GetColor(), {1, 1, 1, 1}, "clamped");

    auto* named = node->AddComponent<Exposed<MBTweenMaterialColor>>();
    named->materials = {material};
    named->colorShaderName = "_EmissionColor";
    named->startColor = {0, 0, 0, 1};
    named->endColor = {0, 1, 0, 1};
    // Green is 0.25 * 1 = 0.25, and alpha stays at 1 because both ends have it.
    named->UpdateTweenWithFactor(0.25f);
    ExpectColor(material->GetColor("_EmissionColor"), {0, 0.25f, 0, 1}, "named property");
}

// Shader kinds write the named parameter into each renderer's own material: the shared one, and
// every other object drawn with it, stay as they were.
TEST_F(TweenKindsTest, ShaderKindsWriteEachRenderersOwnMaterial) {
    auto shared = std::make_shared<platform::render::Material>("Stone");
    shared->SetFloat("_Glow", 0);
    // All renderers made here start on the one shared material, so a write into it would show on
    // each of them.
    auto makeRenderer = [&](const char* name) {
        auto* r = Create(name)->AddComponent<platform::render::MeshRenderer>();
        r->SetSharedMaterial(shared);
        return r;
    };
    auto* first = makeRenderer("First");
    auto* second = makeRenderer("Second");
    // Not given to any tween: it stands for the other objects drawn with the same material.
    auto* bystander = makeRenderer("Bystander");

    auto* color = Create("Flash")->AddComponent<Exposed<MBTweenShaderColor>>();
    color->renderers = {first, second};
    color->SetPropertyName("_EmissionColor");
    color->startColor = {0, 0, 0, 1};
    color->endColor = {1, 0, 0, 1};
    color->UpdateTweenWithFactor(0.5f);
    ExpectColor(first->SharedMaterial()->GetColor("_EmissionColor"), {0.5f, 0, 0, 1}, "first");
    ExpectColor(second->SharedMaterial()->GetColor("_EmissionColor"), {0.5f, 0, 0, 1}, "second");
    // After the update SharedMaterial() returns the renderer's own copy, so it has to differ from
    // `shared` and from the copy of the other renderer.
    EXPECT_NE(first->SharedMaterial(), shared);
    EXPECT_NE(first->SharedMaterial(), second->SharedMaterial());
    ExpectColor(shared->GetColor("_EmissionColor"), bystander->SharedMaterial()->GetColor("_EmissionColor"),
                "the shared material is left alone");
    // The comparison with the bystander alone would pass even if the shared material had been
    // written, since both sides read the same object. This check rules that out.
    EXPECT_NE(shared->GetColor("_EmissionColor").r, 0.5f);
    EXPECT_EQ(bystander->SharedMaterial(), shared);
    color->UpdateTweenWithFactor(2);
    ExpectColor(first->SharedMaterial()->GetColor("_EmissionColor"), {1, 0, 0, 1}, "clamped");

    auto* glow = Create("Glow")->AddComponent<Exposed<MBTweenShaderFloat>>();
    glow->renderers = {first, platform::Handle<platform::render::MeshRenderer>()}; // a missing one is skipped
    glow->SetPropertyName("_Glow");
    glow->startParam = 2;
    glow->endParam = 4;
    // 2 + 0.25 * (4 - 2) = 2.5. The empty handle in the list must not keep the valid renderer from
    // being written.
    glow->UpdateTweenWithFactor(0.25f);
    EXPECT_FLOAT_EQ(first->SharedMaterial()->GetFloat("_Glow"), 2.5f);
    glow->SetPropertyName("_Other"); // a new name is looked up again
    glow->UpdateTweenWithFactor(1);
    EXPECT_FLOAT_EQ(first->SharedMaterial()->GetFloat("_Other"), 4);
    // Still the 0 set at the top, after two tweens have written to renderers that began on this
    // material.
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 0);
}

TEST_F(TweenKindsTest, CameraAndLayoutKinds) {
    Object* eye = Create("Eye");
    auto* camera = eye->AddComponent<platform::render::Camera>();
    auto& fov = MBTweenFOV::ChangeFOVTo(*camera, 90, 1);
    // Read before any frame, while the camera still has the view angle that the shortcut took as
    // its start.
    EXPECT_FLOAT_EQ(fov.startFOV, camera->FieldOfView());
    StepSeconds(0.5);
    // 75 is halfway to 90 from a start of 60. A frame moves the angle by 30 / 60 = 0.5 degrees, so
    // 0.6 allows for one frame.
    EXPECT_NEAR(camera->FieldOfView(), 75, 0.6f);

    Object* cell = Create("Cell");
    auto* element = cell->AddComponent<ui::LayoutElement>();
    element->SetMinWidth(7);
    element->SetMinHeight(8);
    auto* layout = cell->AddComponent<Exposed<MBTweenLayoutElement>>();
    EXPECT_EQ(layout->target.Get(), element);
    layout->startPrefrred = {100, 50};
    layout->endPrefrred = {200, 150};
    // Equal ends mean that this pair is not driven. If it were, the element's own 7 and 8 would be
    // overwritten with 1.
    layout->startMin = layout->endMin = {1, 1}; // unchanged pair: left alone
    layout->UpdateTweenWithFactor(0.5f);
    EXPECT_FLOAT_EQ(element->PreferredWidth(), 150);
    EXPECT_FLOAT_EQ(element->PreferredHeight(), 100);
    EXPECT_FLOAT_EQ(element->MinWidth(), 7);
    EXPECT_FLOAT_EQ(element->MinHeight(), 8);
}

TEST_F(TweenKindsTest, SpriteIndexFollowsTheFactor) {
    struct Case {
        float factor;
        size_t count;
        int expected;
    };
    // Inside [0, 1) the index is factor * count rounded down: 0.24 * 4 = 0.96 gives 0 and 0.99 * 4
    // = 3.96 gives 3. Factors of 1 and above or below 0 give the first sprite, so a finished run
    // shows sprite 0 and not the last one. With no sprites the result is -1, which must not be
    // used as an index.
    const Case cases[] = {
        {0, 4, 0},     {0.24f, 4, 0}, {0.25f, 4, 1}, {0.5f, 4, 2},  {0.75f, 4, 3},
        {0.99f, 4, 3}, {1, 4, 0},     {1.7f, 4, 0},  {-0.3f, 4, 0}, {0.5f, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MBTweenSpriteAnimation::SpriteIndex(c.factor, c.count), c.expected)
            << "factor " << c.factor << " of " << c.count;

    Object* node = Create("Flipbook");
    auto* image = node->AddComponent<ui::Image>();
    auto* flip = node->AddComponent<Exposed<MBTweenSpriteAnimation>>();
    flip->targetImage = image;
    for (int i = 0; i < 4; ++i) {
        ui::Sprite sprite;
        // The ids start at 10, so the texture tells which sprite was picked: 0.8 * 4 = 3.2 gives
        // index 3 and texture 13.
        sprite.texture = static_cast<platform::render::TextureId>(10 + i);
        flip->sprites.push_back(sprite);
    }
    flip->UpdateTweenWithFactor(0.8f);
    EXPECT_EQ(image->GetSprite().texture, 13u);
}

TEST_F(TweenKindsTest, MissingTargetIsLoggedOnceAndLeavesThingsAlone) {
    Object* node = Create("Lonely");
    // The object has no canvas group and no target is assigned, so both the search and the update
    // come up empty.
    auto* fade = node->AddComponent<Exposed<MBTweenCanvasGroup>>();
    fade->UpdateTweenWithFactor(0.5f);
    fade->UpdateTweenWithFactor(0.7f);
    // Two updates but one error: a running tween updates in every frame and would otherwise flood
    // the log.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 1);
    EXPECT_TRUE(logs.Contains("MBTweenCanvasGroup on 'Lonely' has no target"));
}

TEST_F(TweenKindsTest, ShortcutsStartFromThePresentValue) {
    Object* node = Create("Mover");
    node->GetTransform().SetLocalScale({2, 2, 2});
    MBTweenScale& scale = MBTweenScale::ScaleTo(*node, {4, 4, 4}, 1, 0.5f);
    EXPECT_FLOAT_EQ(scale.startScale.x, 2);
    EXPECT_FLOAT_EQ(scale.delay, 0.5f);
    // Addresses are compared because a second tween on the same node would fight the first over
    // the scale.
    EXPECT_EQ(&MBTweenScale::ScaleTo(*node, {1, 1, 1}, 1), &scale) << "reuses the tween on the node";

    node->GetTransform().SetLocalPosition({1, 0, 0});
    int oldListener = 0;
    // This tween exists with a listener before the shortcut is called, so MoveTo finds it on the
    // node and has to clear its events.
    auto* move = node->AddComponent<MBTweenPosition>();
    move->OnEndStateSet.Add([&] { ++oldListener; });
    MBTweenPosition::MoveTo(*node, {3, 0, 0}, 0.5f, 0);
    // Long enough for the 0.5 s move to end, so a listener still bound would have been called by
    // now.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(node->GetTransform().LocalPosition().x, 3);
    EXPECT_EQ(oldListener, 0) << "the shortcut drops listeners bound before";

    node->GetTransform().SetLocalEulerAngles({0, -90, 0});
    MBTweenRotationEulers& turn = MBTweenRotationEulers::RotateTo(*node, {0, 0, 0}, 1);
    // The -90 set above is read back as 270. Since this kind blends plain angles, the turn to 0
    // covers 270 degrees and not 90.
    EXPECT_NEAR(turn.startRotation.y, 270, 1e-3f) << "present angles in [0, 360)";
}

} // namespace
