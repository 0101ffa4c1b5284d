#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/store/StoreFiles.h"

namespace sky::StoreFiles {

// The page's writer (skyramp.html) copies the data folder to IndexedDB, one copy at a time,
// after the frame that committed; a page without one (a test harness) keeps the store in memory.
void Committed() {
  EM_ASM({
    if (Module.skyrampStoreCommitted) Module.skyrampStoreCommitted();
  });
}

// The page's file system has neither the no-replace flag nor hard links; the page is the only
// one using its folder, so nothing can take the name between the look and the rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (access(to.c_str(), F_OK) == 0) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace sky::StoreFiles
