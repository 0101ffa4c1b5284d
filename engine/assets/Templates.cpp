/*
 * Copies template files into the scene and keeps each parsed document in a cache keyed by file
 * path. A copy is an ordinary scene build from the cached document, followed by a check that it
 * made exactly one root. An error goes to the caller's `error` when one is given and to the log
 * otherwise.
 */
#include "engine/assets/Templates.h"

#include <map>
#include <memory>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {
namespace Templates {
namespace {

std::map<std::string, std::shared_ptr<const Json>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Json>> cache;
  return cache;
}

}  // namespace

SceneObject* Instantiate(Engine& engine, const std::string& path, SceneObject* parent,
                         std::optional<LoadError>* error) {
  const std::string file = AssetPaths::TemplateFile(path);
  std::optional<LoadError> failure;
  SceneObject* root = nullptr;
  // Shares ownership with the cache, so the document outlives a ClearCache during the copy.
  std::shared_ptr<const Json> document;
  if (auto it = Cache().find(file); it != Cache().end()) {
    document = it->second;
  } else {
    auto parsed = std::make_shared<Json>();
    failure = SceneFile::ReadJson(file, *parsed);
    // Only a parsed file is cached; after a failure the next copy reads the file again.
    if (!failure) Cache()[file] = document = parsed;
  }
  if (document) {
    // Our own batch, so that a file with the wrong number of roots never runs either.
    std::vector<SceneObject*> roots;
    engine.BeginBatch();
    failure = SceneFile::Build(engine, *document, AssetPaths::Display(file), parent, &roots);
    if (!failure && roots.size() != 1) {
      // Still inside the batch, so no surplus root gets its creation moments.
      engine.DestroyImmediate(roots);
      failure = LoadError{AssetPaths::Display(file), "/objects",
                          "a template holds exactly one root object, this one holds " +
                              std::to_string(roots.size())};
    } else if (!failure) {
      root = roots.front();
    }
    engine.EndBatch();
  }
  if (failure) {
    if (error)
      *error = failure;
    else
      Log::Error(failure->ToString());
  }
  return root;
}

void ClearCache() {
  Cache().clear();
}

}  // namespace Templates

SceneObject* TemplateRef::Instantiate(SceneObject* parent) const {
  if (path_.empty()) {
    Log::Error("Cannot copy an unassigned template");
    return nullptr;
  }
  // A copy under a parent must belong to the parent's engine, which need not be the current one.
  Engine& engine = parent ? parent->Owner() : Engine::Current();
  return Templates::Instantiate(engine, path_, parent);
}

}  // namespace sky
