// Every way a template can be wrong: each is an error naming the file and the place, and leaves
// nothing in the scene and no component woken.
#include "platform/resources/ContentRoot.h"
#include "platform/resources/Resources.h"
#include "tests/platform/resources/TestTypes.h"

#include <fstream>

using platform::resources::ContentRoot;
using resources_test::Spinner;

namespace {

// Instantiates templates that are each broken in one way and checks that nothing is left of the
// attempt. Each row of the main table wants a null result, an error with its place, a closing line
// with the requested path, and unchanged object and wake counts. A scene with one bad object then
// shows that the same errors fail an asynchronous load. The last test checks the path rules
// directly on ContentRoot, without an engine or files.
class TemplateErrorsTest : public resources_test::ResourcesTest {};

// A plain C string, so the rows wrap the text after it in std::string; two C strings cannot be
// joined with +.
constexpr const char* kDir = " at fixtures/templates/Errors/";

} // namespace

TEST_F(TemplateErrorsTest, EachErrorNamesFileAndPlaceAndLeavesNothing) {
    struct Case {
        const char* path;
        std::string message;
        std::string where; // how the line ends
    };
    // The place names the file that holds the bad node, not the one asked for: Errors/CycleA is
    // reported in CycleB.json, where the nested path closes the loop, and Errors/Climb in
    // Parts/Climber.json. In "LateFailure" the third child is the bad one, so the nodes before it
    // must leave no trace either.
    const Case cases[] = {
        {"Errors/UnknownType", "unknown component type 'Spiner'",
         kDir + std::string("UnknownType.json: /components/0/type")},
        {"Errors/NoType", "a component needs a \"type\"", kDir + std::string("NoType.json: /components/0")},
        {"Errors/UnknownField", "unknown field 'sped' in Spinner",
         kDir + std::string("UnknownField.json: /children/0/components/0/sped")},
        {"Errors/WrongType", "wrong type for 'speed' in Spinner: expected a number, got \"fast\"",
         kDir + std::string("WrongType.json: /components/0/speed")},
        {"Errors/NodeField", "unknown field 'positon' in object node 'NodeField'",
         kDir + std::string("NodeField.json: /positon")},
        {"Errors/NoName", "an object node needs a \"name\" or a \"template\"",
         kDir + std::string("NoName.json: /children/0")},
        {"Errors/UnknownLayer", "expected a layer number 0..31 or a known layer name, got \"Nowhere\"",
         kDir + std::string("UnknownLayer.json: /layer")},
        {"Errors/Malformed",
         "malformed JSON at fixtures/templates/Errors/Malformed.json: line 4, column 18: ", ""},
        {"Errors/MissingNested",
         "no template 'Nowhere/Thing' (no file fixtures/templates/Nowhere/Thing.json)",
         kDir + std::string("MissingNested.json: /children/0/template")},
        {"Errors/CycleA", "template cycle: Errors/CycleA -> Errors/CycleB -> Errors/CycleA",
         kDir + std::string("CycleB.json: /children/0/template")},
        {"Errors/BadRef", "unresolved reference '../B': 'BadRef' has no child 'B'",
         kDir + std::string("BadRef.json: /children/0/components/0/target")},
        {"Errors/NoComponent", "unresolved reference '../Plain': 'NoComponent/Plain' has no Spinner",
         kDir + std::string("NoComponent.json: /children/1/components/0/spinner")},
        {"Errors/Climb", "unresolved reference '../Sibling': it climbs above the root of its template",
         kDir + std::string("Parts/Climber.json: /components/0/target")},
        {"Errors/EscapeNested",
         "template path '../../Outside' is refused: '..' would leave the content folder",
         kDir + std::string("EscapeNested.json: /children/0/template")},
        {"Errors/LateFailure", "wrong type for 'turns' in Spinner",
         kDir + std::string("LateFailure.json: /children/2/components/0/turns")},
        {"Scenes/Arena", "'Scenes/Arena' is a scene file with a list of objects, not a single template",
         " at fixtures/templates/Scenes/Arena.json: /objects"},
        {"Nowhere/Else", "no template 'Nowhere/Else'", "(no file fixtures/templates/Nowhere/Else.json)"},
        {"Loop/A", "alias cycle: Loop/A -> Loop/B -> Loop/A", "Loop/A"},
        {"../Secret", "template path '../Secret' is refused", "'..' would leave the content folder"},
        {"/etc/passwd", "template path '/etc/passwd' is refused", "absolute paths are not allowed"},
    };
    for (const Case& c : cases) {
        logs.Clear();
        // Taken anew for each row and compared as a difference, because the wake counter is static
        // and carries on from earlier tests.
        size_t before = ObjectCount();
        int wakes = Spinner::wakes;
        EXPECT_EQ(Res().Instantiate(c.path), nullptr) << c.path;
        EXPECT_TRUE(resources_test::HasError(logs, c.message, c.where))
            << c.path << ": wanted '" << c.message << "' ending '" << c.where << "'";
        // A second line names the path the caller used, which the error itself may not mention
        // when the fault lies in a nested file.
        EXPECT_TRUE(logs.Contains(std::string("template '") + c.path + "' was not instantiated")) << c.path;
        EXPECT_EQ(ObjectCount(), before) << c.path << " left objects behind";
        // Awake may have side effects that cannot be undone, so removing the objects afterwards
        // would not be enough: it must not run at all.
        EXPECT_EQ(Spinner::wakes, wakes) << c.path << " woke a component";
    }
}

TEST_F(TemplateErrorsTest, ABrokenSceneFailsItsLoad) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "templates/Scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it. The first object is valid, so the error has to point at
    // /objects/1.
    std::ofstream(dir.Path() / "templates/Scenes/Broken.json")
        << R"({"objects": [{"name": "Fine"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})";
    Res().SetContentRoot(dir.Path());
    auto load = Engine().Scenes().LoadSceneAsync("Broken");
    // The load is asynchronous, so its outcome is read only after the engine has stepped.
    Step(2);
    EXPECT_TRUE(load->Failed());
    // Errors show the last folder name of the content root and the path below it, not the full
    // path on disk. For the fixtures that name is "fixtures"; here it is the name of the temporary
    // folder.
    std::string file = dir.Path().filename().string() + "/templates/Scenes/Broken.json";
    EXPECT_TRUE(resources_test::HasError(logs, "unknown component type 'Nope'",
                                         file + ": /objects/1/components/0/type"));
    // The failed scene must not stay registered, although one of its objects was fine.
    EXPECT_EQ(Engine().Scenes().GetSceneByName("Broken"), nullptr);
}

TEST(ContentRootTest, RefusesPathsThatLeaveTheRootOrAreMalformed) {
    struct Case {
        std::string path;
        const char* problem; // null: accepted
    };
    // Only a whole ".." segment is refused, so "Level/..hidden" passes, while "Level/.." fails
    // even though it would end at the root. A trailing or doubled slash counts as an empty
    // segment. The last row passes the length 7 so that the string keeps its NUL; without it the
    // text would end at "Level" and be accepted.
    const Case cases[] = {
        {"Level/Sections/ph3", nullptr},     {"ph3", nullptr},
        {"Level/..hidden", nullptr},         {"", "empty"},
        {"/abs/path", "absolute"},           {"../up", "'..'"},
        {"Level/../../up", "'..'"},          {"Level/..", "'..'"},
        {"Level//ph3", "empty or '.'"},      {"./ph3", "empty or '.'"},
        {"Level/", "empty or '.'"},          {"Level\\ph3", "'\\'"},
        {std::string("Level\0x", 7), "NUL"},
    };
    for (const Case& c : cases) {
        auto problem = ContentRoot::ProblemWith(c.path);
        if (!c.problem) {
            EXPECT_FALSE(problem.has_value()) << c.path << ": " << problem.value_or("");
        } else {
            // Stops before the dereference below when a bad path was accepted.
            ASSERT_TRUE(problem.has_value()) << c.path;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << c.path << ": " << *problem;
        }
    }
}
