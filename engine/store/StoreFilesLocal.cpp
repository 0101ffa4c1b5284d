#include "engine/store/StoreFiles.h"

namespace sky::StoreFiles {

// The file on disk is the store: a commit is kept once SQLite returns.
void Committed() {}

}  // namespace sky::StoreFiles
