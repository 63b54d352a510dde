// Every component type the game registers is placed in some template the game loads: a class
// that content never places never runs for a player. The engine's own types (namespace
// platform) are left out, and so are the few markers below.
#include "app/GameTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "tests/support/Headless.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

struct RegisteredType {
    std::string name;    // the type name content uses
    std::string cppName; // the C++ class, namespace included
};

// The types no template holds, each with the reason: markers with no data, types the code makes
// at run time, and framework pieces that act only where code drives them. A type that belongs in
// content goes into content instead.
const std::set<std::string, std::less<>> kMarkers = {
    "RoutineRunner",                   // made by the project scope's code, as "RUNTIME-RoutineRunner"
    "Boot.GameScenePlaceholder",       // the boot's stand-in for a game scene; the real one replaced it
    "NewBehaviourScript",              // a marker with neither data nor behaviour
    "ContentSizeFitterUpdater",        // measured on a call from UI code; no screen has fitters to call
    "AutoRotator",                     // an editor-set spinner; coins turn by their own script
    "Follow",                          // an editor-set follower; the camera follows the crowd by its own
    "Motor",                           // moves only when code calls Move, and no game code does
    "UIScrollSnap",                    // pages only when an owner calls Initialize; no screen is a carousel
    "AnimatorTransition",              // needs a screen animator with open and close states; none has one
    "TweenUITransition",               // needs a tween animation, a type the game does not register
    "DebugLabel",                      // a developer overlay that code prints to; no game code does
    "FpsDisplay",                      // a developer overlay; the quality manager's own label shows fps
    "ReverseContentSizeFitter",        // fits only when a layout pass calls it; no screen has fitters
    "Rewards.ParticlesRewardReceiver", // listens to the rewards emitter, which no game code makes
    "UI.TargetedParticleSpawner",      // emits only when the reward receiver calls it
    "UI.UIParticleSystem",             // holds only the particles the spawner emits
};

std::string Demangled(const std::type_index& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The registry's component types that are the game's own, not the engine's.
std::vector<RegisteredType> GameTypes(const platform::resources::ComponentRegistry& registry) {
    std::vector<RegisteredType> out;
    for (const auto& entry : registry.Components()) {
        std::string cppName = Demangled(entry.type);
        if (!cppName.starts_with("platform::")) out.push_back({entry.name, std::move(cppName)});
    }
    return out;
}

void CollectTypes(const nlohmann::json& node, std::set<std::string, std::less<>>& placed) {
    if (!node.is_object()) return;
    if (auto components = node.find("components"); components != node.end() && components->is_array())
        for (const auto& component : *components)
            if (component.is_object() && component.contains("type") && component["type"].is_string())
                placed.insert(component["type"].get<std::string>());
    // A node's children, and a scene file's top-level objects.
    for (const char* key : {"children", "objects"})
        if (auto list = node.find(key); list != node.end() && list->is_array())
            for (const auto& child : *list)
                CollectTypes(child, placed);
}

// Every component type named in the templates under `root` (each file's whole tree).
std::set<std::string, std::less<>> PlacedTypes(const std::filesystem::path& root) {
    std::set<std::string, std::less<>> placed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        CollectTypes(document, placed);
    }
    return placed;
}

// The registered types placed nowhere, markers aside, by name.
std::vector<std::string> Unplaced(const std::vector<RegisteredType>& registered,
                                  const std::set<std::string, std::less<>>& placed,
                                  const std::set<std::string, std::less<>>& markers) {
    std::vector<std::string> out;
    for (const RegisteredType& type : registered)
        if (!placed.contains(type.name) && !markers.contains(type.name))
            out.push_back(type.name + " (" + type.cppName + ")");
    return out;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string out = std::to_string(names.size()) + " registered type(s) placed in no template:\n";
    for (const std::string& name : names)
        out += "  " + name + "\n";
    return out;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class PlacedTypesTest : public testing_support::HeadlessTest {};

} // namespace

// The check's own logic, on a small registry and a templates folder of four files.
TEST_F(PlacedTypesTest, FixtureRegistryListsExactlyTheUnplacedTypes) {
    testing_support::TempDir dir;
    const std::filesystem::path root = dir.Path() / "templates";
    WriteFile(root / "Scenes/Game.json", R"({"name": "Game", "components": [{"type": "Game.Installer"}],
        "children": [{"name": "World", "children": [{"template": "Props/Rock"},
                      {"name": "Deep", "components": [{"type": "Level.Gate"}]}]}]})");
    WriteFile(root / "Props/Rock.json", R"({"name": "Rock", "components": [{"type": "Level.Rock"}]})");
    WriteFile(root / "Scenes/Menu.json",
              R"({"objects": [{"name": "Spin", "components": [{"type": "Level.Spinner"}]}]})");
    WriteFile(root / "Broken.json", "{ not json");
    const std::vector<RegisteredType> registry = {
        {"Game.Installer", "Game::Installer"}, {"Level.Gate", "Level::Gate"},
        {"Level.Rock", "Level::Rock"},         {"Level.Coin", "Level::Coin"},
        {"Level.Tag", "Level::Tag"},           {"Level.Spinner", "Level::Spinner"},
    };
    const std::set<std::string, std::less<>> placed = PlacedTypes(root);
    EXPECT_EQ(placed, (std::set<std::string, std::less<>>{"Game.Installer", "Level.Gate", "Level.Rock",
                                                          "Level.Spinner"}));
    EXPECT_EQ(Unplaced(registry, placed, {"Level.Tag"}),
              (std::vector<std::string>{"Level.Coin (Level::Coin)"}));
    EXPECT_TRUE(Unplaced(registry, placed, {"Level.Tag", "Level.Coin"}).empty());
}

// The engine's own types are not the game's to place.
TEST_F(PlacedTypesTest, EngineTypesAreNotCounted) {
    auto& registry = platform::resources::ComponentRegistry::Instance();
    app::RegisterGameTypes(registry);
    std::vector<RegisteredType> types = GameTypes(registry);
    EXPECT_FALSE(types.empty());
    for (const RegisteredType& type : types)
        EXPECT_FALSE(type.cppName.starts_with("platform::")) << type.name;
    EXPECT_NE(std::ranges::find_if(types, [](const RegisteredType& t) { return t.name == "QvGameGlobals"; }),
              types.end());
}

TEST_F(PlacedTypesTest, EveryGameTypeIsPlacedInContent) {
    auto& registry = platform::resources::ComponentRegistry::Instance();
    app::RegisterGameTypes(registry);
    const std::filesystem::path root =
        Engine().Service<platform::resources::Resources>().ContentRootPath() / "templates";
    const std::vector<std::string> missing = Unplaced(GameTypes(registry), PlacedTypes(root), kMarkers);
    EXPECT_TRUE(missing.empty()) << Listed(missing);
}
