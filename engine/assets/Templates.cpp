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

Result<SceneObject*, LoadError> Instantiate(Engine& engine, const std::string& path,
                                            SceneObject* parent) {
  const std::string file = AssetPaths::TemplateFile(path);
  std::shared_ptr<const Json> document;
  if (auto it = Cache().find(file); it != Cache().end()) {
    document = it->second;
  } else {
    auto parsed = std::make_shared<Json>();
    if (LoadResult read = SceneFile::ReadJson(file, *parsed); !read) return read.Error();
    Cache()[file] = document = parsed;
  }
  // Our own batch, so that a file with the wrong number of roots never runs either.
  std::vector<SceneObject*> roots;
  engine.BeginBatch();
  LoadResult built = SceneFile::Build(engine, *document, AssetPaths::Display(file), parent, &roots);
  if (built && roots.size() != 1) {
    engine.DestroyImmediate(roots);
    built = LoadError{
        AssetPaths::Display(file), "/objects",
        "a template holds exactly one root object, this one holds " + std::to_string(roots.size())};
  }
  engine.EndBatch();
  if (!built) return built.Error();
  return roots.front();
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
  Engine& engine = parent ? parent->Owner() : Engine::Current();
  const auto copy = Templates::Instantiate(engine, path_, parent);
  if (!copy) {
    Log::Error(copy.Error().ToString());
    return nullptr;
  }
  return *copy;
}

}  // namespace sky
