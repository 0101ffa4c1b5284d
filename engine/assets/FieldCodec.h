/*
 * Chooses at compile time how a C++ type is stored in JSON, and recurses through containers, pairs
 * and records down to plain values. ReadValue and WriteValue are mirrored chains of type tests, so
 * a new kind of value needs a branch in both. The detail functions hold the work that does not
 * depend on the type, and the templates only add the type-specific casts and filters. A read
 * reports its error through the context and returns false, which each level passes on, so the
 * first error ends the read.
 */
#pragma once
// How each kind of designer value is stored in JSON: ReadValue reads into a C++ value (failing
// at the context's path), WriteValue writes it back in the one stable form.
//   bool, integers, float, double, std::string   JSON booleans, integers, numbers, strings
//   enums                                        member name (EnumNames), or an integer
//   Vec2, Vec3, Vec4                             [x, y(, z(, w))]
//   Quat                                         Euler degrees [x, y, z]
//   Color                                        [r, g, b, a]
//   std::vector, std::array                      JSON arrays (an array's length must match)
//   std::pair (ordered dictionaries: a vector)   [first, second]
//   Ref<SceneObject>, Ref<component>             object id in the file, or null
//   Ref<asset>                                   resource path, or null
//   TemplateRef                                  template path, or null
//   Event<...>                                   array of persistent listeners
//   any other class                              an object of its declared fields (a record)
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldContext.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/PersistentBinding.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sky {

namespace detail {
// These traits select branches in ReadValue and WriteValue. They match the exact template only: a
// class derived from std::vector is not a vector here and is treated as a record.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
// Target is the referenced type, and decides between the asset, scene object and component forms.
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

bool Expect(bool ok, const char* expected, const Json& value, ReadContext& ctx);
// A JSON number into a float: one beyond the float range is an error, not an infinity.
bool ReadFloat(const Json& value, float& out, ReadContext& ctx);
bool ReadFloats(const Json& value, float* out, std::size_t count, ReadContext& ctx);
OrderedJson WriteFloats(const float* values, std::size_t count);
OrderedJson WriteRotation(const Quat& rotation);
void RememberRotation(const Quat& rotation, const Vec3& degrees);
bool ReadObjectId(const Json& value, SceneObject*& out, ReadContext& ctx);
OrderedJson WriteObjectId(const SceneObject* object, WriteContext& ctx);
// Matches derived types too, so a reference to a base class can hold any component that inherits
// from it. Its address is passed as a ComponentFilter, which lets the reference functions be
// ordinary functions in the .cpp.
template <class T>
bool IsA(const Component* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}
using ComponentFilter = bool (*)(const Component*);
// A component is stored as its object's id when it is the first matching one there, else as
// [object id, component index].
bool ReadComponentRef(const Json& value, Component*& out, ReadContext& ctx, ComponentFilter isA,
                      const std::string& typeName);
OrderedJson WriteComponentRef(const Component* component, WriteContext& ctx, ComponentFilter isA);
// `standIn`, when given, answers for a path the store has no asset at (it reports why itself)
// instead of failing the read: an asset type whose absence should not stop a scene.
using AssetStandIn = Asset* (*)(const std::string& path);
bool ReadAssetPath(const Json& value, Asset*& out, ReadContext& ctx,
                   AssetStandIn standIn = nullptr);
bool ReadTemplatePath(const Json& value, TemplateRef& out, ReadContext& ctx);
bool FailNoFields(const std::type_info& type, ReadContext& ctx);
bool ReadEnumText(const Json& value, ReadContext& ctx, const std::string& enumName,
                  const std::vector<std::string>& names, std::size_t& index);
}  // namespace detail

template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx);
template <class T>
OrderedJson WriteValue(const T& value, WriteContext& ctx);
// Rotations are written as the degrees they were last read from; this forgets them (tests).
void ForgetReadRotations();

// The order of the branches matters: bool is also an integral type, and strings, vectors and
// references are also classes, so the special cases must come before the general ones. Whether the
// output is kept on failure depends on the kind: scalars and vectors are stored only once fully
// read, while arrays, pairs and events may be partly changed.
template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx) {
  using namespace detail;
  if constexpr (std::is_same_v<T, bool>) {
    if (!Expect(j.is_boolean(), "a boolean", j, ctx)) return false;
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    // True for signed and unsigned JSON integers but not for 3.0, so a number with a decimal point
    // is refused even when it is whole.
    if (!Expect(j.is_number_integer(), "an integer", j, ctx)) return false;
    bool fits;
    // JSON integers come as signed or unsigned 64-bit, and each is compared in its own type to
    // avoid a wrapping conversion. For an 8-bit unsigned field, 300 fails against the maximum 255
    // and -1 fails against the minimum 0. The signed side tests for a negative value first, so
    // only values from 0 up are cast to unsigned.
    if (j.is_number_unsigned())
      fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    else
      fits = j.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
             (j.get<std::int64_t>() < 0 ||
              static_cast<std::uint64_t>(j.get<std::int64_t>()) <=
                  static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
    if (!fits) return ctx.Fail("integer out of range");
    out = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>())
                                 : static_cast<T>(j.get<std::int64_t>());
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadFloat(j, out, ctx);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!Expect(j.is_number(), "a number", j, ctx)) return false;
    out = static_cast<T>(j.get<double>());  // the parser rejects numbers beyond a double
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!Expect(j.is_string(), "a string", j, ctx)) return false;
    out = j.get_ref<const std::string&>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    // An integer only has to fit the underlying type; it need not have a declared name. This reads
    // back what WriteValue stores for a value without one.
    if (j.is_number_integer()) {
      std::underlying_type_t<T> raw{};
      if (!ReadValue(j, raw, ctx)) return false;
      out = static_cast<T>(raw);
      return true;
    }
    std::vector<std::string> names;
    // Names are copied in table order, so the index ReadEnumText returns is also the position in
    // the table. An enum with no declared names accepts no text.
    for (const auto& [name, _] : EnumNames<T>::Table()) names.push_back(name);
    std::size_t index = 0;
    if (!ReadEnumText(j, ctx, sky::detail::ReadableTypeName(typeid(T)), names, index)) return false;
    out = EnumNames<T>::Table()[index].second;
    return true;
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                       std::is_same_v<T, Vec4>) {
    // Read into a buffer first, so that a bad element leaves the vector as it was. Four floats are
    // enough for the largest of the three types.
    float values[4];
    if (!ReadFloats(j, values, T::length(), ctx)) return false;
    for (int i = 0; i < T::length(); ++i) out[i] = values[i];
    return true;
  } else if constexpr (std::is_same_v<T, Quat>) {
    float degrees[3];
    if (!ReadFloats(j, degrees, 3, ctx)) return false;
    const Vec3 read{degrees[0], degrees[1], degrees[2]};
    out = Math::FromEuler(read);
    // Must be given the exact quaternion just stored, as WriteRotation finds the degrees by its
    // bits. Without this, saving would compute the angles and could write different text, above
    // all near a pitch of 90.
    RememberRotation(out, read);
    return true;
  } else if constexpr (std::is_same_v<T, Color>) {
    float values[4];
    if (!ReadFloats(j, values, 4, ctx)) return false;
    out = Color{values[0], values[1], values[2], values[3]};
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!Expect(j.is_array(), "an array", j, ctx)) return false;
    // Built aside and moved in at the end, so a failing item leaves the old list in place and a
    // successful read replaces it instead of appending.
    T list;
    list.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadContext::Key key(ctx, i);
      // Each item starts value-initialised, so what its reader does not set holds the type's
      // defaults and nothing from the old list.
      typename T::value_type item{};
      if (!ReadValue(j[i], item, ctx)) return false;
      list.push_back(std::move(item));
    }
    out = std::move(list);
    return true;
  } else if constexpr (IsArray<T>::value) {
    if (!Expect(j.is_array(), "an array", j, ctx)) return false;
    // The length is part of the C++ type, so a shorter or longer JSON array is an error; it is
    // neither padded nor cut. Items are then read in place.
    if (j.size() != out.size())
      return ctx.Fail("expected an array of " + std::to_string(out.size()) + " items, got " +
                      std::to_string(j.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
      ReadContext::Key key(ctx, i);
      if (!ReadValue(j[i], out[i], ctx)) return false;
    }
    return true;
  } else if constexpr (IsPair<T>::value) {
    if (!j.is_array() || j.size() != 2)
      return ctx.Fail(std::string("expected a pair [first, second], got ") + json::KindOf(j));
    {
      // The inner block ends this key before the second one is made, so an error in the second
      // item is not reported under the first.
      ReadContext::Key key(ctx, std::size_t{0});
      if (!ReadValue(j[0], out.first, ctx)) return false;
    }
    ReadContext::Key key(ctx, std::size_t{1});
    return ReadValue(j[1], out.second, ctx);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_base_of_v<Asset, Target>) {
      Asset* asset = nullptr;
      AssetStandIn standIn = nullptr;
      if constexpr (requires(const std::string& p) { Target::StandInForMissing(p); })
        standIn = &Target::StandInForMissing;
      if (!ReadAssetPath(j, asset, ctx, standIn)) return false;
      Target* typed = dynamic_cast<Target*>(asset);
      // An asset was found but is of another type. A null asset passes, since it comes from a JSON
      // null and means an empty reference.
      if (asset && !typed)
        return ctx.Fail("asset '" + j.get<std::string>() + "' is not a " +
                        sky::detail::ReadableTypeName(typeid(Target)));
      out = typed;
      return true;
    } else {
      if constexpr (std::is_same_v<Target, SceneObject>) {
        SceneObject* object = nullptr;
        if (!ReadObjectId(j, object, ctx)) return false;
        out = object;
      } else {
        Component* component = nullptr;
        if (!ReadComponentRef(j, component, ctx, &IsA<Target>,
                              sky::detail::ReadableTypeName(typeid(Target))))
          return false;
        // ReadComponentRef has already applied the same type test, so the cast is null only when
        // the reference itself is null.
        out = dynamic_cast<Target*>(component);
      }
      return true;
    }
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return ReadTemplatePath(j, out, ctx);
  } else if constexpr (IsEvent<T>::value) {
    if (!Expect(j.is_array(), "an array of listeners", j, ctx)) return false;
    // The list in the file replaces the persistent listeners instead of adding to them, so reading
    // the same field twice does not double the calls. If a later entry fails, the ones before it
    // stay attached.
    out.RemovePersistentListeners();
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadContext::Key key(ctx, i);
      // Made new for each listener and shared between the callback and the event's own record. The
      // callback keeps it alive, and WriteValue finds it again through PersistentBindings.
      auto binding = std::make_shared<PersistentBinding>();
      if (!ReadPersistentBinding(j[i], ctx, *binding)) return false;
      std::shared_ptr<const PersistentBinding> shared = binding;
      // Takes whatever the event passes and ignores it: the call uses what was stored in the
      // binding. This lets one form of listener fit events of any signature.
      out.AddPersistent([shared](auto&&...) { shared->Call(); }, shared);
    }
    return true;
  } else {
    // Pointers, unions and other non-class types stop the build here. Whether a class has declared
    // fields is only known at run time, by the lookup below.
    static_assert(std::is_class_v<T>, "no stored form for this field type");
    const FieldSet* set = FieldRegistry::Get().Find(typeid(T));
    if (!set) return FailNoFields(typeid(T), ctx);
    return set->Read(&out, j, ctx);
  }
}

// Has no failure result: a reference that cannot be expressed becomes null, or for a listener is
// left out. The output is ordered JSON, so keys stay in the order they are added.
template <class T>
OrderedJson WriteValue(const T& v, WriteContext& ctx) {
  using namespace detail;
  if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, double> ||
                std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_floating_point_v<T>) {
    // Reached by float, as double was taken by the branch above and is stored unchanged.
    return json::FloatForText(static_cast<float>(v));
  } else if constexpr (std::is_enum_v<T>) {
    // If two names share a value, the first declared is written. A value without a name is written
    // as its integer, which ReadValue accepts.
    if (const std::string* name = EnumNames<T>::NameOf(v)) return *name;
    return static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                       std::is_same_v<T, Vec4>) {
    float values[4];
    for (int i = 0; i < T::length(); ++i) values[i] = v[i];
    return WriteFloats(values, T::length());
  } else if constexpr (std::is_same_v<T, Quat>) {
    return WriteRotation(v);
  } else if constexpr (std::is_same_v<T, Color>) {
    const float values[4] = {v.r, v.g, v.b, v.a};
    return WriteFloats(values, 4);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    OrderedJson out = OrderedJson::array();
    for (const auto& item : v) out.push_back(WriteValue<typename T::value_type>(item, ctx));
    return out;
  } else if constexpr (IsPair<T>::value) {
    // Calls array() by name, because a bare brace list whose items are all [string, value] arrays
    // would become a JSON object.
    return OrderedJson::array({WriteValue(v.first, ctx), WriteValue(v.second, ctx)});
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_base_of_v<Asset, Target>) {
      const Asset* asset = v.Get();
      // Stores the path the asset itself reports, not the text it was read from.
      return asset ? OrderedJson(asset->Path()) : OrderedJson();
    } else if constexpr (std::is_same_v<Target, SceneObject>) {
      return WriteObjectId(v.Get(), ctx);
    } else {
      // The filter must be the same type test as in ReadValue. The short form means the first
      // match on the object, and a different test could pick another component on load.
      return WriteComponentRef(v.Get(), ctx, &IsA<Target>);
    }
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return v ? OrderedJson(v.Path()) : OrderedJson();
  } else if constexpr (IsEvent<T>::value) {
    OrderedJson out = OrderedJson::array();
    for (const auto& binding : v.PersistentBindings()) {
      OrderedJson entry = WritePersistentBinding(*binding, ctx);
      // Listeners whose target is gone or is not being written are skipped, so the array can be
      // shorter than the event's list and later entries move up.
      if (!entry.is_null()) out.push_back(std::move(entry));
    }
    return out;
  } else {
    const FieldSet* set = FieldRegistry::Get().Find(typeid(T));
    if (!set) return OrderedJson::object();
    return set->Write(&v, ctx);
  }
}

}  // namespace sky
