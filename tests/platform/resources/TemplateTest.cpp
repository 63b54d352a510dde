// Instantiating templates: trees, nested templates and their overrides, references, factories,
// aliases, caching and scenes.
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "tests/platform/resources/TestTypes.h"

#include <cstdlib>

using platform::Object;
using platform::Quat;
using platform::Vec3;
using resources_test::Looker;
using resources_test::Mode;
using resources_test::Spinner;

namespace {

// Instantiates fixture templates and checks the trees they build: names, order, transforms,
// component fields and references. Several tests turn on timing: the tree is built and its fields
// and references are set first, and Awake runs afterwards, which Looker records by noting what it
// saw. Others replace the source of a template with a factory, an alias or a different content
// root. The scene tests send the same kind of files through the engine's scene loader, which needs
// steps before its result can be read.
class TemplateTest : public resources_test::ResourcesTest {};

// Rotations are converted from Euler degrees, so they are compared with a small tolerance and not
// exactly.
bool Near(Quat a, Quat b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f &&
           std::abs(a.w - b.w) < 1e-5f;
}

// Checks the parts of the arrow that its users here share: tag, layer, the "Tip" child and the
// Spinner. Name, root position and scale are left to the callers, since a nested node or a variant
// may set them. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectArrow(Object& arrow) {
    EXPECT_EQ(arrow.Tag(), "Projectile");
    EXPECT_EQ(arrow.Layer(), 10);
    ASSERT_NE(arrow.Find("Tip"), nullptr);
    EXPECT_EQ(arrow.Find("Tip")->GetTransform().LocalPosition(), (Vec3{0, 0.5f, 0}));
    Spinner* s = arrow.GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 4);
    EXPECT_EQ(s->mode, Mode::Spin);
    EXPECT_EQ(s->tint, (platform::Color{1, 0, 0, 1}));
}

} // namespace

TEST_F(TemplateTest, BuildsTheTreeAndItsComponents) {
    Object* tree = Res().Instantiate("Basic/Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Name(), "Tree");
    EXPECT_TRUE(tree->ActiveInHierarchy());
    ASSERT_EQ(tree->ChildCount(), 3u);
    EXPECT_EQ(tree->Child(0)->Name(), "Eye"); // file order is sibling order
    Object* head = tree->Find("Body/Head");
    ASSERT_NE(head, nullptr);
    // Only the object's own flag is read here. "Head" is inactive but is still found by path and
    // can still be the target of a reference.
    EXPECT_FALSE(head->ActiveSelf());

    Object* wheel = tree->Find("Wheel");
    EXPECT_TRUE(Near(wheel->GetTransform().LocalRotation(), Quat::Euler({0, 0, 90})));
    EXPECT_EQ(wheel->GetTransform().LocalScale(), (Vec3{2, 2, 2}));
    Spinner* spinner = wheel->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
    EXPECT_EQ(spinner->turns, 3);
    // Written in the file as a path and resolved to the object built in this same tree.
    EXPECT_EQ(spinner->target.Get(), head);
    EXPECT_TRUE(spinner->awoken);
    EXPECT_FALSE(wheel->GetComponent<Looker>()->Enabled()); // "enabled": false
}

TEST_F(TemplateTest, AwakeSeesTheWholeTreeWithFieldsAndReferencesSet) {
    Object* tree = Res().Instantiate("Basic/Tree");
    ASSERT_NE(tree, nullptr);
    Looker* looker = tree->Find("Eye")->GetComponent<Looker>();
    // The Eye comes first, so its Awake runs before the Wheel's: the Wheel's fields were read already.
    EXPECT_FLOAT_EQ(looker->speedSeenInAwake, 2.5f);
    // Together with the speed above this pins the order: the Wheel's field was set, but its Awake
    // had not run yet.
    EXPECT_FALSE(looker->sawSpinnerAwake);
    EXPECT_EQ(looker->spinner.Get(), tree->Find("Wheel")->GetComponent<Spinner>());
    EXPECT_EQ(looker->self.Get(), tree->Find("Eye"));
    // The null entry keeps its slot, so the list has three items and the positions match the file.
    ASSERT_EQ(looker->others.size(), 3u);
    EXPECT_EQ(looker->others[0].Get(), tree);
    EXPECT_EQ(looker->others[1].Get(), tree->Find("Body/Head"));
    EXPECT_FALSE(looker->others[2]); // null
}

TEST_F(TemplateTest, UnderAParentTheTreeWakesWithTheParent) {
    Object* parent = Create("Holder");
    // With the parent inactive nothing below it is active in the hierarchy, so building the tree
    // must not wake anything yet.
    parent->SetActive(false);
    int wakes = Spinner::wakes;
    Object* tree = Res().Instantiate("Basic/Tree", parent);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Parent(), parent);
    EXPECT_EQ(Spinner::wakes, wakes);
    parent->SetActive(true);
    // Exactly one more, since the Wheel's Spinner wakes once, when the parent is switched on, and
    // not again for the instantiation.
    EXPECT_EQ(Spinner::wakes, wakes + 1);
    EXPECT_FLOAT_EQ(tree->Find("Eye")->GetComponent<Looker>()->speedSeenInAwake, 2.5f);
}

TEST_F(TemplateTest, NestedTemplatesTakeTheNodesOverrides) {
    Object* quiver = Res().Instantiate("Nested/Quiver");
    ASSERT_NE(quiver, nullptr);
    EXPECT_EQ(quiver->Name(), "Quiver");
    ASSERT_EQ(quiver->ChildCount(), 2u);

    // The first child takes the template's own name, which shows that a node may leave "name" out
    // when it gives a template.
    Object* plain = quiver->Child(0);
    EXPECT_EQ(plain->Name(), "Arrow");
    EXPECT_EQ(plain->GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    ExpectArrow(*plain);

    // The second node overrides name, active flag, position, layer and tag. Only what the node
    // names changes; the Spinner still comes from the template.
    Object* second = quiver->Child(1);
    EXPECT_EQ(second->Name(), "Second");
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->GetTransform().LocalPosition(), (Vec3{5, 0, 0}));
    EXPECT_EQ(second->Layer(), 3);
    EXPECT_EQ(second->Tag(), "Spare");
    EXPECT_FLOAT_EQ(second->GetComponent<Spinner>()->speed, 4); // untouched by the override
    // The node's own components and children are added to the instantiated root.
    ASSERT_EQ(second->ChildCount(), 2u);
    // The template's own children come first and those of the node follow, so adding "Feather"
    // does not shift "Tip".
    EXPECT_EQ(second->Child(0)->Name(), "Tip");
    EXPECT_EQ(second->Child(1)->Name(), "Feather");
    Looker* looker = second->GetComponent<Looker>();
    ASSERT_NE(looker, nullptr);
    // The Looker was added by the outer node, yet its reference finds the Spinner that the nested
    // template brought along.
    EXPECT_EQ(looker->spinner.Get(), second->GetComponent<Spinner>());
}

TEST_F(TemplateTest, ATemplateMayBeAVariantOfAnother) {
    Object* big = Res().Instantiate("Nested/Variant");
    ASSERT_NE(big, nullptr);
    // The root of this file is itself built from another template, so name and scale come from the
    // variant and the rest must still look like the arrow.
    EXPECT_EQ(big->Name(), "BigArrow");
    EXPECT_EQ(big->GetTransform().LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(big->GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    ExpectArrow(*big);
}

TEST_F(TemplateTest, ReferencesMayReachIntoANestedTemplate) {
    Object* root = Res().Instantiate("Refs/IntoNested");
    ASSERT_NE(root, nullptr);
    // The path passes through the root of the nested template into its child, so references can
    // only be resolved once the nested tree exists.
    EXPECT_EQ(root->Find("Aim")->GetComponent<Spinner>()->target.Get(), root->Find("Arrow/Tip"));
}

TEST_F(TemplateTest, FactoriesAnswerBeforeFilesAndNestLikeTemplates) {
    // A factory has to create its object under the parent it is handed. That is how the object
    // joins the tree being built and waits to wake with it.
    Res().RegisterFactory("Code/Beacon", [this](Object* parent) {
        Object* o = Engine().CreateObject("Beacon", parent);
        o->AddComponent<Spinner>()->speed = 9;
        return o;
    });
    EXPECT_TRUE(Res().Exists("Code/Beacon"));
    Object* alone = Res().Instantiate("Code/Beacon");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->Name(), "Beacon");

    Object* uses = Res().Instantiate("Uses/Beacon");
    ASSERT_NE(uses, nullptr);
    Object* beacon = uses->Find("Beacon");
    ASSERT_NE(beacon, nullptr);
    // The factory sets no position, so this value can only come from the node that uses it:
    // overrides apply to built objects as they do to files.
    EXPECT_EQ(beacon->GetTransform().LocalPosition(), (Vec3{0, 7, 0}));
    Looker* looker = uses->Find("Aim")->GetComponent<Looker>();
    EXPECT_EQ(looker->spinner.Get(), beacon->GetComponent<Spinner>());
    EXPECT_FLOAT_EQ(looker->speedSeenInAwake, 9); // the factory's object waited for the tree too
    EXPECT_FALSE(looker->sawSpinnerAwake);

    // This path also has a template file, whose root is called "Arrow". Getting "Coded" back
    // proves that the factory is asked first.
    Res().RegisterFactory("Basic/Arrow",
                          [this](Object* parent) { return Engine().CreateObject("Coded", parent); });
    Object* coded = Res().Instantiate("Basic/Arrow");
    ASSERT_NE(coded, nullptr);
    EXPECT_EQ(coded->Name(), "Coded");
}

TEST_F(TemplateTest, FactoriesThatBuildNothingOrElsewhereFail) {
    Res().RegisterFactory("Code/Null", [](Object*) -> Object* { return nullptr; });
    EXPECT_EQ(Res().Instantiate("Code/Null"), nullptr);
    EXPECT_TRUE(logs.Contains("the factory for template 'Code/Null' built nothing"));

    // Ignores the parent it is given, so the object lands outside the tree.
    Res().RegisterFactory("Code/Beacon", [this](Object*) { return Engine().CreateObject("Stray"); });
    size_t before = ObjectCount();
    EXPECT_EQ(Res().Instantiate("Uses/Beacon"), nullptr);
    EXPECT_TRUE(resources_test::HasError(logs, "built 'Stray' outside the parent it was given",
                                         " at fixtures/templates/Uses/Beacon.json: /children/1/template"));
    // The stray object was created outside the tree, so removing the tree alone would leave it
    // behind. The equal count shows that it is removed as well.
    EXPECT_EQ(ObjectCount(), before);
}

TEST_F(TemplateTest, AliasesFromCodeAndFromTheAliasesFile) {
    // No alias was added in this test, so this one comes from the aliases file of the content
    // root.
    Object* legacy = Res().Instantiate("Legacy/Arrow");
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->Name(), "Arrow"); // named after the file that built it
    ExpectArrow(*legacy);

    // Resolved in two steps or more: first to "Legacy/Arrow", then on to the file behind that.
    Res().AddAlias("Shortcut/Quick", "Legacy/Arrow"); // aliases may chain
    Object* quick = Res().Instantiate("Shortcut/Quick");
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->Name(), "Arrow");

    EXPECT_TRUE(Res().Exists("Shortcut/Quick"));
    // Exists answers false for a cycle or a missing file without logging an error, whereas
    // Instantiate reports both. The count below covers the whole test up to that point.
    EXPECT_FALSE(Res().Exists("Loop/A"));
    EXPECT_FALSE(Res().Exists("Nowhere/Thing"));
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);

    // The target is checked when the alias is added, so the refusal is logged at once and the
    // alias never takes effect.
    Res().AddAlias("Bad/Alias", "../Basic/Arrow");
    EXPECT_TRUE(logs.Contains("template alias 'Bad/Alias' -> '../Basic/Arrow' is refused"));
    EXPECT_FALSE(Res().Exists("Bad/Alias"));
}

TEST_F(TemplateTest, FilesAreParsedOnce) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "templates/Basic");
    std::filesystem::copy_file(resources_test::FixtureRoot() / "templates/Basic/Arrow.json",
                               dir.Path() / "templates/Basic/Arrow.json");
    Res().SetContentRoot(dir.Path());
    // This first call reads and parses the file; the later ones depend on what it leaves in the
    // cache.
    ASSERT_NE(Res().Instantiate("Basic/Arrow"), nullptr);
    std::filesystem::remove(dir.Path() / "templates/Basic/Arrow.json");
    Object* again = Res().Instantiate("Basic/Arrow");
    ASSERT_NE(again, nullptr);
    ExpectArrow(*again);
    // Exists also answers from what was parsed, not from the disk.
    EXPECT_TRUE(Res().Exists("Basic/Arrow"));

    // Even the same folder counts as new: the parsed files are dropped, and with the file deleted
    // the template is now missing.
    Res().SetContentRoot(dir.Path()); // a new root forgets what was parsed
    EXPECT_EQ(Res().Instantiate("Basic/Arrow"), nullptr);
    EXPECT_TRUE(logs.Contains("no template 'Basic/Arrow'"));
}

TEST_F(TemplateTest, TheContentRootComesFromTheEnvironmentUnlessSet) {
    const char* old = std::getenv("ORDWYN_CONTENT_DIR");
    // Copied because the pointer from getenv may become invalid when the variable is changed
    // below.
    std::string saved = old ? old : "";
    setenv("ORDWYN_CONTENT_DIR", resources_test::FixtureRoot().c_str(), 1);
    // An empty path withdraws the root that was set by code, so the environment is consulted
    // again.
    Res().SetContentRoot({});
    EXPECT_EQ(Res().ContentRootPath(), resources_test::FixtureRoot().lexically_normal());
    EXPECT_TRUE(Res().Exists("Basic/Arrow"));
    unsetenv("ORDWYN_CONTENT_DIR");
    Res().SetContentRoot({});
    // With neither a root set by code nor the variable, the content folder of the source tree is
    // used.
    EXPECT_EQ(Res().ContentRootPath(), std::filesystem::path(ORDWYN_SOURCE_DIR) / "content");
    // Restores the variable only if there was one. If not, it stays unset, as it was found, and
    // not set to an empty text.
    if (old) setenv("ORDWYN_CONTENT_DIR", saved.c_str(), 1);
}

TEST_F(TemplateTest, ScenesLoadFromSceneTemplates) {
    // The scene is asked for by its bare name and found as the template "Scenes/Arena".
    auto load = Engine().Scenes().LoadSceneAsync("Arena");
    Step(2);
    ASSERT_TRUE(load->IsDone());
    ASSERT_FALSE(load->Failed());
    platform::Scene& arena = Engine().Scenes().ActiveScene();
    EXPECT_EQ(arena.Name(), "Arena");
    ASSERT_EQ(arena.RootCount(), 2u);
    EXPECT_NE(arena.Find("Camera"), nullptr);
    Object* arrow = arena.Find("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveInHierarchy());
    EXPECT_TRUE(arrow->GetComponent<Spinner>()->awoken);

    auto solo = Engine().Scenes().LoadSceneAsync("Solo");
    Step(2);
    ASSERT_TRUE(solo->IsDone() && !solo->Failed());
    // The active scene is fetched again, because the earlier reference belongs to the scene before
    // this load.
    Object* root = Engine().Scenes().ActiveScene().Find("Solo");
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->GetComponent<Spinner>()->speed, 6);

    // An unknown scene still gives a handle, and the failure is read from it after stepping.
    auto missing = Engine().Scenes().LoadSceneAsync("Nowhere");
    Step(2);
    EXPECT_TRUE(missing->Failed());
}

TEST_F(TemplateTest, SceneFilesInstantiateAsAListOfRoots) {
    // The result is an optional list in file order. Instantiate refuses this same path, because a
    // scene file has no single root to return.
    auto roots = Res().InstantiateAll("Scenes/Arena");
    ASSERT_TRUE(roots.has_value());
    ASSERT_EQ(roots->size(), 2u);
    EXPECT_EQ((*roots)[0]->Name(), "Camera");
    EXPECT_EQ((*roots)[1]->Name(), "Arrow");
    // A file with a single template works here too and gives a list of one, so callers need not
    // know which kind they have.
    auto single = Res().InstantiateAll("Basic/Arrow");
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->size(), 1u);
}

TEST_F(TemplateTest, ComponentsReferenceDataAssets) {
    Object* wallet = Res().Instantiate("Uses/Wallet");
    ASSERT_NE(wallet, nullptr);
    const auto* currency = wallet->GetComponent<resources_test::Wallet>()->currency;
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->id, "gold");
    // The same address as a direct load: components share the cached asset and do not get copies
    // of their own.
    EXPECT_EQ(currency, Res().Load<resources_test::CurrencyData>("Currencies/Gold"));
}
