/*
 * Converts single JSON values to engine types and back. The ReadValue overloads pass most of the
 * work to helpers in detail, which check the JSON kind, record a failure at the context's current
 * path and return false, so callers can simply pass the false upwards. References are resolved
 * against the id maps in the read and write contexts, and asset and template paths against the
 * resource store and the templates folder. Rotations share one process-wide table: reading a Quat
 * stores the degrees it came from, and WriteRotation looks them up. Persistent bindings build on
 * these helpers, resolving target, component, method and argument in that order.
 */
#include "engine/assets/FieldCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetPaths.h"

namespace sky {
namespace detail {

// The message is put together only on failure, and the false it returns has already been recorded
// in ctx, so callers return it without adding an error of their own.
bool Expect(bool ok, const char* expected, const Json& value, ReadContext& ctx) {
  if (ok) return true;
  return ctx.Fail(std::string("expected ") + expected + ", got " + json::KindOf(value));
}

bool ReadFloat(const Json& value, float& out, ReadContext& ctx) {
  if (!Expect(value.is_number(), "a number", value, ctx)) return false;
  const double number = value.get<double>();
  // A number is read as its nearest float; out of range is only what would round to infinity.
  // (The shortest text of the largest float, 3.4028235e+38, is a little above it.)
  constexpr double kMax = std::numeric_limits<float>::max();
  // The largest float is 2^128 - 2^104 and floats there are 2^104 apart, so half a step above it
  // is 2^128 - 2^103. From that point on, rounding to nearest gives infinity, hence the strict
  // comparison. Writing the test as a negated "less than" also refuses NaN.
  constexpr double kHalfStepAboveMax = 0x1p128 - 0x1p103;
  if (!(std::abs(number) < kHalfStepAboveMax))
    return ctx.Fail("number " + value.dump() + " is out of range for a float");
  // Numbers between the largest float and the half step passed the test but lie outside float's
  // range, where the plain cast is not defined. Clamping first turns 3.4028235e+38 into exactly
  // the largest float.
  out = static_cast<float>(std::clamp(number, -kMax, kMax));
  return true;
}

// Length and element kinds are checked before anything is stored, so those errors name the whole
// array. A number out of range is found in the second loop and reported at its own index, by which
// time earlier elements of out are already written.
bool ReadFloats(const Json& value, float* out, std::size_t count, ReadContext& ctx) {
  bool ok = value.is_array() && value.size() == count;
  for (std::size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
  if (!ok)
    return ctx.Fail("expected an array of " + std::to_string(count) + " numbers, got " +
                    (value.is_array() ? "an array of " + std::to_string(value.size()) + " items"
                                      : std::string(json::KindOf(value))));
  for (std::size_t i = 0; i < count; ++i) {
    ReadContext::Key key(ctx, i);
    if (!ReadFloat(value[i], out[i], ctx)) return false;
  }
  return true;
}

OrderedJson WriteFloats(const float* values, std::size_t count) {
  OrderedJson out = OrderedJson::array();
  for (std::size_t i = 0; i < count; ++i) out.push_back(json::FloatForText(values[i]));
  return out;
}

namespace {

// Rounds while still in double and narrows afterwards, so the float is the nearest one to the
// rounded degrees.
Vec3 Rounded(const glm::dvec3& degrees) {
  return Vec3(static_cast<float>(json::RoundDegrees(degrees.x)),
              static_cast<float>(json::RoundDegrees(degrees.y)),
              static_cast<float>(json::RoundDegrees(degrees.z)));
}

// The degrees each rotation was read from, so that saving what was loaded writes the same text
// even where Euler angles are ill-conditioned (pitch near +-90).
struct QuatKey {
  // Raw bits rather than floats, so only the identical quaternion matches: 0.0 and -0.0 are
  // different keys, and even a tiny change to a rotation misses the table and gets freshly
  // computed degrees.
  std::array<std::uint32_t, 4> bits;
  explicit QuatKey(const Quat& q) {
    const float f[4] = {q.x, q.y, q.z, q.w};
    std::memcpy(bits.data(), f, sizeof f);
  }
  bool operator==(const QuatKey&) const = default;
};
struct QuatKeyHash {
  std::size_t operator()(const QuatKey& k) const {
    std::size_t h = 1469598103934665603ull;
    for (std::uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
    return h;
  }
};
// The table is created on first use, so it can be reached from static initialisers whatever their
// order.
std::unordered_map<QuatKey, Vec3, QuatKeyHash>& ReadRotations() {
  static std::unordered_map<QuatKey, Vec3, QuatKeyHash> memo;
  return memo;
}

}  // namespace

// If two sets of degrees give the same quaternion bits, the later one replaces the earlier and is
// what gets saved for both.
void RememberRotation(const Quat& rotation, const Vec3& degrees) {
  auto& memo = ReadRotations();
  // Each call adds at most two entries, so the table never holds more than 250002. Dropping
  // everything loses no rotation: WriteRotation then works the degrees out from the quaternion.
  if (memo.size() > 250000) memo.clear();  // bounded: a long session of loads
  memo[QuatKey(rotation)] = degrees;
  // Transforms keep their rotation normalised; remember that form too.
  memo[QuatKey(glm::normalize(rotation))] = degrees;
}

void ClearReadRotations() {
  ReadRotations().clear();
}

// Uses the remembered degrees when the quaternion is bit for bit one that was read, and otherwise
// derives them.
OrderedJson WriteRotation(const Quat& rotation) {
  Vec3 degrees;
  if (auto it = ReadRotations().find(QuatKey(rotation)); it != ReadRotations().end()) {
    degrees = it->second;
  } else {
    degrees = Rounded(Math::ToEulerPrecise(rotation));
    // Away from the poles, settle on degrees that read back to themselves, so that the text is
    // stable even when the remembered form is gone.
    if (std::abs(degrees.x - 90.0f) > 5.0f && std::abs(degrees.x - 270.0f) > 5.0f) {
      // Each pass turns the degrees into a quaternion and back, stopping once they no longer
      // change. Three passes are the limit; if they have not settled by then, the last result is
      // written. A pitch of 80 is 10 away from the pole at 90 and gets here, while 87 is only 3
      // away and keeps its first result.
      for (int i = 0; i < 3; ++i) {
        const Vec3 next = Rounded(Math::ToEulerPrecise(Math::FromEuler(degrees)));
        if (next == degrees) break;
        degrees = next;
      }
    }
  }
  OrderedJson out = OrderedJson::array();
  for (int i = 0; i < 3; ++i) out.push_back(json::FloatForText(degrees[i]));
  return out;
}

// JSON null is a valid empty reference and is accepted before the object map is looked at, so it
// also reads where scene references are not allowed. On failure out is left null.
bool ReadObjectId(const Json& value, SceneObject*& out, ReadContext& ctx) {
  out = nullptr;
  if (value.is_null()) return true;
  if (!Expect(value.is_number_integer(), "an object id or null", value, ctx)) return false;
  if (!ctx.objects) return ctx.Fail("references to scene objects are not allowed here");
  auto it = ctx.objects->find(value.get<std::int64_t>());
  if (it == ctx.objects->end()) return ctx.Fail("no object with id " + value.dump());
  out = it->second;
  return true;
}

// Gives JSON null for a null object, for a context without ids, and for an object that is not in
// the map. Callers test for that null to drop what depends on the object.
OrderedJson WriteObjectId(const SceneObject* object, WriteContext& ctx) {
  if (!object || !ctx.ids) return nullptr;
  auto it = ctx.ids->find(object);
  // A reference out of the objects being written is not kept.
  return it == ctx.ids->end() ? OrderedJson() : OrderedJson(it->second);
}

// Accepts two forms. A plain id such as 12 means the first live component of the wanted type on
// object 12; a pair such as [12, 3] means the component at position 3, which must be of that type.
bool ReadComponentRef(const Json& value, Component*& out, ReadContext& ctx, ComponentFilter isA,
                      const std::string& typeName) {
  out = nullptr;
  // Something that only resembles a pair, such as [12, -1], is not taken as one. It goes whole to
  // ReadObjectId, which refuses it as not being an object id or null.
  const bool pair = value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
                    value[1].is_number_unsigned();
  SceneObject* object = nullptr;
  if (!ReadObjectId(pair ? value[0] : value, object, ctx)) return false;
  if (!object) return true;
  const auto& components = object->Components();
  if (pair) {
    const auto index = value[1].get<std::uint64_t>();
    // The bounds test must come first, since isA is handed the component at that index.
    if (index >= components.size() || !isA(components[index].get()))
      return ctx.Fail("object " + value[0].dump() + " has no " + typeName + " at component " +
                      std::to_string(index));
    out = components[index].get();
    return true;
  }
  for (const auto& c : components)
    if (c->IsAlive() && isA(c.get())) {
      out = c.get();
      return true;
    }
  return ctx.Fail("object " + value.dump() + " has no " + typeName);
}

// Writes the short form when the component is the first live one of its type, and the pair
// otherwise. On an object with live components Mesh, Light, Light, the first Light is saved as the
// id alone and the second as [id, 2].
OrderedJson WriteComponentRef(const Component* component, WriteContext& ctx, ComponentFilter isA) {
  if (!component) return nullptr;
  OrderedJson id = WriteObjectId(&component->Object(), ctx);
  if (id.is_null()) return id;
  const auto& components = component->Object().Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (!components[i]->IsAlive() || !isA(components[i].get())) continue;
    if (components[i].get() == component) return id;  // the first of its kind
    // The first live match is a different component, so the id alone would read back as the wrong
    // one.
    break;
  }
  std::size_t index = 0;  // among the components that are written
  for (const auto& c : components) {
    if (c.get() == component) return OrderedJson::array({id, index});
    // Components that are not alive take no position: if Mesh in the example above were dead, the
    // second Light would be written as [id, 1].
    if (c->IsAlive()) ++index;
  }
  return nullptr;
}

bool ReadAssetPath(const Json& value, Asset*& out, ReadContext& ctx, AssetStandIn standIn) {
  out = nullptr;
  if (value.is_null()) return true;
  if (!Expect(value.is_string() && !value.get_ref<const std::string&>().empty(),
              "a resource path or null", value, ctx))
    return false;
  const std::string& path = value.get_ref<const std::string&>();
  // Checked before the store sees the path, so one that leads outside is refused without a load
  // being tried.
  if (!AssetFile::IsSafeRelativePath(path))
    return ctx.Fail("resource path '" + path + "' must stay inside the resource store");
  out = ResourceStore::Get().Load(path);
  if (!out && standIn) out = standIn(path);
  if (!out) return ctx.Fail("no asset '" + path + "' in the resource store");
  return true;
}

// Checks only that the template file exists; its contents are not read here. Unlike ReadAssetPath,
// a failure leaves out as it was.
bool ReadTemplatePath(const Json& value, TemplateRef& out, ReadContext& ctx) {
  if (value.is_null()) {
    out = TemplateRef();
    return true;
  }
  if (!Expect(value.is_string() && !value.get_ref<const std::string&>().empty(),
              "a template path or null", value, ctx))
    return false;
  const std::string& path = value.get_ref<const std::string&>();
  if (!AssetFile::IsSafeRelativePath(path))
    return ctx.Fail("template path '" + path + "' must stay inside the templates folder");
  // With an error code the file query does not throw; a file system error counts as a missing
  // template.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AssetPaths::TemplateFile(path), ec))
    return ctx.Fail("no template '" + path + "'");
  out = TemplateRef(path);
  return true;
}

bool FailNoFields(const std::type_info& type, ReadContext& ctx) {
  return ctx.Fail(ReadableTypeName(type) + " declares no fields");
}

// Works on plain strings, so one function serves every enum. On success index is the position of
// the exact, case-sensitive match in names; after a failure it must not be used.
bool ReadEnumText(const Json& value, ReadContext& ctx, const std::string& enumName,
                  const std::vector<std::string>& names, std::size_t& index) {
  if (!Expect(value.is_string(), ("a member name of " + enumName).c_str(), value, ctx))
    return false;
  const std::string& text = value.get_ref<const std::string&>();
  for (index = 0; index < names.size(); ++index)
    if (names[index] == text) return true;
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
  return ctx.Fail("unknown " + enumName + " value '" + text + "' (one of: " + list + ")");
}

}  // namespace detail

// Only true and false are taken; 0 and 1 are refused.
bool ReadValue(const Json& j, bool& out, ReadContext& ctx) {
  if (!detail::Expect(j.is_boolean(), "a boolean", j, ctx)) return false;
  out = j.get<bool>();
  return true;
}

bool ReadValue(const Json& j, float& out, ReadContext& ctx) {
  return detail::ReadFloat(j, out, ctx);
}

bool ReadValue(const Json& j, double& out, ReadContext& ctx) {
  if (!detail::Expect(j.is_number(), "a number", j, ctx)) return false;
  out = j.get<double>();  // the parser rejects numbers beyond a double
  return true;
}

bool ReadValue(const Json& j, std::string& out, ReadContext& ctx) {
  if (!detail::Expect(j.is_string(), "a string", j, ctx)) return false;
  out = j.get_ref<const std::string&>();
  return true;
}

namespace {

template <class V>
bool ReadVector(const Json& j, V& out, ReadContext& ctx) {
  // Reads into a local buffer, large enough for the four floats of a Vec4, so that out keeps its
  // old value if any element fails.
  float values[4];
  if (!detail::ReadFloats(j, values, V::length(), ctx)) return false;
  for (int i = 0; i < V::length(); ++i) out[i] = values[i];
  return true;
}

}  // namespace

bool ReadValue(const Json& j, Vec2& out, ReadContext& ctx) {
  return ReadVector(j, out, ctx);
}
bool ReadValue(const Json& j, Vec3& out, ReadContext& ctx) {
  return ReadVector(j, out, ctx);
}
bool ReadValue(const Json& j, Vec4& out, ReadContext& ctx) {
  return ReadVector(j, out, ctx);
}

// The file holds three degrees, not the four quaternion components.
bool ReadValue(const Json& j, Quat& out, ReadContext& ctx) {
  float degrees[3];
  if (!detail::ReadFloats(j, degrees, 3, ctx)) return false;
  const Vec3 read{degrees[0], degrees[1], degrees[2]};
  out = Math::FromEuler(read);
  // Must be given the very quaternion stored in out, since the table is keyed by its exact bits.
  detail::RememberRotation(out, read);
  return true;
}

// All four numbers are required; an array of three is refused, not completed with a default alpha.
bool ReadValue(const Json& j, Color& out, ReadContext& ctx) {
  float values[4];
  if (!detail::ReadFloats(j, values, 4, ctx)) return false;
  out = Color{values[0], values[1], values[2], values[3]};
  return true;
}

bool ReadValue(const Json& j, TemplateRef& out, ReadContext& ctx) {
  return detail::ReadTemplatePath(j, out, ctx);
}

// Later saves derive degrees from the quaternions, so near the poles the text may differ from what
// was read.
void ForgetReadRotations() {
  detail::ClearReadRotations();
}

// Each step needs the one before: the component is searched on the target, the method in the
// component's field set, and the method decides which argument is valid. Since out is filled along
// the way, it may be half set when this returns false.
bool ReadPersistentBinding(const Json& entry, ReadContext& ctx, PersistentBinding& out) {
  using detail::Expect;
  if (!Expect(entry.is_object(), "a listener object", entry, ctx)) return false;
  // Unknown keys are refused first, so a misspelt "metod" is reported under its own name and not
  // as a missing method.
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "component" && k != "method" && k != "argument") {
      ReadContext::Key key(ctx, k);
      return ctx.Fail("unknown key '" + k + "' (expected target, component, method, argument)");
    }
  }
  // A missing key reads as JSON null, so it fails the same kind checks as a wrong value. The null
  // is static because a reference to it is returned.
  auto member = [&](const char* name) -> const Json& {
    static const Json kNull;
    auto it = entry.find(name);
    return it == entry.end() ? kNull : *it;
  };
  SceneObject* target = nullptr;
  {
    ReadContext::Key key(ctx, "target");
    if (!detail::ReadObjectId(member("target"), target, ctx)) return false;
    // ReadObjectId accepts null as an empty reference, but a listener without a target has nothing
    // to call.
    if (!target) return ctx.Fail("expected an object id, got null");
  }
  Component* component = nullptr;
  {
    ReadContext::Key key(ctx, "component");
    const Json& name = member("component");
    if (!Expect(name.is_string(), "a component type name", name, ctx)) return false;
    out.component = name.get<std::string>();
    // With several live components of the same type, the first one is bound.
    for (const auto& c : target->Components())
      if (c->IsAlive() && c->TypeName() == out.component) {
        component = c.get();
        break;
      }
    if (!component)
      return ctx.Fail("object " + member("target").dump() + " has no " + out.component);
  }
  {
    ReadContext::Key key(ctx, "method");
    const Json& name = member("method");
    if (!Expect(name.is_string(), "a method name", name, ctx)) return false;
    out.method = name.get<std::string>();
    // A class without declared fields has no field set, which ends in the same error as an unknown
    // method. The bound pointer refers into the set's own method list, so it is good only as long
    // as that set exists.
    out.fields = FieldRegistry::Of(component->Type());
    out.bound = out.fields ? out.fields->FindMethod(out.method) : nullptr;
    if (!out.bound) return ctx.Fail(out.component + " has no bindable method '" + out.method + "'");
  }
  // Stays in scope to the end of the function, so every argument error is reported at "argument".
  ReadContext::Key key(ctx, "argument");
  const Json& arg = member("argument");
  // Kept apart from arg, which is null both for a missing key and for an explicit null. A method
  // without an argument refuses even "argument": null.
  const bool present = entry.contains("argument");
  switch (out.bound->argument) {
    case ArgumentKind::None:
      if (present) return ctx.Fail(out.method + " takes no argument");
      out.argument = std::monostate{};
      break;
    case ArgumentKind::String:
      if (!Expect(arg.is_string(), "a string argument", arg, ctx)) return false;
      out.argument = arg.get<std::string>();
      break;
    // The kind check refuses 2.5 and also 2.0, which JSON parsing keeps as a floating-point
    // number.
    case ArgumentKind::Int: {
      int v = 0;
      if (!Expect(arg.is_number_integer(), "an integer argument", arg, ctx) ||
          !ReadValue(arg, v, ctx))
        return false;
      out.argument = v;
      break;
    }
    // An integer such as 2 is accepted here and stored as the float alternative, which is the one
    // the method's invoker looks for.
    case ArgumentKind::Float: {
      float v = 0;
      if (!Expect(arg.is_number(), "a number argument", arg, ctx) ||
          !detail::ReadFloat(arg, v, ctx))
        return false;
      out.argument = v;
      break;
    }
    case ArgumentKind::Bool:
      if (!Expect(arg.is_boolean(), "a boolean argument", arg, ctx)) return false;
      out.argument = arg.get<bool>();
      break;
  }
  out.target = component;
  return true;
}

// Gives null when the target no longer exists or its object is not among those being written.
// Otherwise the stored component and method names are written as they are, without being looked up
// again.
OrderedJson WritePersistentBinding(const PersistentBinding& binding, WriteContext& ctx) {
  const Component* target = binding.target.Get();
  OrderedJson id = detail::WriteObjectId(target ? &target->Object() : nullptr, ctx);
  if (id.is_null()) return nullptr;
  OrderedJson out = OrderedJson::object();
  out["target"] = std::move(id);
  out["component"] = binding.component;
  out["method"] = binding.method;
  // An empty argument writes no key at all, because reading refuses the key for a method that
  // takes none.
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, float>)
          out["argument"] = json::FloatForText(v);
        else if constexpr (!std::is_same_v<V, std::monostate>)
          out["argument"] = v;
      },
      binding.argument);
  return out;
}

}  // namespace sky
