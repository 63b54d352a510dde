#pragma once
// Typed reads of a component's (or a data asset's) fields from its JSON object.
//
// Every read is optional: a missing key keeps the value already in the member, so defaults
// live in the C++ class. A present key of the wrong type, a value out of range, an unknown
// enum name or a reference that does not resolve is a logged error naming the file and the
// JSON pointer, and fails the whole load. Finish() then reports every key no read consumed.
//
// Value forms: bool; int (an integral number); float, double; string; Vec2 [x, y];
// Vec3 [x, y] or [x, y, z]; Color "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1;
// Quat as Euler degrees [x, y, z]; arrays of any of these; enums by name; layers by number or
// name; layer masks as a list of layers. Object references are paths relative to the owning
// object ("." self, "../Arrow" a sibling, "Body/Head" a grandchild), resolved once the whole
// template is built and never above the root of the template file that wrote them. Asset
// references are data asset paths. An explicit null clears a reference.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/resources/Place.h"
#include "platform/resources/ReadContext.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform::resources {

template <class E> struct EnumName {
    std::string_view name;
    E value;
};

// A table of enum names: an array, span or vector of EnumName<E>.
template <class T, class E>
concept EnumTable = std::is_enum_v<E> && std::ranges::range<T> &&
    std::same_as<std::remove_cv_t<std::ranges::range_value_t<T>>, EnumName<E>>;

class FieldReader {
public:
    // `owner` names what is read in messages: "Spinner", "Spinner.waves[2]".
    FieldReader(const nlohmann::json& object, Place place, std::string owner, ReadContext& context);

    bool Has(std::string_view key) const;
    const Place& Where() const { return m_Place; }
    const std::string& Owner() const { return m_Owner; }
    void SetOwner(std::string owner) { m_Owner = std::move(owner); }
    ReadContext& Context() const { return *m_Context; }

    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, int& out);
    void Read(std::string_view key, float& out);
    void Read(std::string_view key, double& out);
    void Read(std::string_view key, std::string& out);
    void Read(std::string_view key, Vec2& out);
    void Read(std::string_view key, Vec3& out);
    void Read(std::string_view key, Color& out);
    void Read(std::string_view key, Quat& out);
    void Read(std::string_view key, std::vector<bool>& out);
    void Read(std::string_view key, std::vector<int>& out);
    void Read(std::string_view key, std::vector<float>& out);
    void Read(std::string_view key, std::vector<double>& out);
    void Read(std::string_view key, std::vector<std::string>& out);
    void Read(std::string_view key, std::vector<Vec2>& out);
    void Read(std::string_view key, std::vector<Vec3>& out);
    void Read(std::string_view key, std::vector<Color>& out);
    void Read(std::string_view key, std::vector<Quat>& out);

    template <class E, EnumTable<E> Names> void Read(std::string_view key, E& out, const Names& names);
    template <class E, EnumTable<E> Names>
    void Read(std::string_view key, std::vector<E>& out, const Names& names);

    // A layer: 0..31 or a name known to LayerNames. A mask: a list of layers.
    void ReadLayer(std::string_view key, int& layer);
    void ReadLayerMask(std::string_view key, uint32_t& mask);

    // A nested struct (a JSON object) read by `reader(T&, FieldReader&)`; a list replaces the
    // vector with default-made elements read in turn.
    template <class T, class F> void ReadStruct(std::string_view key, T& out, F&& reader);
    template <class T, class F> void ReadStructs(std::string_view key, std::vector<T>& out, F&& reader);

    // Handle<Object> names the object; Handle<T> the first T on it.
    template <class T> void ReadRef(std::string_view key, Handle<T>& out);
    template <class T> void ReadRefs(std::string_view key, std::vector<Handle<T>>& out);

    // A data asset of type T by path, loaded (once) through the asset store.
    template <class T> void ReadAsset(std::string_view key, T*& out);
    template <class T> void ReadAssets(std::string_view key, std::vector<T*>& out);

    // The reader of a nested object, or of each object in a list, to read by hand; nothing when
    // the key is missing or holds something else (logged).
    std::optional<FieldReader> Section(std::string_view key);
    std::optional<std::vector<FieldReader>> Sections(std::string_view key);

    // A check of the caller's own failed ("must be positive"): logged at the key, fails the load.
    void Error(std::string_view key, std::string_view message);
    // Reports each key that no read consumed; true when there was none.
    bool Finish();

private:
    using Assign = ReadContext::Assign;

    const nlohmann::json* Take(std::string_view key);
    template <class T> void ReadOne(std::string_view key, T& out);
    template <class T> void ReadList(std::string_view key, std::vector<T>& out);
    void WrongType(std::string_view key, const nlohmann::json& value, std::string_view expected);
    const std::string* TakeString(std::string_view key);
    std::optional<std::vector<const std::string*>> TakeStrings(std::string_view key);
    void UnknownName(const Place& place, std::string_view key, std::string_view name,
                     std::string_view expected);
    void DeferRef(std::string_view key, Assign assign);
    // Checks the whole array, calls resize(count), then defers element i with make(i).
    void DeferRefs(std::string_view key, const std::function<void(size_t)>& resize,
                   const std::function<Assign(size_t)>& make);
    std::optional<void*> TakeAsset(std::string_view key, std::type_index type);
    std::optional<std::vector<void*>> TakeAssets(std::string_view key, std::type_index type);
    static std::string ComponentName(std::type_index type);
    template <class T> static Assign MakeAssign(Handle<T>& out);
    template <class Names> static std::string Expected(const Names& names);

    const nlohmann::json* m_Object;
    Place m_Place;
    std::string m_Owner;
    ReadContext* m_Context;
    std::vector<std::string> m_Consumed;
};

template <class Names> std::string FieldReader::Expected(const Names& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n.name;
    }
    return out;
}

template <class E, EnumTable<E> Names>
void FieldReader::Read(std::string_view key, E& out, const Names& names) {
    const std::string* name = TakeString(key);
    if (!name) return;
    for (const auto& n : names)
        if (n.name == *name) {
            out = n.value;
            return;
        }
    UnknownName(m_Place.Key(key), key, *name, Expected(names));
}

template <class E, EnumTable<E> Names>
void FieldReader::Read(std::string_view key, std::vector<E>& out, const Names& names) {
    auto list = TakeStrings(key);
    if (!list) return;
    std::vector<E> values;
    values.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string& name = *(*list)[i];
        auto found = std::ranges::find_if(names, [&](const auto& n) { return n.name == name; });
        if (found == names.end()) {
            UnknownName(m_Place.Key(key).Index(i), key, name, Expected(names));
            return;
        }
        values.push_back(found->value);
    }
    out = std::move(values);
}

template <class T, class F> void FieldReader::ReadStruct(std::string_view key, T& out, F&& reader) {
    std::optional<FieldReader> child = Section(key);
    if (!child) return;
    reader(out, *child);
    child->Finish();
}

template <class T, class F>
void FieldReader::ReadStructs(std::string_view key, std::vector<T>& out, F&& reader) {
    std::optional<std::vector<FieldReader>> children = Sections(key);
    if (!children) return;
    std::vector<T> values(children->size());
    for (size_t i = 0; i < values.size(); ++i) {
        reader(values[i], (*children)[i]);
        (*children)[i].Finish();
    }
    out = std::move(values);
}

template <class T> FieldReader::Assign FieldReader::MakeAssign(Handle<T>& out) {
    return [&out](Object* target, std::string& why) {
        if (!target) {
            out = Handle<T>();
            return true;
        }
        if constexpr (std::is_same_v<T, Object>) {
            out = target;
        } else {
            T* component = target->GetComponent<T>();
            if (!component) {
                why = "'" + target->Path() + "' has no " + ComponentName(typeid(T));
                return false;
            }
            out = component;
        }
        return true;
    };
}

template <class T> void FieldReader::ReadRef(std::string_view key, Handle<T>& out) {
    DeferRef(key, MakeAssign(out));
}

template <class T> void FieldReader::ReadRefs(std::string_view key, std::vector<Handle<T>>& out) {
    // Sized before any element is deferred, so the slots the resolvers hold stay put.
    DeferRefs(
        key, [&out](size_t count) { out.assign(count, Handle<T>()); },
        [&out](size_t i) { return MakeAssign(out[i]); });
}

template <class T> void FieldReader::ReadAsset(std::string_view key, T*& out) {
    if (std::optional<void*> found = TakeAsset(key, typeid(std::remove_const_t<T>)))
        out = static_cast<T*>(*found);
}

template <class T> void FieldReader::ReadAssets(std::string_view key, std::vector<T*>& out) {
    std::optional<std::vector<void*>> found = TakeAssets(key, typeid(std::remove_const_t<T>));
    if (!found) return;
    out.clear();
    for (void* p : *found)
        out.push_back(static_cast<T*>(p));
}

} // namespace platform::resources
