#pragma once
// Where the store's files are kept beyond the process. Natively the data folder is on disk and
// nothing more is needed (StoreFilesLocal.cpp); in a page it is an IndexedDB-backed folder that
// the page mounts and fills before the game starts, and writes back after each commit
// (StoreFilesIndexedDb.cpp).
namespace sky::StoreFiles {

// A write was committed to the store's file.
void Committed();

}  // namespace sky::StoreFiles
