#pragma once
// State carried through reading and writing designer fields: the file being read, the JSON
// pointer of the current value, the first error, and how scene references map to file ids.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/LoadError.h"

namespace sky {

class SceneObject;

class ReadContext {
 public:
  explicit ReadContext(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  // The JSON pointer of the current value, built only when asked for (an error needs it).
  std::string Path() const;
  // Records the first error at the current path; always returns false.
  bool Fail(std::string message);
  bool Failed() const { return error_.has_value(); }
  const std::optional<LoadError>& Error() const { return error_; }

  // File id -> object, while a scene or template is read; null in asset files, where scene
  // references are not allowed.
  const std::unordered_map<std::int64_t, SceneObject*>* objects = nullptr;

  // Scopes a path segment: ReadContext::Key k(ctx, "fields"). The key must outlive the scope
  // (a literal, or a key of the document being read).
  class Key {
   public:
    Key(ReadContext& ctx, std::string_view key) : ctx_(ctx) { ctx.segments_.push_back({key, 0}); }
    Key(ReadContext& ctx, std::size_t index) : ctx_(ctx) { ctx.segments_.push_back({{}, index}); }
    ~Key() { ctx_.segments_.pop_back(); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

   private:
    ReadContext& ctx_;
  };

 private:
  struct Segment {
    std::string_view key;  // empty for an array index
    std::size_t index;
  };
  std::string file_;
  std::vector<Segment> segments_;
  std::optional<LoadError> error_;
};

class WriteContext {
 public:
  // Object -> file id of the objects being written; null when writing an asset.
  const std::unordered_map<const SceneObject*, std::int64_t>* ids = nullptr;
};

inline std::string ReadContext::Path() const {
  std::string path;
  for (const Segment& segment : segments_) {
    if (segment.key.data())
      json::AppendPointer(path, segment.key);
    else
      json::AppendPointer(path, segment.index);
  }
  return path;
}

inline bool ReadContext::Fail(std::string message) {
  if (!error_) error_ = LoadError{file_, Path(), std::move(message)};
  return false;
}

}  // namespace sky
