#include <emscripten.h>

#include "engine/store/StoreFiles.h"

namespace sky::StoreFiles {

// The page's writer (skyramp.html) copies the data folder to IndexedDB, one copy at a time,
// after the frame that committed; a page without one (a test harness) keeps the store in memory.
void Committed() {
  EM_ASM({
    if (Module.skyrampStoreCommitted) Module.skyrampStoreCommitted();
  });
}

}  // namespace sky::StoreFiles
