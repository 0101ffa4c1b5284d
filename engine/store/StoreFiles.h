#pragma once
// Where the store's files are kept beyond the process, and the file operations that differ with
// it. Natively the data folder is on disk (StoreFilesLocal.cpp); in a page it is an
// IndexedDB-backed folder that the page mounts and fills before the game starts, and writes back
// after each commit (StoreFilesIndexedDb.cpp).
#include <string>

namespace sky::StoreFiles {

// A write was committed to the store's file.
void Committed();
// Renames `from` to `to` unless `to` exists: a taken name is never overwritten. 0, or the errno.
int RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace sky::StoreFiles
