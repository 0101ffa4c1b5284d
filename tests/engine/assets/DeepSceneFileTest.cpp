// A scene file whose objects form one parent chain far deeper than recursion could walk:
// it loads, saves to the same text, unloads, and a bad value at its far end leaves nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace {

constexpr int kDepth = 100000;

std::string ChainText() {
  sky::Engine engine;
  sky::SceneObject* parent = nullptr;
  for (int i = 0; i < kDepth; ++i) {
    sky::SceneObject& o = engine.CreateObject("n" + std::to_string(i), parent);
    o.SetLocalPosition({0, 1, 0});
    o.AddComponent<AssetTestBase>()->m_Level = i;
    parent = &o;
  }
  return sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
}

TEST(DeepSceneFile, HundredThousandDeepChainLoadsSavesAndUnloads) {
  const std::string text = ChainText();
  sky::Json document;
  ASSERT_FALSE(sky::SceneFile::ParseJson(text, "chain.json", document));
  {
    sky::Engine engine;
    auto error = sky::SceneFile::Build(engine, document, "chain.json");
    ASSERT_FALSE(error) << error->ToString();
    ASSERT_EQ(engine.Roots().size(), 1u);
    EXPECT_EQ(engine.ObjectCount(), std::size_t(kDepth));
    const auto links = engine.FindAll<AssetTestBase>();
    ASSERT_EQ(links.size(), std::size_t(kDepth));
    EXPECT_EQ(links.back()->m_Level, kDepth - 1);
    EXPECT_FLOAT_EQ(links.back()->Object().Position().y, float(kDepth));
    EXPECT_EQ(sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine)), text);
    engine.RegisterScene("Empty", [](sky::Engine&) {});
    ASSERT_TRUE(engine.LoadSceneNow("Empty"));
    EXPECT_EQ(engine.ObjectCount(), 0u);
  }

  // The last object's field is wrong: the whole chain is taken down again.
  document["objects"].back()["components"][0]["fields"]["m_Level"] = "high";
  sky::Engine engine;
  auto error = sky::SceneFile::Build(engine, document, "chain.json");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->path, "/objects/" + std::to_string(kDepth - 1) + "/components/0/fields/m_Level");
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

// Many roots: a failed file removes all of them.
TEST(DeepSceneFile, WideFileWithABadValueLeavesNothing) {
  sky::Engine source;
  for (int i = 0; i < kDepth; ++i) source.CreateObject("r").AddComponent<AssetTestBase>();
  auto document = sky::Json::parse(sky::SceneFile::ToText(sky::SceneFile::WriteScene(source)));
  document["objects"].back()["components"][0]["fields"]["m_Level"] = 1.5;
  sky::Engine engine;
  engine.CreateObject("kept");
  ASSERT_TRUE(sky::SceneFile::Build(engine, document, "wide.json"));
  ASSERT_EQ(engine.Roots().size(), 1u);
  EXPECT_EQ(engine.Roots().front()->Name(), "kept");
}

}  // namespace
