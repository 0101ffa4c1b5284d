#pragma once
// Templates: saved object trees (assets/templates/PATH.json, exactly one root object) copied
// into the scene at run time. Each copy gets fresh objects; references inside the template
// point into the copy. Parsed files are kept for later copies.
#include <optional>
#include <string>

#include "engine/assets/LoadError.h"

namespace sky {

class Engine;
class SceneObject;

namespace Templates {

// A copy of the template as a root object or under `parent`, or the file's error (nothing is
// created then). Creation moments run in execution order once the copy is complete (at the end
// of the engine's batch, if one is open). TemplateRef::Instantiate logs the error instead.
Result<SceneObject*, LoadError> Instantiate(Engine& engine, const std::string& path,
                                            SceneObject* parent = nullptr);
// Forgets the parsed files (tests; files changed on disk).
void ClearCache();

}  // namespace Templates
}  // namespace sky
