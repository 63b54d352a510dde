/*
 * Sets up the resource tests: it teaches the component registry how to fill each test type, and
 * offers helpers that search captured log lines and count live objects. Each registered lambda
 * pairs a field name with a member, and the call chosen fits the member: Read for plain values,
 * ReadRef for handles, ReadAsset for pointers to data assets. SetUp registers the types first and
 * then points the resources service at the fixture folder, so both are in place when a test body
 * runs.
 */
#include "tests/platform/resources/TestTypes.h"

#include "platform/core/Engine.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/LayerNames.h"

#include <array>

namespace resources_test {

using platform::resources::ComponentRegistry;
using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {
// Names the reader accepts for "mode". A new Mode value needs a row here and a larger array size.
constexpr std::array<EnumName<Mode>, 3> kModes{
    {{"Idle", Mode::Idle}, {"Spin", Mode::Spin}, {"Wobble", Mode::Wobble}}};
}

void RegisterTestTypes() {
    platform::resources::LayerNames::Instance().Set(10, "Guy");
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Spinner>("Spinner", [](Spinner& c, FieldReader& f) {
        f.Read("speed", c.speed);
        f.Read("turns", c.turns);
        f.Read("mode", c.mode, kModes);
        f.Read("tint", c.tint);
        f.ReadRef("target", c.target);
    });
    registry.Register<Looker>("Looker", [](Looker& c, FieldReader& f) {
        f.ReadRef("spinner", c.spinner);
        f.ReadRef("self", c.self);
        f.ReadRefs("others", c.others);
    });
    registry.Register<Wallet>("Wallet",
                              [](Wallet& c, FieldReader& f) { f.ReadAsset("currency", c.currency); });
    registry.RegisterAsset<CurrencyData>("CurrencyData", [](CurrencyData& d, FieldReader& f) {
        f.Read("id", d.id);
        f.Read("start", d.start);
        f.Read("color", d.color);
    });
    registry.RegisterAsset<PowerData>("PowerData", [](PowerData& d, FieldReader& f) {
        f.Read("title", d.title);
        f.ReadAsset("cost", d.cost);
        f.ReadAssets("rewards", d.rewards);
        f.ReadAsset("next", d.next);
    });
}

std::filesystem::path FixtureRoot() {
    return std::filesystem::path(ORDWYN_SOURCE_DIR) / "tests/platform/resources/fixtures";
}

bool HasError(const testing_support::LogCapture& logs, std::string_view message, std::string_view where) {
    // Both conditions must hold on one line, so two separate errors cannot add up to a match.
    // Matching the end keeps a place ending in "/items/1" from matching a line that ends in
    // "/items/10".
    for (const auto& line : logs.Lines())
        if (line.level >= platform::log::Level::Error && line.text.find(message) != std::string::npos &&
            line.text.ends_with(where))
            return true;
    return false;
}

void ResourcesTest::SetUp() {
    // The base goes first, before anything here asks for Engine().
    HeadlessTest::SetUp();
    RegisterTestTypes();
    m_Resources = &Engine().Service<platform::resources::Resources>();
    m_Resources->SetContentRoot(FixtureRoot());
}

namespace {
size_t CountTree(const platform::Object& o) {
    // Starts at 1 for the object itself: a leaf gives 1, a parent with two leaves gives 3.
    size_t n = 1;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        n += CountTree(*o.Child(i));
    return n;
}
} // namespace

size_t ResourcesTest::ObjectCount() {
    size_t n = 0;
    for (platform::Object* root : Engine().Scenes().ActiveScene().RootObjects())
        n += CountTree(*root);
    return n;
}

} // namespace resources_test
