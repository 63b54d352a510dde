// Loads every template and data asset under the content folder ($ORDWYN_CONTENT_DIR, else the
// repo's content/) and names each file that fails, with its first error.
#include "app/GameTypes.h"
#include "platform/resources/Resources.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

using platform::log::Level;
using platform::resources::Resources;

namespace {

class ContentCheck : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        resources = &Engine().Service<Resources>();
    }

    // Records `what` as failed, with the first error it logged, when it failed or logged errors.
    void Check(const std::string& what, bool ok) {
        std::string first;
        for (const auto& line : logs.Lines())
            if (line.level >= Level::Error) {
                first = line.text;
                break;
            }
        if (!ok || !first.empty()) failures.push_back(what + (first.empty() ? "" : ": " + first));
        logs.Clear();
    }

    std::string Report() const {
        std::string out = std::to_string(failures.size()) + " content file(s) failed:\n";
        for (const auto& f : failures)
            out += "  " + f + "\n";
        return out;
    }

    Resources* resources = nullptr;
    std::vector<std::string> failures;
};

} // namespace

TEST_F(ContentCheck, EveryTemplateInstantiates) {
    for (const std::string& path : resources->ListTemplates()) {
        // Built under a held object: the check reads the data and runs no component code.
        platform::Object* holder = Engine().CreateHeldObject("ContentCheck");
        bool ok = resources->InstantiateAll(path, holder).has_value();
        Engine().DestroyImmediate(holder);
        Check("templates/" + path + ".json", ok);
    }
    EXPECT_TRUE(failures.empty()) << Report();
}

TEST_F(ContentCheck, EveryAliasLeadsToATemplate) {
    std::vector<std::string> aliases = resources->AliasNames();
    Check("templates/aliases.json", true);
    for (const std::string& alias : aliases)
        Check("alias '" + alias + "'", resources->Exists(alias));
    EXPECT_TRUE(failures.empty()) << Report();
}

TEST_F(ContentCheck, EveryDataAssetLoads) {
    for (const std::string& path : resources->Assets().List())
        Check("data/" + path + ".json", resources->Assets().LoadAny(path));
    EXPECT_TRUE(failures.empty()) << Report();
}
