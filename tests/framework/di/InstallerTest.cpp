// Scope composition by installers, the project scope and teardown, on headless scenes.
#include "framework/di/Installer.h"
#include "framework/di/AutoInjector.h"
#include "framework/di/Binding.h"
#include "framework/di/FrameworkStart.h"
#include "framework/di/ProjectContext.h"
#include "framework/log/GameLog.h"
#include "tests/support/Headless.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Corvane::InjectionFramework;
using platform::Object;

namespace {

// The services are created by the container and have no way to reach the fixture, so they write
// through this pointer. It is set in SetUp and cleared in TearDown, and Note needs it to be set.
std::vector<std::string>* g_Journal = nullptr;
void Note(const std::string& entry) {
    g_Journal->push_back(entry);
}

class IProjectService {
public:
    virtual ~IProjectService() = default;
};

// Told and disposed services, one per scope.
template <const char* Name> class Service : public IInjected, public IDisposable {
public:
    void OnInjected() override { Note(std::string(Name) + ".OnInjected"); }
    void Dispose() override { Note(std::string(Name) + ".Dispose"); }
};
// A string literal cannot be a template argument, so the names are arrays with static storage.
constexpr char kProjectService[] = "ProjectService";
constexpr char kConfigService[] = "ConfigService";

class ProjectService : public IInjectable, public Service<kProjectService>, public IProjectService {
    CORVANE_INJECTABLE(ProjectService, d) { d.Implements<IProjectService>(); }
};
// Has no list of its own, so it is found under its own class only.
class ConfigService : public Service<kConfigService> {};

class BootService : public IInjectable, public IInjected, public IDisposable {
    // The dependency comes from the project scope, so filling it works only once that scope has
    // been composed.
    CORVANE_INJECTABLE(BootService, d) { d.Field(&BootService::project); }
    void OnInjected() override {
        // The text depends on the field, so being told before being filled would show up in the
        // journal as a different entry.
        Note(project ? "BootService.OnInjected" : "BootService.OnInjected without project");
    }
    void Dispose() override { Note("BootService.Dispose"); }
    IProjectService* project = nullptr;
};

// A scene component with a dependency; never bound, only injected.
class Screen : public platform::Component, public IInjectable, public IInjected {
    CORVANE_INJECTABLE(Screen, d) { d.Field(&Screen::boot); }
    void OnInjected() override { Note(boot ? "Screen.OnInjected" : "Screen.OnInjected without boot"); }
    BootService* boot = nullptr;
};

// The project scope's installer, which the fixture's template instantiator puts on a new object.
class ProjectInstaller : public Installer {
protected:
    void Setup() override {
        Note("ProjectInstaller.Setup");
        FromNew<ProjectService>();
    }
    void PostSetup() override { Note("ProjectInstaller.PostSetup"); }
};

class BootInstaller : public Installer {
protected:
    void Setup() override {
        // Looks the project service up during Setup, before any field is filled, to show that the
        // project scope is complete by then.
        Note(HasBinding<IProjectService>() ? "BootInstaller.Setup" : "BootInstaller.Setup without project");
        FromNew<BootService>();
    }
    void PostSetup() override { Note("BootInstaller.PostSetup"); }
    void PreDestroy() override { Note("BootInstaller.PreDestroy"); }
};

class ConfigInstaller : public Installer {
protected:
    void Setup() override {
        Note("ConfigInstaller.Setup");
        // Bound under an id, so the lookups of this service have to pass "config" too.
        FromNew<ConfigService>("config");
    }
    void PostSetup() override { Note("ConfigInstaller.PostSetup"); }
    void PreDestroy() override { Note("ConfigInstaller.PreDestroy"); }
};

// Writes nothing to the journal, so its presence can only be checked through the container.
class CastleService {};

// A component listed in a Binding, with a dependency of its own.
class FakeCamera : public platform::Component, public IInjectable, public IInjected {
    CORVANE_INJECTABLE(FakeCamera, d) { d.Field(&FakeCamera::container); }
    void OnInjected() override { ++told; }
    DiContainer* container = nullptr;
    int told = 0;
};
class Marker : public platform::Component, public IInjected {
public:
    void OnInjected() override { ++told; }
    int told = 0;
};
class CountingService : public IInjected, public IDisposable {
public:
    void OnInjected() override { Note("CountingService.OnInjected"); }
    void Dispose() override { Note("CountingService.Dispose"); }
};

// Binds nothing itself; what ends up bound or injected in its scene comes from the walk over the
// scene's objects.
class SceneInstaller : public Installer {
protected:
    void Setup() override {}
};
class TwiceInstaller : public Installer {
protected:
    // FromNew has already bound the object it returns, so this files the same object a second
    // time.
    void Setup() override { BindObject(FromNew<CountingService>()); }
};
class FailingInstaller : public Installer {
protected:
    void Setup() override {
        FromNew<ConfigService>("config");
        // Throws, since no test with this installer binds a CastleService. The note after it must
        // never appear, while the service bound before it stays.
        GetBinding<CastleService>();
        Note("FailingInstaller.after lookup");
    }
    void PostSetup() override { Note("FailingInstaller.PostSetup"); }
};
class CastleInstaller : public Installer {
protected:
    void Setup() override { FromNew<CastleService>(); }
};

// Kept across loads, it builds a tree of its own (as the project scope builds the UI frame and
// its first screens) and has it injected with the scope.
class BuildingInstaller : public Installer {
protected:
    void Setup() override {
        // The tree hangs under the installer's own object and so shares its place in the
        // persistent scene.
        Object* tree = GetEngine().CreateObject("[Tree]", &GetObject());
        screen = GetEngine().CreateObject("Screen", tree)->AddComponent<Screen>();
        QueueForInjection(*tree);
        FromNew<BootService>(); // bound after the tree is queued: the tree still gets it
    }

public:
    // Gives the test access to the screen, whose field shows whether the queued tree was filled.
    Screen* screen = nullptr;
};

// Composition is watched from two sides: the journal has what installers and services did, and the
// captured log has the "[Injection] " lines. Adding an installer to an active object first
// composes the project scope, if that was not tried yet, and then runs its Setup, the injections
// and PostSetup. All scopes file into the one container of the project context.
class InstallerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_Journal = &journal;
        framework::Start(Engine());
        // These tests read the "[Injection]" lines, which a release build does not log.
        Corvane::Utility::LogWrapper::GameLog::SetLogLevel(Corvane::Utility::LogWrapper::GameLogLevel::Info);
        // Takes the place of the resource lookup. It counts each request, including those it
        // refuses, and returns null for an unknown path or when a test has switched the template
        // off.
        ProjectContext::SetTemplateInstantiator([this](std::string_view path, Object* parent) -> Object* {
            ++instantiations;
            if (path != "ProjectInstaller" || !withProjectTemplate) return nullptr;
            Object* root = Engine().CreateHeldObject("ProjectInstaller", parent);
            root->AddComponent<ProjectInstaller>();
            // The installer is added while the root is held, so it is already on the object when
            // the root is released.
            Engine().Release(*root);
            return root;
        });
    }
    void TearDown() override {
        // Goes first, because services disposed along with the engine still write to the journal
        // through Note.
        HeadlessTest::TearDown(); // the project scope goes with the engine
        // The callback captures this fixture and must not outlive it.
        ProjectContext::SetTemplateInstantiator(nullptr);
        g_Journal = nullptr;
    }

    DiContainer& Container() { return ProjectContext::Instance().GetDiContainer(); }
    void Load(const std::string& scene, platform::LoadSceneMode mode = platform::LoadSceneMode::Single) {
        Engine().Scenes().LoadSceneAsync(scene, mode);
        // Loading is asynchronous, and the step lets it finish before the test goes on.
        Step();
    }
    std::vector<std::string> InjectionLines() const {
        std::vector<std::string> out;
        for (const auto& line : logs.Lines())
            if (line.text.starts_with("[Injection] ")) out.push_back(line.text);
        return out;
    }
    // Empties the journal as it returns it, so each phase of a test is compared with its own
    // entries only.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
    std::vector<std::string> TakeInjectionLines() {
        auto lines = InjectionLines();
        // Clears the whole capture, including lines without the injection prefix.
        logs.Clear();
        return lines;
    }

    std::vector<std::string> journal;
    int instantiations = 0;
    // Switched off by a test before its first installer, to play a project without a template.
    bool withProjectTemplate = true;
};

// Follows two installers in one scene through composition and teardown, with a second scene loaded
// beside it to show where the teardown stops.
TEST_F(InstallerTest, ProjectAndTwoSceneInstallersComposeAndTearDownInOrder) {
    Object* configRoot = nullptr;
    Engine().Scenes().RegisterScene("Boot", [&](platform::Scene&) {
        Create("BootRoot")->AddComponent<BootInstaller>();
        configRoot = Create("Config");
        configRoot->SetActive(false); // composes once activated
        configRoot->AddComponent<ConfigInstaller>();
        Object* view = Create("View");
        Object* hidden = Create("Hidden", Create("Panel", view));
        hidden->SetActive(false); // inactive components are injected too
        hidden->AddComponent<Screen>();
    });
    Load("Boot");

    // The project scope runs through all its phases before the scene's Setup begins. Within a
    // scope, a new service is told before the scene's components, and PostSetup comes last.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"ProjectInstaller.Setup", "ProjectService.OnInjected",
                                                       "ProjectInstaller.PostSetup", "BootInstaller.Setup",
                                                       "BootService.OnInjected", "Screen.OnInjected",
                                                       "BootInstaller.PostSetup"}));
    EXPECT_EQ(TakeInjectionLines(),
              (std::vector<std::string>{"[Injection] ProjectInstaller setup complete in DontDestroyOnLoad",
                                        "[Injection] ProjectInstaller injections complete",
                                        "[Injection] BootInstaller setup complete in Boot",
                                        "[Injection] BootInstaller injections complete"}));
    EXPECT_EQ(instantiations, 1);
    platform::Scene& persistent = Engine().Scenes().PersistentScene();
    ASSERT_EQ(persistent.RootCount(), 1u); // the holder is gone, the instance kept at the top
    EXPECT_EQ(persistent.Root(0)->Name(), "#ProjectInstaller#");
    platform::Scene& boot = *Engine().Scenes().GetSceneByName("Boot");
    EXPECT_EQ(boot.Root(0)->Name(), "#BootInstaller#");

    configRoot->SetActive(true);
    // The second installer walks the same scene again, so the screen is told once more.
    // BootService belongs to the other installer and is not told again.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"ConfigInstaller.Setup", "ConfigService.OnInjected",
                                                       "Screen.OnInjected", "ConfigInstaller.PostSetup"}));
    EXPECT_EQ(TakeInjectionLines(),
              (std::vector<std::string>{"[Injection] ConfigInstaller setup complete in Boot",
                                        "[Injection] ConfigInstaller injections complete"}));
    Step(); // before its first frame the installer moves to the front
    // The installer that composed last now stands before the one that was in front until here.
    EXPECT_EQ(boot.Root(0)->Name(), "#ConfigInstaller#");
    EXPECT_TRUE(Container().Has<ConfigService>("config"));

    // Another scene's scope, which the teardown of this one must leave alone.
    Engine().Scenes().RegisterScene(
        "Castle", [&](platform::Scene&) { Create("Root")->AddComponent<CastleInstaller>(); });
    // Additive loading keeps Boot loaded, so both scopes are in the container at the same time.
    Load("Castle", platform::LoadSceneMode::Additive);
    // Drops the entries of the Castle load, so that the comparisons below hold the teardown alone.
    TakeJournal();
    TakeInjectionLines();

    Engine().Scenes().UnloadSceneAsync("Boot");
    Step();
    // Each installer gets PreDestroy before its services are disposed. Boot goes first although
    // Config stands at the front of the scene.
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"BootInstaller.PreDestroy", "BootService.Dispose",
                                        "ConfigInstaller.PreDestroy", "ConfigService.Dispose"}));
    EXPECT_EQ(TakeInjectionLines(), (std::vector<std::string>{"[Injection] BootInstaller disposed",
                                                              "[Injection] ConfigInstaller disposed"}));
    EXPECT_FALSE(Container().Has<BootService>());
    EXPECT_FALSE(Container().Has<ConfigService>("config"));
    EXPECT_TRUE(Container().Has<IProjectService>()); // the project scope stays for the run
    EXPECT_TRUE(Container().Has<ProjectService>());
    // Unloading Boot removes what its own installers bound and nothing else from the shared
    // container.
    EXPECT_TRUE(Container().Has<CastleService>());
}

TEST_F(InstallerTest, BindingComponentsAreBoundOtherComponentsOnlyInjected) {
    FakeCamera* camera = nullptr;
    Marker* marker = nullptr;
    Engine().Scenes().RegisterScene("Game", [&](platform::Scene&) {
        Create("Installer")->AddComponent<SceneInstaller>();
        Object* cameras = Create("Cameras");
        camera = cameras->AddComponent<FakeCamera>();
        marker = cameras->AddComponent<Marker>();
        auto* binding = cameras->AddComponent<Binding>();
        binding->Id = "DefaultCamera";
        // The null entry is skipped and reported by its zero-based index, hence "entry 1" in the
        // message; the camera before it is bound all the same.
        binding->Components = {camera, nullptr};
    });
    Load("Game");
    EXPECT_EQ(&Container().Get<FakeCamera>("DefaultCamera"), camera);
    // The binding has an id, so the camera cannot be found without one.
    EXPECT_FALSE(Container().Has<FakeCamera>());
    EXPECT_FALSE(Container().Has<Marker>());
    EXPECT_EQ(camera->container, &Container());
    EXPECT_EQ(camera->told, 1); // queued as bound and again by the walk: told once
    // The marker is not listed in the binding, so only the walk over the scene reaches it.
    EXPECT_EQ(marker->told, 1);
    EXPECT_TRUE(logs.Contains("[Injection] Binding 'DefaultCamera' on 'Cameras': entry 1 names no component",
                              platform::log::Level::Error));
}

TEST_F(InstallerTest, InstallerKeptAcrossLoadsBindsOnlyItsSetup) {
    Object* neighbour = Create("Neighbour");
    auto* marker = neighbour->AddComponent<Marker>();
    Engine().Scenes().DontDestroyOnLoad(*neighbour);
    Object* host = Create("Host");
    // The host is moved before the installer is added, because composition runs within
    // AddComponent and has to find it in the persistent scene already.
    Engine().Scenes().DontDestroyOnLoad(*host);
    host->AddComponent<CastleInstaller>();
    // Checked without a step: the scope is complete when AddComponent returns.
    EXPECT_TRUE(Container().Has<CastleService>());
    // The neighbour shares the persistent scene with the installer, but that scene is not walked,
    // so it stays untouched.
    EXPECT_EQ(marker->told, 0);
    EXPECT_TRUE(logs.Contains("[Injection] CastleInstaller setup complete in DontDestroyOnLoad"));
}

TEST_F(InstallerTest, InstallerKeptAcrossLoadsInjectsTheTreeItQueues) {
    Object* neighbour = Create("Neighbour");
    auto* marker = neighbour->AddComponent<Marker>();
    Engine().Scenes().DontDestroyOnLoad(*neighbour);
    Object* host = Create("Host");
    Engine().Scenes().DontDestroyOnLoad(*host);
    auto* installer = host->AddComponent<BuildingInstaller>();
    // Setup has run within AddComponent, so the tree must exist here; the checks below go through
    // this pointer.
    ASSERT_NE(installer->screen, nullptr);
    EXPECT_NE(installer->screen->boot, nullptr) << "injected after the whole Setup";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Screen.OnInjected"), 1);
    EXPECT_EQ(marker->told, 0) << "the rest of the scene is still not walked";
}

TEST_F(InstallerTest, ObjectBoundTwiceIsUnboundAndDisposedTwice) {
    Object* host = Create("Host");
    host->AddComponent<TwiceInstaller>();
    // Both bindings of the one object are kept, as the container does not drop duplicates.
    EXPECT_EQ(Container().GetAll<CountingService>().size(), 2u);
    // Destruction takes effect with the following step, which is when the scope is unbound and
    // disposed.
    Engine().Destroy(host);
    Step();
    EXPECT_FALSE(Container().Has<CountingService>());
    // The project scope has written to the journal too, so only the last three entries are
    // compared: the object is told once, although it was bound twice, and disposed once per
    // binding.
    std::vector<std::string> tail(journal.end() - 3, journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"CountingService.OnInjected", "CountingService.Dispose",
                                              "CountingService.Dispose"}));
}

TEST_F(InstallerTest, FailedLookupInSetupEndsCompositionAndKeepsEarlierBindings) {
    Object* host = Create("Host");
    host->AddComponent<FailingInstaller>();
    // The exception does not reach the test. It is logged at the exception level and ends the
    // composition, so neither the completion line nor PostSetup follows.
    EXPECT_TRUE(
        logs.Contains("[Injection] CastleService not found in DiContainer", platform::log::Level::Exception));
    EXPECT_FALSE(logs.Contains("FailingInstaller setup complete"));
    EXPECT_TRUE(Container().Has<ConfigService>("config"));
    TakeJournal();
    Engine().Destroy(host);
    Step();
    // Teardown still covers what was bound before the failure, although the scope was never
    // completed.
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"ConfigService.Dispose"});
    EXPECT_FALSE(Container().Has<ConfigService>("config"));
    EXPECT_EQ(InjectionLines().back(), "[Injection] FailingInstaller disposed");
}

TEST_F(InstallerTest, MissingProjectTemplateIsReportedOnceAndCompositionGoesOn) {
    withProjectTemplate = false;
    Create("A")->AddComponent<CastleInstaller>();
    Create("B")->AddComponent<SceneInstaller>();
    // Asks for the project scope outright, after the two installers have already led to one
    // attempt.
    ProjectContext::Instance().TryInit();
    Step();
    // The failed attempt is remembered: neither the second installer nor the direct call asks for
    // the template again.
    EXPECT_EQ(instantiations, 1);
    EXPECT_EQ(InjectionLines(),
              (std::vector<std::string>{"[Injection] ProjectInstaller not found in Resources",
                                        "[Injection] CastleInstaller setup complete in Main",
                                        "[Injection] CastleInstaller injections complete",
                                        "[Injection] SceneInstaller setup complete in Main",
                                        "[Injection] SceneInstaller injections complete"}));
    // The missing template is reported at the info level and not as an error, since scenes can be
    // composed without it.
    EXPECT_EQ(logs.Lines().front().level, platform::log::Level::Info);
    // The attempt leaves no holder object behind in the persistent scene.
    EXPECT_EQ(Engine().Scenes().PersistentScene().RootCount(), 0u);
    EXPECT_TRUE(Container().Has<CastleService>());
}

TEST_F(InstallerTest, AutoInjectorInjectsItsTreeWhenItWakes) {
    BootService boot;
    // No installer takes part here: the service is a local of the test and bound by hand.
    Container().RegisterInstance(boot);
    Object* root = Create("Root");
    root->SetActive(false);
    Object* child = Create("Child", root);
    // The child is inactive in its own right, so it stays inactive when the root wakes and still
    // has to be injected.
    child->SetActive(false);
    child->AddComponent<Screen>();
    // The root is inactive, so the injector does not run yet and the journal stays empty.
    root->AddComponent<AutoInjector>();
    EXPECT_TRUE(journal.empty());
    root->SetActive(true);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Screen.OnInjected"});
    // The container outlives this local, so the binding is taken out by hand. It also sets up the
    // failing case that follows.
    Container().UnregisterInstance(boot);

    // Without the binding the wake step fails, logged; the scene goes on.
    Object* again = Create("Again");
    again->AddComponent<Screen>();
    // Added after the screen, because the object is active and the injector runs as soon as it is
    // added.
    again->AddComponent<AutoInjector>();
    // One failure gives two lines: the error names the class being filled, and the exception names
    // the binding that was not found.
    EXPECT_TRUE(logs.Contains("[Injection] Injection error in Screen", platform::log::Level::Error));
    EXPECT_TRUE(
        logs.Contains("[Injection] BootService not found in DiContainer", platform::log::Level::Exception));
    // The screen was not told, because its field could not be filled.
    EXPECT_TRUE(journal.empty());
}

} // namespace
