#pragma once
// Component and data asset types the resources tests instantiate from the fixture files.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/resources/Resources.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace resources_test {

enum class Mode { Idle, Spin, Wobble };

class Spinner : public platform::Component {
public:
    float speed = 1;
    int turns = 0;
    Mode mode = Mode::Idle;
    platform::Color tint{};
    platform::Handle<platform::Object> target;
    bool awoken = false;
    static inline int wakes = 0; // across all spinners: a failed build must wake none
    void Awake() override {
        awoken = true;
        ++wakes;
    }
};

// Reads a referenced sibling in Awake: the reference and the sibling's fields must be set by then.
class Looker : public platform::Component {
public:
    platform::Handle<Spinner> spinner;
    platform::Handle<platform::Object> self;
    std::vector<platform::Handle<platform::Object>> others;
    float speedSeenInAwake = -1;
    bool sawSpinnerAwake = false;
    void Awake() override {
        if (Spinner* s = spinner.Get()) {
            speedSeenInAwake = s->speed;
            sawSpinnerAwake = s->awoken;
        }
    }
};

struct CurrencyData {
    std::string id;
    int start = 0;
    platform::Color color{};
};

struct PowerData {
    std::string title;
    CurrencyData* cost = nullptr;
    std::vector<const CurrencyData*> rewards;
    const PowerData* next = nullptr;
};

// Holds an asset reference, as game components do.
class Wallet : public platform::Component {
public:
    const CurrencyData* currency = nullptr;
};

// Registers the types above and names layer 10 "Guy" (idempotent: every fixture calls it).
void RegisterTestTypes();

std::filesystem::path FixtureRoot();

// True when one error line holds `message` and ends with `where` (" at <file>: <pointer>").
bool HasError(const testing_support::LogCapture& logs, std::string_view message, std::string_view where);

// An engine with the resources service reading the fixture folder.
class ResourcesTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override;
    platform::resources::Resources& Res() { return *m_Resources; }
    // Every object of the active scene, counted through the whole tree.
    size_t ObjectCount();

private:
    platform::resources::Resources* m_Resources = nullptr;
};

} // namespace resources_test
