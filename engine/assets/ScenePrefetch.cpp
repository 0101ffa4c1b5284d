/*
 * Holds at most one background scene read in a single slot, which Start fills and a matching Take
 * waits for and empties.
 */
#include "engine/assets/ScenePrefetch.h"

#include <future>
#include <memory>

#include "engine/assets/SceneFile.h"
#include "engine/core/Background.h"

namespace sky::ScenePrefetch {
namespace {

struct Reading {
  std::string path;
  Json document;
  LoadResult read;
  std::future<void> reading;  // last: a running read ends before the rest goes
};

std::unique_ptr<Reading>& Current() {
  static std::unique_ptr<Reading> current;
  return current;
}

}  // namespace

void Start(const std::string& path) {
  auto reading = std::make_unique<Reading>();
  reading->path = path;
  Reading* r = reading.get();
  // The task keeps a raw pointer to the heap object; moving the unique_ptr into the slot leaves
  // that address unchanged.
  r->reading = StartInBackground([r] { r->read = SceneFile::ReadJson(r->path, r->document); });
  Current() = std::move(reading);
}

std::optional<LoadResult> Take(const std::string& path, Json& out) {
  std::unique_ptr<Reading>& current = Current();
  if (!current || current->path != path) return std::nullopt;
  // The task writes the document and result, so neither may be touched before this wait ends.
  current->reading.get();
  out = std::move(current->document);
  LoadResult read = std::move(current->read);
  current.reset();
  return read;
}

}  // namespace sky::ScenePrefetch
