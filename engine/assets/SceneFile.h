#pragma once
// Scene and template files: a flat list of objects (id, name, tag, active flag, parent id,
// transform, components with their designer fields). Building a document into an engine is all
// or nothing: the whole file is checked and every value assigned before any component's
// creation moment can run, and a bad file leaves nothing behind.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/LoadError.h"

namespace sky {

class Engine;
class SceneObject;

namespace SceneFile {

// Reads and parses a JSON file; errors name it as AssetPaths::Display shows it.
LoadResult ReadJson(const std::string& path, Json& out);
LoadResult ParseJson(std::string_view text, const std::string& file, Json& out);

// Creates the document's objects as roots or under `parent`, and lists the created top-level
// objects in `roots`. Creation moments run in execution order when the engine's outermost
// batch ends (this call opens one, so at once when none was open).
LoadResult Build(Engine& engine, const Json& document, const std::string& file,
                 SceneObject* parent = nullptr, std::vector<SceneObject*>* roots = nullptr);
// ReadJson + Build.
LoadResult Load(Engine& engine, const std::string& path, SceneObject* parent = nullptr,
                std::vector<SceneObject*>* roots = nullptr);

// The objects below `roots` (each subtree in child order), numbered 1..N in that order.
// References to objects outside them are written as null.
OrderedJson Write(const std::vector<SceneObject*>& roots);
// Every root object of the engine's scene.
OrderedJson WriteScene(const Engine& engine);
// The stable text form: two-space indent, trailing newline.
std::string ToText(const OrderedJson& document);
// Writes text to a file, or nothing and an error naming it.
Result<void> WriteText(const std::string& path, const std::string& text);

}  // namespace SceneFile
}  // namespace sky
