#include "engine/assets/ScenePrefetch.h"

#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace {

using ScenePrefetchTest = AssetFilesTest;

// The prefetched document goes to the one load of its file, and only once: later loads read the
// file as it is then.
TEST_F(ScenePrefetchTest, OneLoadOfTheSameFileTakesTheDocument) {
  const std::string path = (TempDir() / "a.json").string();
  WriteFile(path, R"({"objects": [], "version": 1})");
  sky::ScenePrefetch::Start(path);
  sky::Json document;
  EXPECT_FALSE(sky::ScenePrefetch::Take(path + ".other", document));
  std::optional<sky::LoadResult> read = sky::ScenePrefetch::Take(path, document);
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read);
  EXPECT_EQ(document["version"], 1);
  EXPECT_FALSE(sky::ScenePrefetch::Take(path, document));
}

TEST_F(ScenePrefetchTest, AFileThatCannotBeReadGivesItsErrorToTheLoad) {
  const std::string path = (TempDir() / "broken.json").string();
  WriteFile(path, R"({"objects": [)");
  sky::ScenePrefetch::Start(path);
  sky::Json document;
  std::optional<sky::LoadResult> read = sky::ScenePrefetch::Take(path, document);
  ASSERT_TRUE(read);
  ASSERT_FALSE(*read);
  sky::Json direct;
  EXPECT_EQ(read->Error().ToString(), sky::SceneFile::ReadJson(path, direct).Error().ToString());
}

}  // namespace
