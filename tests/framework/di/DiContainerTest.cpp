// Filing, lookups and field injection of the container.
#include "framework/di/DiContainer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Corvane::InjectionFramework;

namespace {

class IService {
public:
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
class IOther {
public:
    virtual ~IOther() = default;
};

// A concrete base: filed under its own class only when bound as exactly that class.
class ServiceBase : public IInjectable, public IService {
    // The list names IService but not the class itself, so a derived object is found as IService
    // and never as ServiceBase.
    CORVANE_INJECTABLE(ServiceBase, d) { d.Implements<IService>(); }
    explicit ServiceBase(int v = 0) : value(v) {}
    int Value() const override { return value; }
    int value;
};
class ServiceA : public ServiceBase, public IOther {
    // Base pulls in the parent's list, which is how a ServiceA is found as IService without naming
    // it again here.
    CORVANE_INJECTABLE(ServiceA, d) { d.Base<ServiceBase>().Implements<IOther>(); }
    explicit ServiceA(int v = 0) : ServiceBase(v) {}
};
// Adds nothing: its parent's list applies, under its own concrete class.
class ServiceB : public ServiceBase {
public:
    explicit ServiceB(int v = 0) : ServiceBase(v) {}
};
// No list and no virtuals at all.
struct Plain {
    int value = 7;
};

class ConsumerBase : public IInjectable {
    // Needs no binding by the test, because the container can be looked up in itself.
    CORVANE_INJECTABLE(ConsumerBase, d) { d.Field(&ConsumerBase::container); }
    DiContainer* container = nullptr;
};
class Consumer : public ConsumerBase, public IInjected {
    CORVANE_INJECTABLE(Consumer, d) {
        d.Base<ConsumerBase>();
        // Covers the three kinds of field: a plain lookup, a lookup by id, and a vector that takes
        // every binding of the interface.
        d.Field(&Consumer::service).Field(&Consumer::special, "special").Field(&Consumer::all);
    }
    void OnInjected() override { ++told; }
    IService* service = nullptr;
    ServiceA* special = nullptr;
    std::vector<IService*> all;
    // Counts the calls, so the tests can tell filling the fields apart from notifying the object.
    int told = 0;
};
// Told, but has nothing to fill.
class Listener : public IInjected {
public:
    void OnInjected() override { ++told; }
    int told = 0;
};
class NeedsOther : public IInjectable, public IInjected {
    // A vector field is no optional dependency: with no IOther bound the injection throws and does
    // not leave an empty list.
    CORVANE_INJECTABLE(NeedsOther, d) { d.Field(&NeedsOther::others); }
    void OnInjected() override { ++told; }
    std::vector<IOther*> others;
    int told = 0;
};
// Depends on an interface it implements itself: created from new, it finds itself.
class SelfReliant : public IInjectable, public IService, public IInjected {
    CORVANE_INJECTABLE(SelfReliant, d) { d.Implements<IService>().Field(&SelfReliant::self); }
    int Value() const override { return 3; }
    // Compares during the call itself, so the flag shows that the field was already filled when
    // the object was told. The comparison converts this to its IService part first.
    void OnInjected() override { toldWithSelf = self == this; }
    IService* self = nullptr;
    bool toldWithSelf = false;
};

// Turns a lookup into its error text. Only the not-found exception is caught, so another kind
// still fails the test, and a lookup that succeeds gives a text that matches no expected message.
std::string NotFound(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const BindingNotFoundException& e) {
        return e.what();
    }
    return "(found)";
}

// Each test gets a fresh container and log capture. The container refers to the objects registered
// with it and does not copy them; the tests own them as locals, which are gone before the
// container is.
class DiContainerTest : public ::testing::Test {
protected:
    DiContainer container;
    testing_support::LogCapture logs;
};

TEST_F(DiContainerTest, LookupsByClassInterfaceAndId) {
    ServiceA a(1), named(2);
    ServiceB b(3);
    Plain plain;
    container.RegisterInstance(a);
    container.RegisterInstance(named, "special");
    container.RegisterInstance(b, "");
    container.RegisterInstance(plain);

    EXPECT_EQ(&container.Get<ServiceA>(), &a);
    EXPECT_EQ(&container.Get<ServiceA>("special"), &named);
    EXPECT_EQ(&container.Get<ServiceB>(), &b); // "" is no id
    EXPECT_EQ(&container.Get<Plain>(), &plain);
    EXPECT_EQ(&container.Get<DiContainer>(), &container);
    // Interfaces find the instance, converted; the first unnamed one wins.
    EXPECT_EQ(container.Get<IService>().Value(), 1);
    EXPECT_EQ(container.Get<IService>("special").Value(), 2);
    // IOther is a second base of ServiceA, so its part of the object may lie at another address
    // than the object itself. The container has to return the adjusted pointer.
    EXPECT_EQ(&container.Get<IOther>(), static_cast<IOther*>(&a));

    struct Miss {
        std::function<void()> lookup;
        bool has;
        const char* message;
    };
    // Has is evaluated while the table is built and the lookups run in the loop, with nothing
    // registered in between, so both see the same bindings. The message names the id only where
    // the class has some named binding: ServiceA and IOther know "special", while ServiceB is
    // bound without an id only.
    const Miss misses[] = {
        {[&] { container.Get<ServiceBase>(); }, container.Has<ServiceBase>(),
         "[Injection] ServiceBase not found in DiContainer"},
        {[&] { container.Get<ServiceB>("special"); }, container.Has<ServiceB>("special"),
         "[Injection] ServiceB not found in DiContainer"},
        {[&] { container.Get<ServiceA>("other"); }, container.Has<ServiceA>("other"),
         "[Injection] ServiceA with id:other not found in DiContainer"},
        {[&] { container.Get<IOther>("special2"); }, container.Has<IOther>("special2"),
         "[Injection] IOther with id:special2 not found in DiContainer"},
    };
    for (const Miss& miss : misses) {
        EXPECT_EQ(NotFound(miss.lookup), miss.message);
        EXPECT_FALSE(miss.has) << miss.message;
    }
}

TEST_F(DiContainerTest, OnlyNamedBindingsAreNotFoundWithoutId) {
    ServiceA a;
    container.RegisterInstance(a, "special");
    EXPECT_FALSE(container.Has<ServiceA>());
    EXPECT_EQ(NotFound([&] { container.Get<ServiceA>(); }), "[Injection] ServiceA not found in DiContainer");
    // GetAll includes named bindings, although Get without an id does not fall back on them.
    EXPECT_EQ(container.GetAll<ServiceA>(), std::vector<ServiceA*>{&a});
    // With nothing bound at all, GetAll throws like Get does and returns no empty list.
    EXPECT_EQ(NotFound([&] { container.GetAll<ServiceB>(); }),
              "[Injection] ServiceB not found in DiContainer");
}

TEST_F(DiContainerTest, UnnamedListsKeepOrderAndDuplicates) {
    ServiceA first(1), second(2), named(3);
    container.RegisterInstance(first);
    container.RegisterInstance(named, "special");
    container.RegisterInstance(second);
    container.RegisterInstance(first);
    // Asks the container again on each call, so every check below sees the current bindings.
    auto values = [&] {
        std::vector<int> out;
        for (IService* s : container.GetAll<IService>())
            out.push_back(s->Value());
        return out;
    };
    EXPECT_EQ(values(), (std::vector<int>{1, 2, 1, 3})); // unnamed in order, then named

    // The earliest occurrence goes: 1, 2, 1 becomes 2, 1. This also makes the second service the
    // one that a plain Get returns.
    container.UnregisterInstance(first); // one occurrence
    EXPECT_EQ(values(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(container.Get<IService>().Value(), 2);
    // A named binding is removed under the id it was registered with.
    container.UnregisterInstance(named, "special");
    EXPECT_EQ(values(), (std::vector<int>{2, 1}));
    container.UnregisterInstance(second);
    // Removes the remaining occurrence, since this object was registered twice.
    container.UnregisterInstance(first);
    container.UnregisterInstance(first); // absent: no error
    EXPECT_FALSE(container.Has<IService>());
    EXPECT_FALSE(container.Has<ServiceA>());
}

TEST_F(DiContainerTest, RemovingTheLastNamedEntryKeepsTheUnnamed) {
    ServiceA unnamed(1), named(2);
    container.RegisterInstance(unnamed);
    container.RegisterInstance(named, "special");
    container.UnregisterInstance(named, "special");
    EXPECT_FALSE(container.Has<ServiceA>("special"));
    EXPECT_EQ(&container.Get<ServiceA>(), &unnamed);
    // Unbinding under an id that names another object leaves that object filed.
    container.RegisterInstance(named, "special");
    container.UnregisterInstance(unnamed, "special");
    EXPECT_EQ(&container.Get<ServiceA>("special"), &named);
}

TEST_F(DiContainerTest, DuplicateIdsFailWithoutFilingAnything) {
    ServiceA a(1), again(2);
    ServiceB b(3);
    container.RegisterInstance(a, "special");
    // An id has to be unique within a class, even though unnamed bindings of that class may pile
    // up.
    EXPECT_THROW(container.RegisterInstance(again, "special"), DuplicateBindingException);
    // B shares IService with A: the clash is found before B's own class is filed.
    EXPECT_THROW(container.RegisterInstance(b, "special"), DuplicateBindingException);
    EXPECT_FALSE(container.Has<ServiceB>("special"));
    EXPECT_EQ(container.Get<IService>("special").Value(), 1);
    // Neither failed attempt has left an entry in the shared interface list.
    EXPECT_EQ(container.GetAll<IService>().size(), 1u);
    // The throw is already asserted above; this repeat reads the message, which names the concrete
    // class, the id and the container.
    try {
        container.RegisterInstance(again, "special");
    } catch (const DuplicateBindingException& e) {
        EXPECT_STREQ(e.what(), "[Injection] ServiceA with id:special is already bound in DiContainer");
    }
}

TEST_F(DiContainerTest, InjectFillsOwnBaseNamedAndArrayFields) {
    ServiceA a(1), special(2);
    ServiceB b(3);
    container.RegisterInstance(a);
    container.RegisterInstance(b);
    container.RegisterInstance(special, "special");
    Consumer consumer;
    // The second argument decides whether OnInjected is called; with false the fields are filled
    // silently.
    container.Inject(consumer, false);
    EXPECT_EQ(consumer.container, &container); // declared by the base class
    // Two unnamed services fit, and the one registered first is taken.
    EXPECT_EQ(consumer.service, static_cast<IService*>(&a));
    EXPECT_EQ(consumer.special, &special);
    // Unnamed bindings come first in order of registration, then the named one.
    EXPECT_EQ(consumer.all, (std::vector<IService*>{&a, &b, &special}));
    EXPECT_EQ(consumer.told, 0);
    container.Inject(consumer, true);
    EXPECT_EQ(consumer.told, 1);
}

TEST_F(DiContainerTest, FailedLookupLogsTheClassAndPassesOn) {
    NeedsOther needy;
    EXPECT_THROW(container.Inject(needy, true), BindingNotFoundException);
    // An object whose fields could not be filled is not told.
    EXPECT_EQ(needy.told, 0);
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_EQ(logs.Lines()[0].level, platform::log::Level::Error);
    // The log names the class being filled, while the exception that reaches the caller carries
    // the missing binding.
    EXPECT_EQ(logs.Lines()[0].text, "[Injection] Injection error in NeedsOther");
    // Not remembered as a class without fields: it is filled once the binding exists.
    ServiceA a;
    container.RegisterInstance(a);
    container.Inject(needy, true);
    EXPECT_EQ(needy.others, std::vector<IOther*>{&a});
    EXPECT_EQ(needy.told, 1);
}

TEST_F(DiContainerTest, ClassWithoutFieldsIsToldForEveryObject) {
    Listener first, second;
    container.Inject(first, true);
    // The first pass found nothing to fill and the cache remembers that for the class. The
    // notification must not depend on this entry, which the second object checks.
    EXPECT_FALSE(container.Cache().ShouldTryToInject(TypeKeyOf<Listener>()));
    container.Inject(second, true);
    container.Inject(second, false);
    // Each object is told once: for the second one only the call that passed true counts.
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    Plain plain;
    container.Inject(plain, true); // nothing to fill, nothing to tell
    EXPECT_FALSE(container.Cache().ShouldTryToInject(TypeKeyOf<Plain>()));
}

TEST_F(DiContainerTest, DerivedClassWithoutListUsesItsParents) {
    ServiceB b(5);
    container.RegisterInstance(b);
    EXPECT_EQ(&container.Get<ServiceB>(), &b);
    EXPECT_EQ(container.Get<IService>().Value(), 5);
    EXPECT_FALSE(container.Has<ServiceBase>());
    // Through a base pointer the object is still filed under its run-time class.
    IService& asInterface = b;
    // The static type is IService, yet the entry under ServiceB has to go as well, so the removal
    // must start from the run-time class.
    container.UnregisterInstance(asInterface);
    EXPECT_FALSE(container.Has<ServiceB>());
    EXPECT_FALSE(container.Has<IService>());
}

TEST_F(DiContainerTest, CreatedObjectsAreFoundWhileBeingFilled) {
    // The caller owns the new object, and the container keeps only a binding to it.
    std::unique_ptr<SelfReliant> made = container.CreateFromNew<SelfReliant>();
    EXPECT_TRUE(made->toldWithSelf);                   // bound before filled, told at once
    EXPECT_EQ(container.GetAllInstances().size(), 2u); // the container and the new object
    // Unbound by hand, because the container would otherwise go on referring to an object that the
    // test frees at its end.
    container.UnregisterInstance(*made);

    // One that fails is freed on the way out, so it leaves nothing filed behind.
    EXPECT_THROW(container.CreateFromNew<NeedsOther>("mine"), BindingNotFoundException);
    EXPECT_FALSE(container.Has<NeedsOther>("mine"));
    EXPECT_EQ(container.GetAllInstances().size(), 1u);
}

} // namespace
