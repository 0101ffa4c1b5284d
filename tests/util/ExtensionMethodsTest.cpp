/*
 * Exercises the general helpers: the deep child search, random picks, guarded calls and listeners,
 * child removal, vector maths and directory creation. Object trees are made by Tree inside an
 * engine local to the test, and failures that the helpers report as log lines are read through a
 * LogCapture that has to be alive before the call. Child removal is checked in both of its modes,
 * at run time and during a bake, where a small registered component carries the result out through
 * a static. The file tests work under the temporary directory with the process id in the name, so
 * parallel runs do not collide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/Authoring.h"
#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "util/BoolExtensions.h"
#include "util/ExtensionMethods.h"
#include "util/ExtensionMethodsV2.h"
#include "util/FileExtensions.h"
#include "util/StringExtensions.h"

namespace {

using sky::SceneObject;

// Builds "P" with children described as "A/X": each path adds the missing objects in order.
SceneObject& Tree(sky::Engine& engine, std::initializer_list<const char*> paths) {
  // The root is named "P", which is why the expected paths start with it.
  SceneObject& root = engine.CreateObject("P");
  for (std::string path : paths) {
    SceneObject* at = &root;
    std::size_t start = 0;
    while (start <= path.size()) {
      const auto slash = path.find('/', start);
      // For "A/X" the first round gives "A" and moves start to 2. The second finds no slash, so
      // the count is huge and substr clips it to the end, giving "X".
      const std::string name = path.substr(start, slash - start);
      // Paths end with a fresh leaf; the parts before name objects made by an earlier path.
      SceneObject* next = slash == std::string::npos ? nullptr : at->Find(name);
      // The last part is created even if a sibling already has that name, while earlier parts are
      // reused when found. That keeps the child order equal to the order of the paths.
      at = next ? next : &engine.CreateObject(name, at);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  return root;
}

TEST(FindDeepChild, SearchesDirectChildrenBeforeGoingDownInChildOrder) {
  struct Case {
    std::initializer_list<const char*> tree;
    std::string expectedPath;
  };
  const Case cases[] = {
      // A direct child beats a deeper one met earlier.
      {{"A/X", "X"}, "P/X"},
      // The first child's subtree is searched before the second child's.
      {{"A/B/X", "C/X"}, "P/A/B/X"},
      // Deeper than one level under the second child, after all of the first child's subtree.
      {{"A/B/C", "D/E/F/X"}, "P/D/E/F/X"},
      // Inside a child, its own direct children come before its deeper ones.
      {{"A/B/Y/X", "A/X"}, "P/A/X"},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps one tree from leaking into the next.
    sky::Engine engine;
    SceneObject& root = Tree(engine, c.tree);
    SCOPED_TRACE(c.expectedPath);
    SceneObject* found = ExtensionMethods::FindDeepChild(&root, "X");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Path(), c.expectedPath);
  }
}

TEST(FindDeepChild, AcceptsPathsFindsInactiveObjectsAndAnswersNothingForNoParent) {
  sky::Engine engine;
  SceneObject& root = Tree(engine, {"A/B/C"});
  root.Find("A")->SetActive(false);
  // "B/C" is no path from P itself; it matches once the search has gone down to A. A is inactive
  // here, which must not hide its subtree.
  EXPECT_EQ(ExtensionMethods::FindDeepChild(&root, "B/C")->Path(), "P/A/B/C");
  EXPECT_EQ(ExtensionMethods::FindDeepChild(&root, "C")->Path(), "P/A/B/C");
  EXPECT_EQ(ExtensionMethods::FindDeepChild(&root, "Nope"), nullptr);
  EXPECT_EQ(ExtensionMethods::FindDeepChild(nullptr, "C"), nullptr);
}

// A search that called itself once per level could run out of call stack on a chain this long, so
// this guards against a plain recursive rewrite.
TEST(FindDeepChild, ReachesTheEndOfAHundredThousandDeepChain) {
  sky::Engine engine;
  SceneObject& root = engine.CreateObject("P");
  SceneObject* at = &root;
  for (int i = 0; i < 100000; ++i) at = &engine.CreateObject("link", at);
  // Only the last link gets the new name, so the hit lies at the very bottom, and the miss below
  // has to walk the whole chain before giving up.
  at->SetName("end");
  EXPECT_EQ(ExtensionMethods::FindDeepChild(&root, "end"), at);
  EXPECT_EQ(ExtensionMethods::FindDeepChild(&root, "missing"), nullptr);
}

TEST(FindDeepChild, TypedFormGivesTheObjectOrItsComponentOrLogsTheErrorLine) {
  sky::Engine engine;
  SceneObject& root = Tree(engine, {"A/Icon", "Title"});
  auto* image = root.Find("A/Icon")->AddComponent<sky::Image>();
  EXPECT_EQ(ExtensionMethods::FindDeepChild<sky::Image>(&root, "Icon"), image);
  EXPECT_EQ(ExtensionMethods::FindDeepChild<SceneObject>(&root, "Title"), root.Find("Title"));

  // Starts after the successful lookups, so the list holds the failures alone. "Title" exists but
  // has no Image, and that gives the same line as a missing object; a null parent is printed as
  // 'null'.
  sky::LogCapture log;
  EXPECT_EQ(ExtensionMethods::FindDeepChild<sky::Image>(&root, "Title"), nullptr);
  EXPECT_EQ(ExtensionMethods::FindDeepChild<SceneObject>(&root, "Missing"), nullptr);
  EXPECT_EQ(ExtensionMethods::FindDeepChild<SceneObject>(nullptr, "Title"), nullptr);
  EXPECT_EQ(
      log.Texts(sky::LogLevel::Error),
      (std::vector<std::string>{"FindDeepChild didn't find: 'Title' on SceneObject: 'P'",
                                "FindDeepChild didn't find: 'Missing' on SceneObject: 'P'",
                                "FindDeepChild didn't find: 'Title' on SceneObject: 'null'"}));
}

TEST(ExtensionMethods, SmallHelpers) {
  std::vector<int> seen;
  int values[] = {3, 1, 2};
  ExtensionMethods::ForEach2(values, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));

  // The fixed seed makes the draws below repeatable, so the count check cannot fail by chance from
  // run to run.
  sky::Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ExtensionMethods::GetRandomItem(std::vector<int>{42}), 42);
  std::vector<int> hits(3);
  for (int i = 0; i < 300; ++i) ++hits[ExtensionMethods::GetRandomItem(std::vector<int>{0, 1, 2})];
  // 300 draws over three items average 100 each, so 50 leaves wide room for chance and still
  // catches an index that is seldom or never drawn.
  for (int h : hits) EXPECT_GT(h, 50);  // every index is reachable, the last one included
  sky::LogCapture log;
  // An empty list yields the default value of the item type, 0 for int, along with a log line.
  EXPECT_EQ(ExtensionMethods::GetRandomItem(std::vector<int>{}), 0);
  EXPECT_TRUE(log.Contains("GetRandomItem: the list is empty"));

  int called = 0;
  ExtensionMethods::InvokeSafe(std::function<void()>{});
  ExtensionMethods::InvokeSafe(std::function<void()>([&] { ++called; }));
  ExtensionMethods::InvokeSafe(std::function<void(bool)>([&](bool b) { called += b ? 10 : 0; }),
                               true);
  // The empty function adds nothing, the second call adds 1, and the third is passed true and adds
  // 10.
  EXPECT_EQ(called, 11);

  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::string()));
  EXPECT_FALSE(StringExtensions::IsNullOrEmpty("x"));
  EXPECT_FALSE(BoolExtensions::Toggle(true));
}

TEST(ExtensionMethods, AddListenerNeedsBothAButtonAndAnAction) {
  sky::Engine engine;
  auto* button = engine.CreateObject("b").AddComponent<sky::Button>();
  int clicks = 0;
  ExtensionMethods::AddListener(button, [&] { ++clicks; });
  // An empty action is dropped rather than stored, as a stored one would be counted below. The
  // null button on the next line is ignored as well.
  ExtensionMethods::AddListener(button, {});
  ExtensionMethods::AddListener(nullptr, [&] { ++clicks; });
  EXPECT_EQ(button->OnClick.ListenerCount(), 1u);
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ExtensionMethodsV2, RemoveAllChildDefersWhilePlaying) {
  sky::Engine engine;
  SceneObject& root = Tree(engine, {"A", "B", "C"});
  ExtensionMethodsV2::RemoveAllChild(&root);
  // At run time the children stay attached until the frame has run, so code that needs an empty
  // parent has to wait for that.
  EXPECT_EQ(root.ChildCount(), 3u);
  engine.RunFrame(0.016f);
  EXPECT_EQ(root.ChildCount(), 0u);
}

// A design-time step that empties its object, as a baked scene would.
struct EmptiesItsObject : sky::Component {
  // Static because the bake makes its own instance, which the test cannot reach. It starts at 99
  // so that a 0 proves the step has run.
  static inline std::size_t childrenLeft = 99;
  void Empty() {
    ExtensionMethodsV2::RemoveAllChild(&Object());
    childrenLeft = Object().ChildCount();
  }
};
SKY_REGISTER_COMPONENT(EmptiesItsObject);
// Registers Empty as the design step, which is how the bake comes to call it.
SKY_FIELDS(EmptiesItsObject, designStep(&EmptiesItsObject::Empty));

TEST(ExtensionMethodsV2, RemoveAllChildIsImmediateWhileBaking) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("skyramp-remove-all-child-" + std::to_string(::getpid()) + ".json");
  {
    // The unnamed stream is closed at the end of this statement, so the whole scene is on disk
    // before Bake opens it.
    std::ofstream(path) << R"({"objects": [
      {"id": 1, "name": "Holder", "components": [{"type": "EmptiesItsObject"}]},
      {"id": 2, "name": "A", "parent": 1}, {"id": 3, "name": "B", "parent": 1}]})";
  }
  const auto result = sky::Authoring::Bake(path.string());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(EmptiesItsObject::childrenLeft, 0u);
  // The bake saves to the same path. Reading the file again shows that the removal reached the
  // saved scene and not just the objects in memory.
  std::ifstream in(path);
  const std::string baked((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(baked.find("\"B\""), std::string::npos) << baked;
  std::filesystem::remove(path);
}

TEST(ExtensionMethodsV2, VectorHelpers) {
  // 1 + 4 + 4 = 9, with no square root taken.
  EXPECT_EQ(ExtensionMethodsV2::DistanceSqr({0, 0, 0}, {1, 2, 2}), 9);
  // The point lies (1, 0, 0) from the pivot. The turn makes that (0, 0, -1), and adding the pivot
  // (1, 0, 1) back gives (1, 0, 0).
  const sky::Vec3 p = ExtensionMethodsV2::RotatePointAroundPivot({2, 0, 1}, {1, 0, 1}, {0, 90, 0});
  // Yaw 90 degrees turns +X towards -Z (left-handed, +Y up).
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
}

TEST(FileExtensions, CreatesTheDirectoryPartOnly) {
  const auto base =
      std::filesystem::temp_directory_path() / ("skyramp-files-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left behind.
  std::filesystem::remove_all(base);
  // The part after the last separator counts as a file name, so "three" is not created.
  FileExtensions::CreateDirectoryIfNotExists((base / "one/two/three").string());
  EXPECT_TRUE(std::filesystem::is_directory(base / "one/two"));
  EXPECT_FALSE(std::filesystem::exists(base / "one/two/three"));
  FileExtensions::CreateDirectoryIfNotExists((base / "one/two/again").string());  // exists: fine
  // Neither this path nor the next has a directory part, so there is nothing to create.
  FileExtensions::CreateDirectoryIfNotExists("");
  FileExtensions::CreateDirectoryIfNotExists("no-separator");
  EXPECT_FALSE(std::filesystem::exists("no-separator"));

  // A file standing where the directory should be is an error line, not an exception.
  std::filesystem::create_directories(base);
  { std::ofstream(base / "file") << "x"; }
  sky::LogCapture log;
  // "file" is a regular file, so no directory can be made beneath it. The failure must arrive as
  // exactly one error line.
  FileExtensions::CreateDirectoryIfNotExists((base / "file/sub/leaf").string());
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);
  std::filesystem::remove_all(base);
}

}  // namespace
