/*
 * Merges the fields, methods and hooks a class declares with those of its declared bases, and
 * reads and writes objects through the result. Field sets are found by type in FieldRegistry or
 * through the slot on a ComponentType. The first query on a set flattens it, base sets included,
 * and caches the outcome, so all declarations must be in place before then. Reading fills the
 * fields, then runs the after-load check and the after-load hook; writing runs the before-save
 * hook first.
 */
#include "engine/assets/FieldSet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace sky {

const char* ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::String:
      return "a string";
    case ArgumentKind::Int:
      return "an integer";
    case ArgumentKind::Float:
      return "a number";
    case ArgumentKind::Bool:
      return "a boolean";
  }
  return "?";
}

FieldSet::FieldSet(std::string className, std::type_index type)
    : className_(std::move(className)), type_(type) {}

// Recurses through the bases, so each base's own bases are already merged in. The cached result is
// never rebuilt, which keeps pointers from FindField and FindMethod good for the life of the set.
const FieldSet::Flat& FieldSet::Resolved() const {
  if (flat_) return *flat_;
  // Flattened on first use: bases may be declared in other files, after this class.
  auto flat = std::make_unique<Flat>();
  // A redeclared field takes over the old one's slot, so the order stays put: a base with a and b
  // and a class declaring c and a give a, b, c, with a from the class.
  auto addField = [&](Field field) {
    if (auto it = flat->index.find(field.name); it != flat->index.end()) {
      flat->fields[it->second] = std::move(field);
    } else {
      flat->index.emplace(field.name, flat->fields.size());
      flat->fields.push_back(std::move(field));
    }
  };
  // A redeclared method, in contrast, is removed and added again at the end.
  auto addMethod = [&](Method method) {
    std::erase_if(flat->methods, [&](const Method& m) { return m.name == method.name; });
    flat->methods.push_back(std::move(method));
  };
  // Bases are merged in declaration order, so where two share a name or a hook, the later base
  // wins.
  for (const Base& base : bases_) {
    const FieldSet* set = FieldRegistry::Get().Find(base.type);
    if (!set) {
      Log::Error("[Fields] " + className_ + " inherits the fields of a class that declares none");
      continue;
    }
    const Flat& from = set->Resolved();
    // The wrappers below take their own copies of the cast and of the base's functions. The cast
    // is needed because those functions expect a pointer to the base, which under multiple
    // inheritance can differ from the object's address.
    const BaseCast cast = base.cast;
    for (const Field& f : from.fields) {
      addField({f.name,
                [cast, read = f.read](void* o, const Json& j, ReadContext& c) {
                  return read(cast(o), j, c);
                },
                [cast, write = f.write](const void* o, WriteContext& c) {
                  // BaseCast only takes a non-const pointer; the base's write function receives it
                  // as const again.
                  return write(cast(const_cast<void*>(o)), c);
                }});
    }
    for (const Method& m : from.methods)
      addMethod({m.name, m.argument, [cast, invoke = m.invoke](void* o, const ListenerArgument& a) {
                   invoke(cast(o), a);
                 }});
    // An empty hook must stay empty, since callers test it to decide whether to run it.
    auto wrap = [&cast](const Hook& hook) -> Hook {
      if (!hook) return {};
      return [cast, hook](void* o) { hook(cast(o)); };
    };
    if (from.designStep) flat->designStep = wrap(from.designStep);
    if (from.beforeSave) flat->beforeSave = wrap(from.beforeSave);
    if (from.afterLoad) flat->afterLoad = wrap(from.afterLoad);
    if (from.afterLoadCheck)
      flat->afterLoadCheck = [cast, check = from.afterLoadCheck](void* o) {
        return check(cast(o));
      };
    flat->needsNonZeroScale = flat->needsNonZeroScale || from.needsNonZeroScale;
  }
  for (const Field& f : fields_) addField(f);
  for (const Method& m : methods_) addMethod(m);
  // A hook of the class replaces the inherited one; the two are not chained, so the base's hook
  // runs only if the class's hook calls it.
  if (designStep_) flat->designStep = designStep_;
  if (beforeSave_) flat->beforeSave = beforeSave_;
  if (afterLoad_) flat->afterLoad = afterLoad_;
  if (afterLoadCheck_) flat->afterLoadCheck = afterLoadCheck_;
  // The flag only accumulates: a class cannot lift the requirement of a base.
  flat->needsNonZeroScale = flat->needsNonZeroScale || needsNonZeroScale_;
  flat_ = std::move(flat);
  return *flat_;
}

const std::vector<FieldSet::Field>& FieldSet::Fields() const {
  return Resolved().fields;
}

const FieldSet::Field* FieldSet::FindField(std::string_view name) const {
  const Flat& flat = Resolved();
  auto it = flat.index.find(std::string(name));
  return it == flat.index.end() ? nullptr : &flat.fields[it->second];
}

const FieldSet::Method* FieldSet::FindMethod(std::string_view name) const {
  for (const Method& m : Resolved().methods)
    if (m.name == name) return &m;
  return nullptr;
}

std::vector<std::string> FieldSet::MethodNames() const {
  std::vector<std::string> out;
  for (const Method& m : Resolved().methods) out.push_back(m.name);
  return out;
}

// Does nothing when neither the class nor a base declares a design step.
void FieldSet::RunDesignStep(void* object) const {
  if (const Hook& step = Resolved().designStep) step(object);
}

// Stops at the first failure. Fields read before it keep their new values, and neither the check
// nor the after-load hook runs.
bool FieldSet::Read(void* object, const Json& fields, ReadContext& ctx) const {
  if (!fields.is_object())
    return ctx.Fail(std::string("expected an object, got ") + json::KindOf(fields));
  const Flat& flat = Resolved();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    ReadContext::Key key(ctx, it.key());
    auto found = flat.index.find(it.key());
    if (found == flat.index.end())
      return ctx.Fail("unknown field '" + it.key() + "' of " + className_);
    if (!flat.fields[found->second].read(object, it.value(), ctx)) return false;
  }
  // By now the keys' path segments are gone, so the error is reported at the object itself. The
  // check comes before the hook, which therefore only sees objects that passed.
  if (flat.afterLoadCheck)
    if (std::string error = flat.afterLoadCheck(object); !error.empty())
      return ctx.Fail(std::move(error));
  if (flat.afterLoad) flat.afterLoad(object);
  return true;
}

// The object is const here, yet the before-save hook may change it, so it must not be an object
// that was defined const.
OrderedJson FieldSet::Write(const void* object, WriteContext& ctx) const {
  const Flat& flat = Resolved();
  // The before-save hook may rebuild stored lists from run-time state.
  if (flat.beforeSave) flat.beforeSave(const_cast<void*>(object));
  OrderedJson out = OrderedJson::object();
  for (const Field& f : flat.fields) out[f.name] = f.write(object, ctx);
  return out;
}

FieldRegistry& FieldRegistry::Get() {
  static FieldRegistry registry;
  return registry;
}

void FieldRegistry::Add(std::shared_ptr<FieldSet> set) {
  auto& slot = sets_[set->Type()];
  // Two declarations for one class would make the winner depend on static-initialiser order.
  if (slot) duplicates_.push_back(set->ClassName());
  // The later declaration wins; the class name recorded above is the only trace of the earlier
  // one.
  slot = std::move(set);
}

const FieldSet* FieldRegistry::Find(std::type_index type) const {
  auto it = sets_.find(type);
  return it == sets_.end() ? nullptr : it->second.get();
}

// Prefers the set attached to the type and falls back to the registry. The slot's type is erased,
// so this cast relies on nothing but a FieldSet ever being stored there.
const FieldSet* FieldRegistry::Of(const ComponentType& type) {
  if (type.fields) return static_cast<const FieldSet*>(type.fields.get());
  return Get().Find(type.type);
}

void AttachFields(const ComponentType& type, std::shared_ptr<FieldSet> set) {
  // The registry hands out const entries; the slot is ours to fill.
  const_cast<ComponentType&>(type).fields = std::move(set);
}

}  // namespace sky
