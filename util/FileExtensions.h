#pragma once
// File-system helpers.
#include <string>

class FileExtensions {
 public:
  // Creates the directory part of `folder` (everything before the last '/'), with its parents,
  // when it does not exist; the last element itself is not created. Failures are error lines.
  static void CreateDirectoryIfNotExists(const std::string& folder);
};
