#pragma once
// Declaring a class's designer fields, once, in its .cpp:
//
//   SKY_FIELDS(PlayerController,
//              inherit<CarBase>(),                          // fields of a declared base first
//              field("m_FallSpeed", &PlayerController::m_FallSpeed, check::Positive),
//              field("m_OnLanded", &PlayerController::m_OnLanded),  // Event<...>: listeners
//              method("Jump", &PlayerController::Jump),     // bindable by persistent listeners
//              designStep(&PlayerController::SetRefs));     // run by `skyramp bake`
//
// The same declaration serves components (scene files), assets (assets/Resources files; a
// concrete asset class is registered under its name as a resource type) and plain records
// used as field values (nested objects). beforeSave/afterLoad name hooks that run just before
// the object's fields are written and right after they are read; an after-load hook that
// returns a string rejects the read with that message. A field's value check (FieldChecks.h)
// refuses a value the field cannot take at its path; needsNonZeroScale() refuses a scene
// object of zero scale on an axis that carries the class (or is above one that does).
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/FieldChecks.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace sky {

namespace declare {

// A value check returns an error message for a value the field cannot take (FieldChecks.h),
// empty when the value is sound.
template <class M>
using ValueCheck = std::string (*)(const M&);

template <class Owner, class M>
struct FieldDecl {
  const char* name;
  M Owner::*member;
  ValueCheck<M> check = nullptr;
};
template <class Owner, class M>
FieldDecl<Owner, M> field(const char* name, M Owner::*member) {
  return {name, member};
}
template <class Owner, class M>
FieldDecl<Owner, M> field(const char* name, M Owner::*member,
                          std::type_identity_t<ValueCheck<M>> check) {
  return {name, member, check};
}

template <class Fn>
struct MethodDecl {
  const char* name;
  Fn fn;
};
template <class Owner>
MethodDecl<void (Owner::*)()> method(const char* name, void (Owner::*fn)()) {
  return {name, fn};
}
template <class Owner, class A>
MethodDecl<void (Owner::*)(A)> method(const char* name, void (Owner::*fn)(A)) {
  return {name, fn};
}

enum class HookKind { DesignStep, BeforeSave, AfterLoad };
template <class Owner, HookKind K>
struct HookDecl {
  void (Owner::*fn)();
};
template <class Owner>
HookDecl<Owner, HookKind::DesignStep> designStep(void (Owner::*fn)()) {
  return {fn};
}
template <class Owner>
HookDecl<Owner, HookKind::BeforeSave> beforeSave(void (Owner::*fn)()) {
  return {fn};
}
template <class Owner>
HookDecl<Owner, HookKind::AfterLoad> afterLoad(void (Owner::*fn)()) {
  return {fn};
}

// An after-load hook that can reject what was read: it returns an error message (empty when
// the object is sound), reported at the object's path.
template <class Owner>
struct CheckDecl {
  std::string (Owner::*fn)();
};
template <class Owner>
CheckDecl<Owner> afterLoad(std::string (Owner::*fn)()) {
  return {fn};
}

// Objects carrying the class, and the objects above them, may not have a zero scale on any
// axis (a rigid body places its object from the simulation, which needs the transform to be
// invertible).
struct NeedsNonZeroScaleDecl {};
inline NeedsNonZeroScaleDecl needsNonZeroScale() {
  return {};
}

template <class Base>
struct InheritDecl {};
template <class Base>
InheritDecl<Base> inherit() {
  return {};
}

template <class A>
constexpr ArgumentKind KindOfArgument() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, std::string>)
    return ArgumentKind::String;
  else if constexpr (std::is_same_v<D, bool>)
    return ArgumentKind::Bool;
  else if constexpr (std::is_same_v<D, int>)
    return ArgumentKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgumentKind::Float;
  else
    static_assert(sizeof(A) == 0, "bindable methods take a string, int, float or bool");
}

template <class Class, class Owner, class M>
void Apply(FieldSet& set, FieldDecl<Owner, M> decl) {
  static_assert(std::is_base_of_v<Owner, Class>, "the field's class must be this class or a base");
  M Class::*member = decl.member;
  const ValueCheck<M> check = decl.check;
  set.AddField({decl.name,
                [member, check](void* o, const Json& j, ReadContext& ctx) {
                  M& value = static_cast<Class*>(o)->*member;
                  if (!ReadValue(j, value, ctx)) return false;
                  if (check)
                    if (std::string error = check(value); !error.empty())
                      return ctx.Fail(std::move(error));
                  return true;
                },
                [member](const void* o, WriteContext& ctx) {
                  return WriteValue(static_cast<const Class*>(o)->*member, ctx);
                }});
}

template <class Class, class Owner>
void Apply(FieldSet& set, MethodDecl<void (Owner::*)()> decl) {
  void (Class::*fn)() = decl.fn;
  set.AddMethod({decl.name, ArgumentKind::None,
                 [fn](void* o, const ListenerArgument&) { (static_cast<Class*>(o)->*fn)(); }});
}

template <class Class, class Owner, class A>
void Apply(FieldSet& set, MethodDecl<void (Owner::*)(A)> decl) {
  using D = std::remove_cvref_t<A>;
  void (Class::*fn)(A) = decl.fn;
  set.AddMethod({decl.name, KindOfArgument<A>(), [fn](void* o, const ListenerArgument& a) {
                   const D* value = std::get_if<D>(&a);
                   (static_cast<Class*>(o)->*fn)(value ? *value : D{});
                 }});
}

template <class Class, class Owner, HookKind K>
void Apply(FieldSet& set, HookDecl<Owner, K> decl) {
  void (Class::*fn)() = decl.fn;
  FieldSet::Hook hook = [fn](void* o) { (static_cast<Class*>(o)->*fn)(); };
  if constexpr (K == HookKind::DesignStep) set.SetDesignStep(std::move(hook));
  if constexpr (K == HookKind::BeforeSave) set.SetBeforeSave(std::move(hook));
  if constexpr (K == HookKind::AfterLoad) set.SetAfterLoad(std::move(hook));
}

template <class Class, class Owner>
void Apply(FieldSet& set, CheckDecl<Owner> decl) {
  std::string (Class::*fn)() = decl.fn;
  set.SetAfterLoadCheck([fn](void* o) { return (static_cast<Class*>(o)->*fn)(); });
}

template <class Class>
void Apply(FieldSet& set, NeedsNonZeroScaleDecl) {
  set.SetNeedsNonZeroScale();
}

template <class Class, class Base>
void Apply(FieldSet& set, InheritDecl<Base>) {
  static_assert(std::is_base_of_v<Base, Class>);
  set.AddBase(typeid(Base),
              [](void* o) -> void* { return static_cast<Base*>(static_cast<Class*>(o)); });
}

}  // namespace declare

template <class Class, class... Decls>
bool DeclareFields(const char* name, Decls... decls) {
  auto set = std::make_shared<FieldSet>(name, typeid(Class));
  if constexpr (std::is_base_of_v<RefTarget, Class>)
    set->SetFromTarget([](RefTarget* t) -> void* { return dynamic_cast<Class*>(t); });
  set->ReserveFields(sizeof...(Decls));
  (declare::Apply<Class>(*set, decls), ...);
  FieldRegistry::Get().Add(set);
  if constexpr (std::is_base_of_v<Component, Class>)
    AttachFields(ComponentRegistry::Get().Of<Class>(), set);
  if constexpr (std::is_base_of_v<Asset, Class> && !std::is_abstract_v<Class> &&
                std::is_default_constructible_v<Class>)
    AssetTypes::Get().Add(name, typeid(Class), [] { return std::make_unique<Class>(); });
  return true;
}

}  // namespace sky

// The class name must be one token (use an alias for template instances).
#define SKY_FIELDS(Class, ...)                                             \
  static const bool SKY_CONCAT(sky_fields_, __COUNTER__) = [] {            \
    using namespace ::sky::declare;                                        \
    return ::sky::DeclareFields<Class>(#Class __VA_OPT__(, ) __VA_ARGS__); \
  }()
