#pragma once
// The designer fields of one class (component, asset or plain record), declared once with
// SKY_FIELDS (engine/assets/Fields.h) and used for loading, saving, validation and baking:
// its fields in order, the methods that scene files may bind to events, and its design-time
// and serialization hooks. Fields of declared base classes come first.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/assets/FieldContext.h"
#include "engine/core/Ref.h"

namespace sky {

class Component;
struct ComponentType;

// The optional argument a persistent listener passes to its method.
using ListenerArgument = std::variant<std::monostate, std::string, int, float, bool>;
enum class ArgumentKind { None, String, Int, Float, Bool };
const char* ArgumentKindName(ArgumentKind kind);

class FieldSet {
 public:
  using ReadFn = std::function<bool(void* object, const Json& value, ReadContext& ctx)>;
  using WriteFn = std::function<OrderedJson(const void* object, WriteContext& ctx)>;
  using Hook = std::function<void(void* object)>;
  // Returns an error message, empty when the object read is sound.
  using CheckHook = std::function<std::string(void* object)>;
  // Converts a pointer to the class into a pointer to a declared base.
  using BaseCast = std::function<void*(void*)>;

  struct Field {
    std::string name;
    ReadFn read;
    WriteFn write;
  };
  struct Method {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(void* object, const ListenerArgument& argument)> invoke;
  };

  FieldSet(std::string className, std::type_index type);

  const std::string& ClassName() const { return className_; }
  std::type_index Type() const { return type_; }

  // Every field, declared bases' first; a field redeclared by the class replaces the base's.
  const std::vector<Field>& Fields() const;
  const Field* FindField(std::string_view name) const;
  const Method* FindMethod(std::string_view name) const;
  std::vector<std::string> MethodNames() const;
  bool HasDesignStep() const { return static_cast<bool>(Resolved().designStep); }
  // Whether the objects carrying the class (and those above them) need a non-zero scale.
  bool NeedsNonZeroScale() const { return Resolved().needsNonZeroScale; }
  void RunDesignStep(void* object) const;

  // Reads a JSON object of fields into `object` (a pointer to the class); keys absent from the
  // file keep their values. Unknown keys and wrong kinds fail at their path.
  bool Read(void* object, const Json& fields, ReadContext& ctx) const;
  // All fields in declaration order.
  OrderedJson Write(const void* object, WriteContext& ctx) const;

  // A component's or asset's address as a pointer to this class (nullptr when it is not one).
  void* FromTarget(RefTarget* target) const { return fromTarget_ ? fromTarget_(target) : nullptr; }

  // Declaration (used by SKY_FIELDS). `declarations` (fields, methods, bases) bounds the
  // fields, so the static constructors that declare them move none.
  void ReserveFields(std::size_t declarations) { fields_.reserve(declarations); }
  void AddField(Field field) { fields_.push_back(std::move(field)); }
  void AddMethod(Method method) { methods_.push_back(std::move(method)); }
  void AddBase(std::type_index base, BaseCast cast) { bases_.push_back({base, std::move(cast)}); }
  void SetDesignStep(Hook hook) { designStep_ = std::move(hook); }
  void SetBeforeSave(Hook hook) { beforeSave_ = std::move(hook); }
  void SetAfterLoad(Hook hook) { afterLoad_ = std::move(hook); }
  void SetAfterLoadCheck(CheckHook hook) { afterLoadCheck_ = std::move(hook); }
  void SetNeedsNonZeroScale() { needsNonZeroScale_ = true; }
  void SetFromTarget(std::function<void*(RefTarget*)> cast) { fromTarget_ = std::move(cast); }

 private:
  struct Base {
    std::type_index type;
    BaseCast cast;
  };
  struct Flat {
    std::vector<Field> fields;
    std::unordered_map<std::string, std::size_t> index;
    std::vector<Method> methods;
    Hook designStep, beforeSave, afterLoad;
    CheckHook afterLoadCheck;
    bool needsNonZeroScale = false;
  };
  const Flat& Resolved() const;

  std::string className_;
  std::type_index type_;
  std::vector<Field> fields_;
  std::vector<Method> methods_;
  std::vector<Base> bases_;
  Hook designStep_, beforeSave_, afterLoad_;
  CheckHook afterLoadCheck_;
  bool needsNonZeroScale_ = false;
  std::function<void*(RefTarget*)> fromTarget_;
  mutable std::unique_ptr<Flat> flat_;
};

// Field sets by class. Holds declarations of the program's classes (static facts, like the
// component registry); tests may add their own classes.
class FieldRegistry {
 public:
  static FieldRegistry& Get();
  void Add(std::shared_ptr<FieldSet> set);
  const FieldSet* Find(std::type_index type) const;
  // The field set of a component's class (also attached to its ComponentType).
  static const FieldSet* Of(const ComponentType& type);
  // Classes whose fields were declared more than once (a mistake: one declaration per class).
  const std::vector<std::string>& Duplicates() const { return duplicates_; }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<FieldSet>> sets_;
  std::vector<std::string> duplicates_;
};

// Attaches a field set to a registered component type (the registry's reserved slot).
void AttachFields(const ComponentType& type, std::shared_ptr<FieldSet> set);

}  // namespace sky
