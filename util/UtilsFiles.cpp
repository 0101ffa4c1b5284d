// Utils' file helpers.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "util/Utils.h"

namespace {

namespace fs = std::filesystem;

// The path with its last element kept as written (so a link is deleted, not its target) and
// everything above it resolved.
fs::path Resolved(const fs::path& path) {
  // Purely textual: "/data/a/../b" becomes "/data/b" without looking at the disk.
  fs::path normal = fs::absolute(path).lexically_normal();
  // A trailing slash leaves an empty last element, so "/data/x/" is cut back to "/data/x" and x
  // becomes the name that is kept.
  if (!normal.has_filename()) normal = normal.parent_path();
  return fs::weakly_canonical(normal.parent_path()) / normal.filename();
}

// With root "/data", the path "/data/x" gives "x" and passes. "/data" itself gives ".", "/etc"
// gives "../etc", and paths with no relative form give an empty result; these are refused.
bool StrictlyInside(const fs::path& path, const fs::path& root) {
  const fs::path relative = path.lexically_relative(root);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// Directory iteration has no specified order; sorting makes the copies and their log lines
// repeatable.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), {});
  std::sort(entries.begin(), entries.end());
  return entries;
}

fs::copy_options CopyOptions(bool overwrite) {
  return overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
}

}  // namespace

bool Utils::RemoveFileOrDirectoryRelativePath(const std::string& i_Path) {
  const std::string root = ApplicationDataPath();
  // Joined without a separator, so i_Path needs a leading slash unless the data path ends in one.
  const std::string path = root + i_Path;
  try {
    if (i_Path.empty() || !StrictlyInside(Resolved(path), fs::weakly_canonical(root))) {
      sky::Log::Error("Utils-RemoveFileOrDirectoryRelativePath: refused '" + i_Path +
                      "': it must name something inside " + root);
      return false;
    }
    // Looks at a link itself, not its target, so a dangling link still counts as existing.
    const fs::file_status status = fs::symlink_status(path);
    if (!fs::exists(status)) return false;
    if (fs::is_directory(status))
      fs::remove_all(path);
    else
      fs::remove(path);
    sky::Log::Error("Deleted " + path);
    return true;
  } catch (const std::exception& e) {
    // No stack trace in this language version: the operation's name stands for it.
    sky::Log::Error(std::string("Exception: ") + e.what() +
                    "  Stack: Utils::RemoveFileOrDirectoryRelativePath");
    return false;
  }
}

void Utils::CopyFolder(const std::string& sourceFolder, const std::string& destFolder,
                       bool i_Overwrite) {
  // CopiedFolders counts folders created here, not ones that already existed.
  if (!fs::exists(destFolder)) {
    fs::create_directories(destFolder);
    sky::Log::Info("Creating Directory... " + destFolder);
    ++CopiedFolders;
  }
  const std::vector<fs::directory_entry> entries = SortedEntries(sourceFolder);
  // Files of this level are copied before any subfolder is entered. A filesystem error is thrown
  // to the caller, and what was copied by then stays.
  for (const fs::directory_entry& entry : entries) {
    if (!entry.is_regular_file()) continue;
    const std::string destination = (fs::path(destFolder) / entry.path().filename()).string();
    // Without i_Overwrite an existing destination file is such an error and ends the whole copy.
    fs::copy_file(entry.path(), destination, CopyOptions(i_Overwrite));
    sky::Log::Info("Copying... " + destination);
    ++CopiedFiles;
  }
  for (const fs::directory_entry& entry : entries)
    if (entry.is_directory())
      CopyFolder(entry.path().string(), (fs::path(destFolder) / entry.path().filename()).string(),
                 i_Overwrite);
}

void Utils::CopyFile(const std::string& sourceFile, const std::string& destFile, bool i_Overwrite) {
  if (!fs::is_regular_file(sourceFile)) return;
  const fs::path folder = fs::path(destFile).parent_path();
  // A bare file name has no parent, hence nothing to create.
  if (!folder.empty()) fs::create_directories(folder);
  fs::copy_file(sourceFile, destFile, CopyOptions(i_Overwrite));
}
