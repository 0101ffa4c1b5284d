/*
 * Turns a scene document into live objects and writes live objects back as one. Load takes the
 * document from ScenePrefetch or the disk and passes it to Build, which works in three passes:
 * ReadStructure checks the JSON and fills a list of specs, Create makes the objects and components
 * from them, and AssignFields reads the component fields once all ids can be found. The specs
 * point into the document, so it has to outlive them. A shared ReadContext keeps the JSON path and
 * the error. Write goes the other way, numbering objects from 1.
 */
#include "engine/assets/SceneFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/ScenePrefetch.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/WholeFile.h"

namespace sky::SceneFile {
namespace {

// After ReadComponentSpec succeeds, type is set and has a factory. fields points into the parsed
// document and stays null when the entry has no "fields" key.
struct ComponentSpec {
  const ComponentType* type = nullptr;
  bool enabled = true;
  const Json* fields = nullptr;
};

// The defaults stand for keys the file leaves out; "id" and "name" are required, so theirs are
// always replaced. name points into the parsed document.
struct ObjectSpec {
  std::int64_t id = 0;
  const std::string* name = nullptr;
  std::string tag = "Untagged";
  bool active = true;
  std::ptrdiff_t parent = -1;  // index of the parent's objectSpec
  Vec3 position{0, 0, 0};
  Quat rotation = Math::kIdentity;
  Vec3 scale{1, 1, 1};
  std::vector<ComponentSpec> components;
};

using Key = ReadContext::Key;

// Call it after checking that the value is an object, since it.key() throws on an array item.
// Refusing unknown keys turns a misspelt optional key, say "postion", into an error at that key
// instead of a silent default.
bool CheckKeys(const Json& object, std::initializer_list<const char*> allowed, ReadContext& ctx) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) {
      Key key(ctx, it.key());
      std::string list;
      for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      return ctx.Fail("unknown key '" + it.key() + "' (expected " + list + ")");
    }
  }
  return true;
}

// Null means the key is absent. A key whose value is JSON null gives a pointer to that null, so a
// caller that accepts null has to test for it, as "parent" does.
const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

bool ReadComponentSpec(const Json& j, ComponentSpec& out, ReadContext& ctx) {
  if (!detail::Expect(j.is_object(), "a component object", j, ctx)) return false;
  if (!CheckKeys(j, {"type", "enabled", "fields"}, ctx)) return false;
  {
    Key key(ctx, "type");
    const Json* type = Member(j, "type");
    // Expect needs a value to describe, so a missing key is reported as if it held null.
    static const Json kNull;
    if (!detail::Expect(type && type->is_string(), "a component type name", type ? *type : kNull,
                        ctx))
      return false;
    const std::string& name = type->get_ref<const std::string&>();
    out.type = ComponentRegistry::Get().Find(name);
    if (!out.type) return ctx.Fail("unknown component type '" + name + "'");
    // Refused while nothing exists yet: Create adds components by type and has no way to report an
    // error.
    if (!out.type->factory) return ctx.Fail("component type '" + name + "' cannot be created");
  }
  if (const Json* enabled = Member(j, "enabled")) {
    Key key(ctx, "enabled");
    if (!ReadValue(*enabled, out.enabled, ctx)) return false;
  }
  if (const Json* fields = Member(j, "fields")) {
    Key key(ctx, "fields");
    if (!detail::Expect(fields->is_object(), "an object of fields", *fields, ctx)) return false;
    out.fields = fields;
  }
  return true;
}

// Appends one spec per entry, so a spec's position in objectSpecs equals the entry's index in the
// file. Parent links, indexOfId and the /objects/N paths in messages all rely on that.
bool ReadObjectSpec(const Json& j, std::vector<ObjectSpec>& objectSpecs,
                    std::unordered_map<std::int64_t, std::size_t>& indexOfId, ReadContext& ctx) {
  if (!detail::Expect(j.is_object(), "an object", j, ctx)) return false;
  if (!CheckKeys(
          j,
          {"id", "name", "tag", "active", "parent", "position", "rotation", "scale", "components"},
          ctx))
    return false;
  ObjectSpec objectSpec;
  static const Json kNull;
  {
    Key key(ctx, "id");
    const Json* id = Member(j, "id");
    // A number written as 1.0 is a float to the parser, so it is refused as an id.
    if (!detail::Expect(id && id->is_number_integer(), "an integer id", id ? *id : kNull, ctx) ||
        !ReadValue(*id, objectSpec.id, ctx))
      return false;
    if (indexOfId.count(objectSpec.id))
      return ctx.Fail("duplicate id " + std::to_string(objectSpec.id) + " (also /objects/" +
                      std::to_string(indexOfId[objectSpec.id]) + ")");
  }
  {
    Key key(ctx, "name");
    const Json* name = Member(j, "name");
    if (!detail::Expect(name && name->is_string(), "a string", name ? *name : kNull, ctx))
      return false;
    objectSpec.name = &name->get_ref<const std::string&>();
  }
  if (const Json* tag = Member(j, "tag")) {
    Key key(ctx, "tag");
    if (!ReadValue(*tag, objectSpec.tag, ctx)) return false;
  }
  if (const Json* active = Member(j, "active")) {
    Key key(ctx, "active");
    if (!ReadValue(*active, objectSpec.active, ctx)) return false;
  }
  // A null parent and a missing key both leave the index at -1, which marks a top object of the
  // file.
  if (const Json* parent = Member(j, "parent"); parent && !parent->is_null()) {
    Key key(ctx, "parent");
    std::int64_t id = 0;
    if (!detail::Expect(parent->is_number_integer(), "a parent id or null", *parent, ctx) ||
        !ReadValue(*parent, id, ctx))
      return false;
    auto it = indexOfId.find(id);
    // Parents must come first in the file, which rules out cycles and lets Create find the parent
    // already made. With ids 10 and 20 in that order, 20 may name 10 (index 0), but 10 naming 20
    // fails here.
    if (it == indexOfId.end())
      return ctx.Fail("parent " + std::to_string(id) + " is not an earlier object of the file");
    objectSpec.parent = static_cast<std::ptrdiff_t>(it->second);
  }
  if (const Json* v = Member(j, "position")) {
    Key key(ctx, "position");
    if (!ReadValue(*v, objectSpec.position, ctx)) return false;
  }
  if (const Json* v = Member(j, "rotation")) {
    Key key(ctx, "rotation");
    if (!ReadValue(*v, objectSpec.rotation, ctx)) return false;
  }
  if (const Json* v = Member(j, "scale")) {
    Key key(ctx, "scale");
    if (!ReadValue(*v, objectSpec.scale, ctx)) return false;
  }
  if (const Json* list = Member(j, "components")) {
    Key key(ctx, "components");
    if (!detail::Expect(list->is_array(), "an array of components", *list, ctx)) return false;
    objectSpec.components.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      Key item(ctx, i);
      if (!ReadComponentSpec((*list)[i], objectSpec.components[i], ctx)) return false;
    }
  }
  // Registered after the parent look-up, so an object that names its own id as parent is refused
  // too. The size before the push is this spec's index.
  indexOfId.emplace(objectSpec.id, objectSpecs.size());
  objectSpecs.push_back(std::move(objectSpec));
  return true;
}

bool HasZeroAxis(const Vec3& scale) {
  return scale.x == 0 || scale.y == 0 || scale.z == 0;
}

// An object whose class needs a non-zero scale (a rigid body) may not sit at a zero scale, nor
// under an object that does. Each object is looked at once, so this stays linear in the file.
bool CheckScales(const std::vector<ObjectSpec>& objectSpecs, ReadContext& ctx) {
  std::vector<bool> looked(objectSpecs.size(), false);
  for (std::size_t i = 0; i < objectSpecs.size(); ++i) {
    const ComponentType* needing = nullptr;
    for (const ComponentSpec& c : objectSpecs[i].components) {
      const FieldSet* set = FieldRegistry::Of(*c.type);
      if (set && set->NeedsNonZeroScale()) needing = c.type;
    }
    if (!needing) continue;
    // Stopping at an object already looked at loses nothing: the walk that marked it went on to
    // the top without finding a zero, or it would have returned the error.
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i); k >= 0 && !looked[k];
         k = objectSpecs[k].parent) {
      looked[k] = true;
      if (!HasZeroAxis(objectSpecs[k].scale)) continue;
      std::string carrier = "the " + needing->name;
      if (k != static_cast<std::ptrdiff_t>(i)) {
        carrier += " of /objects";
        json::AppendPointer(carrier, i);
        carrier += " below";
      }
      // These keys extend the "objects" key that ReadStructure still holds. For a component on
      // object 2 whose parent, object 0, has the zero, the path is /objects/0/scale and the text
      // names /objects/2.
      Key item(ctx, static_cast<std::size_t>(k));
      Key scale(ctx, "scale");
      return ctx.Fail("a scale of 0 on an axis, where " + carrier + " needs a non-zero scale");
    }
  }
  return true;
}

// Works without the engine, so a failure here leaves nothing to undo. Scales are checked last
// because the walk follows parent indices and component types that must already be valid.
bool ReadStructure(const Json& document, std::vector<ObjectSpec>& objectSpecs, ReadContext& ctx) {
  if (!detail::Expect(document.is_object(), "an object with \"objects\"", document, ctx))
    return false;
  if (!CheckKeys(document, {"objects"}, ctx)) return false;
  Key key(ctx, "objects");
  const Json* objects = Member(document, "objects");
  static const Json kNull;
  if (!detail::Expect(objects && objects->is_array(), "an array of objects",
                      objects ? *objects : kNull, ctx))
    return false;
  std::unordered_map<std::int64_t, std::size_t> indexOfId;
  objectSpecs.reserve(objects->size());
  indexOfId.reserve(objects->size());
  for (std::size_t i = 0; i < objects->size(); ++i) {
    Key item(ctx, i);
    if (!ReadObjectSpec((*objects)[i], objectSpecs, indexOfId, ctx)) return false;
  }
  return CheckScales(objectSpecs, ctx);
}

// The objects and components of a checked file, fields not yet assigned.
struct Created {
  std::vector<SceneObject*> objects;
  std::vector<std::vector<Component*>> components;
  std::vector<SceneObject*> top;
  std::unordered_map<std::int64_t, SceneObject*> byId;
};

// Leans on what ReadStructure has checked and so has no failure result. Call it inside a batch, or
// creation moments could run before the fields are assigned.
Created Create(Engine& engine, const std::vector<ObjectSpec>& objectSpecs, SceneObject* parent) {
  Created created;
  created.objects.resize(objectSpecs.size());
  created.components.resize(objectSpecs.size());
  created.byId.reserve(objectSpecs.size());
  for (std::size_t i = 0; i < objectSpecs.size(); ++i) {
    const ObjectSpec& objectSpec = objectSpecs[i];
    // A spec with parent 0 goes under created.objects[0], filled on an earlier turn of this loop;
    // one with -1 goes under the caller's parent.
    SceneObject* under = objectSpec.parent >= 0 ? created.objects[objectSpec.parent] : parent;
    SceneObject& object = engine.CreateObject(*objectSpec.name, under);
    object.SetLocalPosition(objectSpec.position);
    object.SetLocalRotation(objectSpec.rotation);
    object.SetLocalScale(objectSpec.scale);
    object.SetTag(objectSpec.tag);
    if (!objectSpec.active) object.SetActive(false);
    created.objects[i] = &object;
    created.byId.emplace(objectSpec.id, &object);
    // Build returns this list, or destroys it when a field is bad, so it holds the file's own top
    // objects even where they hang under the caller's parent.
    if (objectSpec.parent < 0) created.top.push_back(&object);
    created.components[i].reserve(objectSpec.components.size());
    for (const ComponentSpec& c : objectSpec.components) {
      // One component is stored per spec, in the same order, because AssignFields pairs the two
      // lists by index.
      Component* component = object.AddComponent(*c.type);
      component->SetEnabled(c.enabled);
      created.components[i].push_back(component);
    }
  }
  return created;
}

// Stops at the first bad field. The nested keys rebuild the path that ReadStructure had, so an
// error reads like /objects/2/components/0/fields/mass.
bool AssignFields(const std::vector<ObjectSpec>& objectSpecs, const Created& created,
                  ReadContext& ctx) {
  bool ok = true;
  Key objectsKey(ctx, "objects");
  for (std::size_t i = 0; ok && i < objectSpecs.size(); ++i) {
    Key objectKey(ctx, i);
    Key componentsKey(ctx, "components");
    for (std::size_t c = 0; ok && c < objectSpecs[i].components.size(); ++c) {
      const ComponentSpec& objectSpec = objectSpecs[i].components[c];
      if (!objectSpec.fields) continue;
      Key componentKey(ctx, c);
      Key fieldsKey(ctx, "fields");
      const FieldSet* set = FieldRegistry::Of(*objectSpec.type);
      // A type without a field set accepts an empty "fields" object, which is what Write gives
      // such a component. Otherwise the first key is reported; Json keeps its keys sorted, so that
      // is the first by name, not by place in the file.
      if (!set) {
        if (!objectSpec.fields->empty()) {
          Key field(ctx, objectSpec.fields->begin().key());
          ok = ctx.Fail("unknown field '" + objectSpec.fields->begin().key() + "' of " +
                        objectSpec.type->name);
        }
        continue;
      }
      // The field readers take an untyped pointer to the component's own class, so the component
      // goes through FromTarget's cast first.
      ok = set->Read(set->FromTarget(created.components[i][c]), *objectSpec.fields, ctx);
    }
  }
  return ok;
}

}  // namespace

// file is used for the error alone; nothing is opened here. After a failed parse, out is null.
LoadResult ParseJson(std::string_view text, const std::string& file, Json& out) {
  if (auto parsed = json::Parse(text, out); !parsed)
    return LoadError{file, parsed.Error().path, parsed.Error().message};
  return {};
}

LoadResult ReadJson(const std::string& path, Json& out) {
  const std::string shown = AssetPaths::Display(path);
  // Binary mode keeps the bytes as they are on disk, which a packed file needs.
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  // Some systems open a directory as a stream, and it would then pass for an empty file. The
  // error_code form keeps a failed query from throwing.
  if (!in || std::filesystem::is_directory(path, ec))
    return LoadError{shown, "", "cannot open file"};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), shown, out);
}

// roots may be null and is left untouched on failure. The document must stay alive for the whole
// call, as the specs point into it.
LoadResult Build(Engine& engine, const Json& document, const std::string& file, SceneObject* parent,
                 std::vector<SceneObject*>* roots) {
  ReadContext ctx(file);
  // Check the whole structure before anything is created.
  std::vector<ObjectSpec> objectSpecs;
  if (!ReadStructure(document, objectSpecs, ctx)) return *ctx.Error();

  // Create everything inside a batch: no creation moment runs before every field is assigned.
  engine.BeginBatch();
  Created created = Create(engine, objectSpecs, parent);
  // Set once all objects exist, so a field may refer to an object later in the file. The context
  // keeps a pointer to this map, so created has to outlive the field reading.
  ctx.objects = &created.byId;
  if (!AssignFields(objectSpecs, created, ctx)) {
    // Nothing of a bad file stays; its components never had a moment.
    engine.DestroyImmediate(created.top);
    // The failure path has to close the batch as well, and does so after the objects are gone, so
    // they get no creation moment.
    engine.EndBatch();
    ResourceStore::Get().FinishLoads();
    return *ctx.Error();
  }
  if (roots) *roots = created.top;
  engine.EndBatch();
  // The assets its fields asked for have finished loading: their errors come with the file's.
  ResourceStore::Get().FinishLoads();
  return {};
}

LoadResult Load(Engine& engine, const std::string& path, SceneObject* parent,
                std::vector<SceneObject*>* roots) {
  Json document;
  // An empty optional means nothing was prefetched and the file is read now. A filled one holds
  // the outcome of the earlier read, and its error is returned without a second try.
  std::optional<LoadResult> read = ScenePrefetch::Take(path, document);
  if (!read) read = ReadJson(path, document);
  if (!*read) return *read;
  return Build(engine, document, AssetPaths::Display(path), parent, roots);
}

// Ids are given in walk order, parents before children, which is the order ReadObjectSpec demands.
// A root with children A and B gets 1, and they get 2 and 3 if they have no children of their own.
OrderedJson Write(const std::vector<SceneObject*>& roots) {
  std::vector<const SceneObject*> order;
  for (const SceneObject* root : roots)
    WalkSubtree(*root, [&](const SceneObject& o) {
      order.push_back(&o);
      return WalkStep::Descend;
    });
  std::unordered_map<const SceneObject*, std::int64_t> ids;
  ids.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    ids.emplace(order[i], static_cast<std::int64_t>(i + 1));
  const std::unordered_set<const SceneObject*> top(roots.begin(), roots.end());

  WriteContext ctx;
  // Needed before any field is written, so that references to objects can be turned into these
  // ids.
  ctx.ids = &ids;
  OrderedJson objects = OrderedJson::array();
  for (const SceneObject* o : order) {
    OrderedJson entry = OrderedJson::object();
    entry["id"] = ids[o];
    entry["name"] = o->Name();
    entry["tag"] = o->Tag();
    entry["active"] = o->IsActiveSelf();
    // A root may hang under an object that is not being written, so its parent is left out and it
    // loads as a top object. For the others the walk came through the parent, so its id exists.
    if (!top.count(o) && o->Parent()) entry["parent"] = ids[o->Parent()];
    entry["position"] = WriteValue(o->LocalPosition(), ctx);
    entry["rotation"] = WriteValue(o->LocalRotation(), ctx);
    entry["scale"] = WriteValue(o->LocalScale(), ctx);
    OrderedJson components = OrderedJson::array();
    for (const auto& c : o->Components()) {
      if (!c->IsAlive()) continue;
      OrderedJson item = OrderedJson::object();
      item["type"] = c->TypeName();
      item["enabled"] = c->IsEnabled();
      const FieldSet* set = FieldRegistry::Of(c->Type());
      // The field set casts the component to its class before reading it; a type without one still
      // gets an empty object.
      item["fields"] = set ? set->Write(set->FromTarget(c.get()), ctx) : OrderedJson::object();
      components.push_back(std::move(item));
    }
    entry["components"] = std::move(components);
    objects.push_back(std::move(entry));
  }
  OrderedJson document = OrderedJson::object();
  document["objects"] = std::move(objects);
  return document;
}

OrderedJson WriteScene(const Engine& engine) {
  return Write(engine.Roots());
}

// Invalid UTF-8 in a name or field is replaced with U+FFFD, where the library's default would
// throw and lose the save. Other non-ASCII text is written as it is.
std::string ToText(const OrderedJson& document) {
  return document.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

Result<void> WriteText(const std::string& path, const std::string& text) {
  // A write that fails (a full disk) leaves the old file as it was and nothing half written.
  Result<void> written = WriteWholeFile(path, text, "the scene");
  if (!written) {
    const std::string& message = written.Error().message;
    // Keeps the message from ": cannot write" on and puts the display path before it, so this
    // depends on the wording of WriteWholeFile's message.
    return Error{AssetPaths::Display(path) + message.substr(message.find(": cannot write"))};
  }
  return {};
}

}  // namespace sky::SceneFile
