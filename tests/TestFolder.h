#pragma once
// A fresh, empty folder of a test's own, removed with it: made under the test's temporary folder
// with a unique name, so tests running side by side never share one.
#include <filesystem>
#include <string>

namespace skyramp_test {

class TestFolder {
 public:
  // `prefix` starts the folder's name, to tell whose it is.
  explicit TestFolder(const std::string& prefix);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace skyramp_test
