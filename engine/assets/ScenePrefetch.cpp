/*
 * Holds at most one scene file being read in the background. Start launches the thread, and Take
 * joins it before touching the result, so the two threads need no lock.
 */
#include "engine/assets/ScenePrefetch.h"

#include <memory>
#include <thread>

#include "engine/assets/SceneFile.h"

namespace sky::ScenePrefetch {
namespace {

struct Reading {
  std::string path;
  Json document;
  LoadResult read;
  std::thread thread;  // joinable until taken
  ~Reading() {
    if (thread.joinable()) thread.join();
  }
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
  // The thread keeps a raw pointer, which stays valid because moving the unique_ptr leaves the
  // Reading where it is.
  r->thread = std::thread([r] { r->read = SceneFile::ReadJson(r->path, r->document); });
  // Replacing an unfinished prefetch blocks here until its thread ends.
  Current() = std::move(reading);
}

std::optional<LoadResult> Take(const std::string& path, Json& out) {
  std::unique_ptr<Reading>& current = Current();
  if (!current || current->path != path) return std::nullopt;
  current->thread.join();
  out = std::move(current->document);
  LoadResult read = std::move(current->read);
  current.reset();
  return read;
}

}  // namespace sky::ScenePrefetch
