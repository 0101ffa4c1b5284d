/*
 * Makes a uniquely named folder and deletes its whole tree on destruction; if creation fails, the
 * test fails and the path stays empty.
 */
#include "tests/TestFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace skyramp_test {

TestFolder::TestFolder(const std::string& prefix) {
  std::string pattern =
      (std::filesystem::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()))
    path_ = pattern;
  else
    ADD_FAILURE() << "cannot make a folder like " << pattern;
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace skyramp_test
