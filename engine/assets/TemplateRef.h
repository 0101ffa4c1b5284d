#pragma once
// A designer field that names a template file (assets/templates/PATH.json) to copy at run time,
// for example a debug panel placed by the configuration asset.
#include <string>

namespace sky {

class SceneObject;

class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string path) : path_(std::move(path)) {}

  // Path below assets/templates, without ".json"; empty when unassigned.
  const std::string& Path() const { return path_; }
  explicit operator bool() const { return !path_.empty(); }
  bool operator==(const TemplateRef&) const = default;

  // A copy of the template as a root object, or under `parent`; nullptr (with an error line)
  // when unassigned or when the file is bad.
  SceneObject* Instantiate(SceneObject* parent = nullptr) const;

 private:
  std::string path_;
};

}  // namespace sky
