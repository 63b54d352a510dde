#pragma once
// How a class tells the container what to fill, without run-time reflection: one short list,
// next to its fields, naming its dependency fields, the interfaces it is filed under and the
// described base classes whose fields it inherits.
//
//   class GameFsm : public platform::Component, public IInjectable, public IGameFlow {
//       CORVANE_INJECTABLE(GameFsm, d) {
//           d.Implements<IGameFlow>();
//           d.Field(&GameFsm::_hub);                     // the unnamed SignalHub
//           d.Field(&GameFsm::_camera, "DefaultCamera"); // the Camera bound under that id
//           d.Field(&GameFsm::_states);                  // every FsmState bound
//       }
//   private:
//       SignalHub* _hub = nullptr;
//       Camera* _camera = nullptr;
//       std::vector<FsmState*> _states;
//   };
//
// A dependency field is a pointer (one instance, optionally by id) or a vector of pointers
// (every instance of the element type). A derived class that adds fields or interfaces writes
// its own list and names its described parent with d.Base<Parent>(); one that adds nothing
// needs no list: its parent's applies. IInjected and IDisposable are filed without listing.
// Only listed interfaces are filed: an interface's own parent interfaces are listed too when
// lookups by them are wanted.
#include "framework/di/Interfaces.h"
#include "framework/di/TypeInfo.h"

#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Corvane::InjectionFramework {

class ClassDescriptor;

// An object seen as the most-derived class that declares a list.
struct InjectView {
    const ClassDescriptor* descriptor = nullptr;
    void* self = nullptr;
};

// Every class with a list derives from this (CORVANE_INJECTABLE implements it), so that the
// container finds the list through a base pointer, e.g. a scene component met in a scene walk.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual InjectView GetInjectView() = 0;
};

// One pointer adjustment, from a class to one of its bases.
using Upcast = void* (*)(void*);

struct FieldInfo {
    TypeKey type = nullptr; // the element type for arrays
    InjectAttribute attribute;
    bool isArray = false;
    std::function<void(void* owner, void* value)> assign;
    std::function<void(void* owner, std::span<void* const> values)> assignAll;
};

// `path` leads from the described class to the class that declares the field.
struct FieldSlot {
    FieldInfo field;
    std::vector<Upcast> path;
};

// `path` leads from the described class to the interface itself.
struct InterfaceSlot {
    TypeKey type = nullptr;
    std::vector<Upcast> path;
};

class ClassDescriptor {
public:
    explicit ClassDescriptor(TypeKey type) : m_Type(type) {}
    TypeKey Type() const { return m_Type; }
    // Own fields first, then those of each base in turn.
    std::span<const FieldSlot> Fields() const { return m_Fields; }
    // Own interfaces first, then the bases'; each interface once.
    std::span<const InterfaceSlot> Interfaces() const { return m_Interfaces; }

    static void* Follow(void* self, std::span<const Upcast> path) {
        for (Upcast cast : path)
            self = cast(self);
        return self;
    }

private:
    template <class> friend class InjectDescriptor;
    TypeKey m_Type;
    std::vector<FieldSlot> m_Fields;
    std::vector<InterfaceSlot> m_Interfaces;
};

template <class T> const ClassDescriptor& DescriptorOf();

template <class Self> class InjectDescriptor {
public:
    explicit InjectDescriptor(ClassDescriptor& out) : m_Out(out) {}

    template <class C, class M> InjectDescriptor& Field(M* C::*member, std::string_view id = {}) {
        static_assert(std::is_base_of_v<C, Self>, "the field belongs to this class or one of its bases");
        static_assert(std::is_class_v<M>, "a dependency is a pointer to a class");
        M* Self::*own = member;
        FieldInfo info;
        info.type = TypeKeyOf<M>();
        info.attribute.Id = std::string(id);
        info.assign = [own](void* owner, void* value) {
            static_cast<Self*>(owner)->*own = static_cast<M*>(value);
        };
        m_Out.m_Fields.push_back({std::move(info), {}});
        return *this;
    }

    template <class C, class M> InjectDescriptor& Field(std::vector<M*> C::*member) {
        static_assert(std::is_base_of_v<C, Self>, "the field belongs to this class or one of its bases");
        static_assert(std::is_class_v<M>, "a dependency is a pointer to a class");
        std::vector<M*> Self::*own = member;
        FieldInfo info;
        info.type = TypeKeyOf<M>();
        info.isArray = true;
        info.assignAll = [own](void* owner, std::span<void* const> values) {
            auto& out = static_cast<Self*>(owner)->*own;
            out.clear();
            out.reserve(values.size());
            for (void* value : values)
                out.push_back(static_cast<M*>(value));
        };
        m_Out.m_Fields.push_back({std::move(info), {}});
        return *this;
    }

    template <class I> InjectDescriptor& Implements() {
        static_assert(std::is_base_of_v<I, Self> && !std::is_same_v<I, Self>, "an interface of this class");
        AddInterface(TypeKeyOf<I>(),
                     {[](void* p) -> void* { return static_cast<I*>(static_cast<Self*>(p)); }});
        return *this;
    }

    template <class B> InjectDescriptor& Base() {
        static_assert(std::is_base_of_v<B, Self> && !std::is_same_v<B, Self>, "a base class of this class");
        m_Bases.push_back(
            {&DescriptorOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<Self*>(p)); }});
        return *this;
    }

    // Files the marker interfaces and appends the bases' fields and interfaces.
    void Finish() {
        if constexpr (std::is_base_of_v<IInjected, Self>) Implements<IInjected>();
        if constexpr (std::is_base_of_v<IDisposable, Self>) Implements<IDisposable>();
        for (const BaseLink& base : m_Bases) {
            for (const FieldSlot& slot : base.descriptor->Fields()) {
                FieldSlot copy = slot;
                copy.path.insert(copy.path.begin(), base.cast);
                m_Out.m_Fields.push_back(std::move(copy));
            }
            for (const InterfaceSlot& slot : base.descriptor->Interfaces()) {
                std::vector<Upcast> path = slot.path;
                path.insert(path.begin(), base.cast);
                AddInterface(slot.type, std::move(path));
            }
        }
    }

private:
    struct BaseLink {
        const ClassDescriptor* descriptor;
        Upcast cast;
    };

    void AddInterface(TypeKey type, std::vector<Upcast> path) {
        for (const InterfaceSlot& slot : m_Out.m_Interfaces)
            if (slot.type == type) return;
        m_Out.m_Interfaces.push_back({type, std::move(path)});
    }

    ClassDescriptor& m_Out;
    std::vector<BaseLink> m_Bases;
};

template <class T> const ClassDescriptor& DescriptorOf() {
    static_assert(std::is_base_of_v<IInjectable, T>, "a class with a list derives from IInjectable");
    static_assert(std::is_same_v<decltype(&T::GetInjectView), InjectView (T::*)()>,
                  "a class with a list declares it with CORVANE_INJECTABLE(Class, d)");
    static const ClassDescriptor descriptor = [] {
        ClassDescriptor out(TypeKeyOf<T>());
        InjectDescriptor<T> builder(out);
        T::Describe(builder);
        builder.Finish();
        return out;
    }();
    return descriptor;
}

} // namespace Corvane::InjectionFramework

// Declares the class's list; follow it with the list's body, or with ';' and define
// `void Class::Describe(InjectDescriptor<Class>& d)` in the .cpp. Opens a public section.
#define CORVANE_INJECTABLE(Self, descriptor)                                                                 \
public:                                                                                                      \
    ::Corvane::InjectionFramework::InjectView GetInjectView() override {                                     \
        return {&::Corvane::InjectionFramework::DescriptorOf<Self>(), static_cast<Self*>(this)};             \
    }                                                                                                        \
    static void Describe(::Corvane::InjectionFramework::InjectDescriptor<Self>& descriptor)
