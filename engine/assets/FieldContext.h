#pragma once
// State carried through reading and writing designer fields: the file being read, the JSON
// pointer of the current value, the first error, and how scene references map to file ids.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/Json.h"
#include "engine/assets/LoadError.h"

namespace sky {

class SceneObject;

class ReadContext {
 public:
  explicit ReadContext(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }
  // Records the first error at the current path; always returns false.
  bool Fail(std::string message);
  bool Failed() const { return error_.has_value(); }
  const std::optional<LoadError>& Error() const { return error_; }

  // File id -> object, while a scene or template is read; null in asset files, where scene
  // references are not allowed.
  const std::unordered_map<std::int64_t, SceneObject*>* objects = nullptr;

  // Scopes a path segment: ReadContext::Key k(ctx, "fields");
  class Key {
   public:
    Key(ReadContext& ctx, std::string_view key) : ctx_(ctx), length_(ctx.path_.size()) {
      json::AppendPointer(ctx.path_, key);
    }
    Key(ReadContext& ctx, std::size_t index) : ctx_(ctx), length_(ctx.path_.size()) {
      json::AppendPointer(ctx.path_, index);
    }
    ~Key() { ctx_.path_.resize(length_); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

   private:
    ReadContext& ctx_;
    std::size_t length_;
  };

 private:
  std::string file_;
  std::string path_;
  std::optional<LoadError> error_;
};

class WriteContext {
 public:
  // Object -> file id of the objects being written; null when writing an asset.
  const std::unordered_map<const SceneObject*, std::int64_t>* ids = nullptr;
};

inline bool ReadContext::Fail(std::string message) {
  if (!error_) error_ = LoadError{file_, path_, std::move(message)};
  return false;
}

}  // namespace sky
