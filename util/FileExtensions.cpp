/*
 * Creates the folder part of a path and logs a failure instead of throwing it.
 */
#include "util/FileExtensions.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

void FileExtensions::CreateDirectoryIfNotExists(const std::string& folder) {
  if (folder.empty()) return;
  // "saves/slot/data" and "saves/slot/" both give "saves/slot", so a trailing slash is how a
  // caller gets the whole path created.
  const auto slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return;  // no directory part, or the root
  const std::filesystem::path directory = folder.substr(0, slash);
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return;
  std::filesystem::create_directories(directory, error);
  if (error)
    sky::Log::Error("CreateDirectoryIfNotExists couldn't create '" + directory.string() +
                    "': " + error.message());
}
