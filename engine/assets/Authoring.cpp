/*
 * Checks and bakes asset files by building them for real, scenes and templates inside a throwaway
 * engine. Validate stops at the first error and writes nothing. Bake builds the same way, runs the
 * design-time steps on the live components, then serialises the roots over the source file. Both
 * hold an AuthoringScope throughout, which is what IsAuthoring reports to the steps.
 */
#include "engine/assets/Authoring.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"

namespace sky::Authoring {
namespace {

int g_depth = 0;

// A counter rather than a flag, so nested scopes work: IsAuthoring turns false only when the
// outermost one ends.
struct AuthoringScope {
  AuthoringScope() { ++g_depth; }
  ~AuthoringScope() { --g_depth; }
};

// Builds a scene document into a scratch engine whose batch never ends, so that no component
// gets a moment; the objects are dropped when the scope ends.
struct Scratch {
  Engine engine;
  Scratch() { engine.BeginBatch(); }
  // All roots in one call: one by one, each would rescan the list of roots.
  ~Scratch() { engine.DestroyImmediate(engine.Roots()); }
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
  if (LoadResult read = SceneFile::ReadJson(path, document); !read) return {read.Error()};
  const std::string shown = AssetPaths::Display(path);
  // A top-level "type" decides first, so a document with both "type" and "objects" is checked as
  // an asset.
  if (document.is_object() && document.contains("type")) {
    std::unique_ptr<Asset> asset;
    if (LoadResult built = AssetFile::Build(document, shown, asset); !built) return {built.Error()};
    return {};
  }
  if (!document.is_object() || !document.contains("objects"))
    return {
        LoadError{shown, "", "not a scene, template or asset file (no \"objects\" or \"type\")"}};
  Scratch scratch;
  std::vector<SceneObject*> roots;
  if (LoadResult built = SceneFile::Build(scratch.engine, document, shown, nullptr, &roots); !built)
    return {built.Error()};
  if (IsTemplatePath(path) && roots.size() != 1)
    return {LoadError{shown, "/objects",
                      "a template holds exactly one root object, this one holds " +
                          std::to_string(roots.size())}};
  return {};
}

Result<int> Bake(const std::string& path) {
  // Declared before the Scratch, so it is destroyed after it: IsAuthoring still holds while the
  // scratch objects are torn down.
  AuthoringScope authoring;
  Json document;
  const std::string shown = AssetPaths::Display(path);
  if (LoadResult read = SceneFile::ReadJson(path, document); !read)
    return Error{read.Error().ToString()};
  Scratch scratch;
  std::vector<SceneObject*> roots;
  if (LoadResult built = SceneFile::Build(scratch.engine, document, shown, nullptr, &roots); !built)
    return Error{built.Error().ToString()};
  int stepsRun = 0;
  // Collected first: a step may add or remove objects.
  std::vector<Ref<Component>> components;
  scratch.engine.ForEachObject([&](SceneObject& o) {
    for (const auto& c : o.Components()) components.emplace_back(c.get());
  });
  // Components that a step adds are not in this list, so their own steps do not run in this bake.
  // One that an earlier step destroyed gives a null Ref and is skipped.
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (!c) continue;
    const FieldSet* set = FieldRegistry::Of(c->Type());
    if (!set || !set->HasDesignStep()) continue;
    set->RunDesignStep(set->FromTarget(c));
    ++stepsRun;
  }
  const OrderedJson baked = SceneFile::Write(scratch.engine.Roots());
  // JSON has no notation for NaN or infinity. The check comes before the write, so a bad step
  // leaves the file on disk as it was.
  if (auto pointer = json::FindNonFinite(baked))
    return Error{LoadError{shown, *pointer, "a design-time step left a number that is not finite"}
                     .ToString()};
  if (Result<void> written = SceneFile::WriteText(path, SceneFile::ToText(baked)); !written)
    return written.Error();
  return stepsRun;
}

}  // namespace sky::Authoring
