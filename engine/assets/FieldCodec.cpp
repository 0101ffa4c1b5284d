#include "engine/assets/FieldCodec.h"

#include <filesystem>

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetPaths.h"

namespace sky {
namespace detail {

bool Expect(bool ok, const char* expected, const Json& value, ReadContext& ctx) {
  if (ok) return true;
  return ctx.Fail(std::string("expected ") + expected + ", got " + json::KindOf(value));
}

bool ReadFloats(const Json& value, float* out, std::size_t count, ReadContext& ctx) {
  bool ok = value.is_array() && value.size() == count;
  for (std::size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
  if (!ok)
    return ctx.Fail("expected an array of " + std::to_string(count) + " numbers, got " +
                    (value.is_array() ? "an array of " + std::to_string(value.size()) + " items"
                                      : std::string(json::KindOf(value))));
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(value[i].get<double>());
  return true;
}

OrderedJson WriteFloats(const float* values, std::size_t count) {
  OrderedJson out = OrderedJson::array();
  for (std::size_t i = 0; i < count; ++i) out.push_back(json::FloatForText(values[i]));
  return out;
}

OrderedJson WriteRotation(const Quat& rotation) {
  // Rounded Euler degrees; iterate to a value that reads back to itself, so that saving what
  // was loaded gives the same text.
  auto rounded = [](const Vec3& d) {
    return Vec3(static_cast<float>(json::RoundDegrees(d.x)),
                static_cast<float>(json::RoundDegrees(d.y)),
                static_cast<float>(json::RoundDegrees(d.z)));
  };
  Vec3 degrees = rounded(Math::ToEuler(rotation));
  for (int i = 0; i < 4; ++i) {
    const Vec3 next = rounded(Math::ToEuler(Math::FromEuler(degrees)));
    if (next == degrees) break;
    degrees = next;
  }
  OrderedJson out = OrderedJson::array();
  for (int i = 0; i < 3; ++i) out.push_back(json::FloatForText(degrees[i]));
  return out;
}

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

OrderedJson WriteObjectId(const SceneObject* object, WriteContext& ctx) {
  if (!object || !ctx.ids) return nullptr;
  auto it = ctx.ids->find(object);
  // A reference out of the objects being written is not kept.
  return it == ctx.ids->end() ? OrderedJson() : OrderedJson(it->second);
}

bool ReadAssetPath(const Json& value, Asset*& out, ReadContext& ctx) {
  out = nullptr;
  if (value.is_null()) return true;
  if (!Expect(value.is_string() && !value.get_ref<const std::string&>().empty(),
              "a resource path or null", value, ctx))
    return false;
  const std::string& path = value.get_ref<const std::string&>();
  if (!AssetFile::IsSafeRelativePath(path))
    return ctx.Fail("resource path '" + path + "' must stay inside the resource store");
  out = ResourceStore::Get().Load(path);
  if (!out) return ctx.Fail("no asset '" + path + "' in the resource store");
  return true;
}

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
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AssetPaths::TemplateFile(path), ec))
    return ctx.Fail("no template '" + path + "'");
  out = TemplateRef(path);
  return true;
}

bool FailNoFields(const std::type_info& type, ReadContext& ctx) {
  return ctx.Fail(ReadableTypeName(type) + " declares no fields");
}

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

bool ReadPersistentBinding(const Json& entry, ReadContext& ctx, PersistentBinding& out) {
  using detail::Expect;
  if (!Expect(entry.is_object(), "a listener object", entry, ctx)) return false;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "component" && k != "method" && k != "argument") {
      ReadContext::Key key(ctx, k);
      return ctx.Fail("unknown key '" + k + "' (expected target, component, method, argument)");
    }
  }
  auto member = [&](const char* name) -> const Json& {
    static const Json kNull;
    auto it = entry.find(name);
    return it == entry.end() ? kNull : *it;
  };
  SceneObject* target = nullptr;
  {
    ReadContext::Key key(ctx, "target");
    if (!detail::ReadObjectId(member("target"), target, ctx)) return false;
    if (!target) return ctx.Fail("expected an object id, got null");
  }
  Component* component = nullptr;
  {
    ReadContext::Key key(ctx, "component");
    const Json& name = member("component");
    if (!Expect(name.is_string(), "a component type name", name, ctx)) return false;
    out.component = name.get<std::string>();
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
    out.fields = FieldRegistry::Of(component->Type());
    out.bound = out.fields ? out.fields->FindMethod(out.method) : nullptr;
    if (!out.bound) return ctx.Fail(out.component + " has no bindable method '" + out.method + "'");
  }
  ReadContext::Key key(ctx, "argument");
  const Json& arg = member("argument");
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
    case ArgumentKind::Int: {
      int v = 0;
      if (!Expect(arg.is_number_integer(), "an integer argument", arg, ctx) ||
          !ReadValue(arg, v, ctx))
        return false;
      out.argument = v;
      break;
    }
    case ArgumentKind::Float:
      if (!Expect(arg.is_number(), "a number argument", arg, ctx)) return false;
      out.argument = static_cast<float>(arg.get<double>());
      break;
    case ArgumentKind::Bool:
      if (!Expect(arg.is_boolean(), "a boolean argument", arg, ctx)) return false;
      out.argument = arg.get<bool>();
      break;
  }
  out.target = component;
  return true;
}

OrderedJson WritePersistentBinding(const PersistentBinding& binding, WriteContext& ctx) {
  const Component* target = binding.target.Get();
  OrderedJson id = detail::WriteObjectId(target ? &target->Object() : nullptr, ctx);
  if (id.is_null()) return nullptr;
  OrderedJson out = OrderedJson::object();
  out["target"] = std::move(id);
  out["component"] = binding.component;
  out["method"] = binding.method;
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
