#include "engine/assets/Authoring.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"

namespace sky::Authoring {
namespace {

int g_depth = 0;

struct AuthoringScope {
  AuthoringScope() { ++g_depth; }
  ~AuthoringScope() { --g_depth; }
};

// Builds a scene document into a scratch engine whose batch never ends, so that no component
// gets a moment; the objects are dropped when the scope ends.
struct Scratch {
  Engine engine;
  Scratch() { engine.BeginBatch(); }
  ~Scratch() {
    for (SceneObject* root : std::vector<SceneObject*>(engine.Roots()))
      engine.DestroyImmediate(*root);
  }
};

bool IsTemplatePath(const std::string& path) {
  return path.find("templates/") != std::string::npos;
}

}  // namespace

bool IsAuthoring() {
  return g_depth > 0;
}

std::vector<LoadError> Validate(const std::string& path) {
  AuthoringScope authoring;
  Json document;
  if (auto error = SceneFile::ReadJson(path, document)) return {*error};
  const std::string shown = AssetPaths::Display(path);
  if (document.is_object() && document.contains("type")) {
    std::unique_ptr<Asset> asset;
    if (auto error = AssetFile::Build(document, shown, asset)) return {*error};
    return {};
  }
  if (!document.is_object() || !document.contains("objects"))
    return {
        LoadError{shown, "", "not a scene, template or asset file (no \"objects\" or \"type\")"}};
  Scratch scratch;
  std::vector<SceneObject*> roots;
  if (auto error = SceneFile::Build(scratch.engine, document, shown, nullptr, &roots))
    return {*error};
  if (IsTemplatePath(path) && roots.size() != 1)
    return {LoadError{shown, "/objects",
                      "a template holds exactly one root object, this one holds " +
                          std::to_string(roots.size())}};
  return {};
}

BakeResult Bake(const std::string& path) {
  AuthoringScope authoring;
  BakeResult result;
  Json document;
  const std::string shown = AssetPaths::Display(path);
  if (auto error = SceneFile::ReadJson(path, document)) {
    result.error = error->ToString();
    return result;
  }
  Scratch scratch;
  std::vector<SceneObject*> roots;
  if (auto error = SceneFile::Build(scratch.engine, document, shown, nullptr, &roots)) {
    result.error = error->ToString();
    return result;
  }
  // Collected first: a step may add or remove objects.
  std::vector<Ref<Component>> components;
  scratch.engine.ForEachObject([&](SceneObject& o) {
    for (const auto& c : o.Components()) components.emplace_back(c.get());
  });
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (!c) continue;
    const FieldSet* set = FieldRegistry::Of(c->Type());
    if (!set || !set->HasDesignStep()) continue;
    set->RunDesignStep(set->FromTarget(c));
    ++result.stepsRun;
  }
  const OrderedJson baked = SceneFile::Write(scratch.engine.Roots());
  if (auto pointer = json::FindNonFinite(baked)) {
    result.error = LoadError{shown, *pointer, "a design-time step left a number that is not finite"}
                       .ToString();
    return result;
  }
  const std::string text = SceneFile::ToText(baked);
  if (!SceneFile::WriteText(path, text, &result.error)) return result;
  result.ok = true;
  return result;
}

}  // namespace sky::Authoring
