/*
 * Checks event listeners that are stored in a scene file: the order and arguments of their calls,
 * what removal and destroyed targets do to them, and how they are saved. The tests build a small
 * scene from text, invoke the button's event and compare the receiver's static call log, which has
 * to be cleared between phases. The last test uses a similar log to check the order in which
 * loaded components are created.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace {

// The listeners name object 2 before the file defines it, so targets can be resolved only once all
// objects exist. Scale is given the integer 2 on purpose: it must be accepted where a float is
// expected.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Button", "components": [{"type": "AssetTestEverything", "fields": {"m_OnFire": [
    {"target": 2, "component": "AssetTestReceiver", "method": "Say", "argument": "hi"},
    {"target": 2, "component": "AssetTestReceiver", "method": "Add", "argument": 7},
    {"target": 2, "component": "AssetTestReceiver", "method": "Scale", "argument": 2},
    {"target": 2, "component": "AssetTestReceiver", "method": "Toggle", "argument": true},
    {"target": 2, "component": "AssetTestReceiver", "method": "Ping"}
  ]}}]},
  {"id": 2, "name": "Receiver", "components": [{"type": "AssetTestReceiver"}]}
]})";

// Returns a reference into a component that the engine owns, so it is valid only while the engine
// and the Button object live.
sky::Event<>& LoadButton(sky::Engine& engine) {
  sky::Json document;
  // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
  // returns a value.
  EXPECT_TRUE(sky::SceneFile::ParseJson(kScene, "listeners.json", document));
  auto built = sky::SceneFile::Build(engine, document, "listeners.json");
  EXPECT_TRUE(built) << (built ? "" : built.Error().ToString());
  return engine.FindByPath("Button")->GetComponent<AssetTestEverything>()->m_OnFire;
}

TEST_F(AssetFilesTest, PersistentListenersAreCalledWithTheirArgumentsBeforeRunTimeOnes) {
  sky::Engine engine;
  sky::Event<>& event = LoadButton(engine);
  event.Add([] { AssetTestReceiver::calls.push_back("runtime"); });
  event.Invoke();
  // std::to_string(2.0f) gives "2.000000", so the third entry reads "Scale 2.000000".
  const std::vector<std::string> expected = {"Say hi",    "Add 7", "Scale " + std::to_string(2.0f),
                                             "Toggle on", "Ping",  "runtime"};
  EXPECT_EQ(AssetTestReceiver::calls, expected);

  AssetTestReceiver::calls.clear();
  // Only listeners added at run time are dropped. The expected list is therefore the earlier one
  // without its last entry, "runtime".
  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_EQ(AssetTestReceiver::calls,
            std::vector<std::string>(expected.begin(), expected.end() - 1));

  // A destroyed target is skipped, never called.
  AssetTestReceiver::calls.clear();
  engine.DestroyImmediate(*engine.FindByPath("Receiver"));
  event.Invoke();
  EXPECT_TRUE(AssetTestReceiver::calls.empty());
}

TEST_F(AssetFilesTest, PersistentListenersAreWrittenBackAsTheyWereBound) {
  sky::Engine engine;
  LoadButton(engine);
  const std::string saved = sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
  // The raw string includes the line break and indentation, so this also depends on the writer's
  // layout. The integer 2 of the source text comes back as 2.0 because the argument was bound as a
  // float.
  EXPECT_NE(saved.find(R"("method": "Scale",
                "argument": 2.0)"),
            std::string::npos)
      << saved;
  sky::Engine again;
  sky::Json document;
  ASSERT_TRUE(sky::SceneFile::ParseJson(saved, "saved.json", document));
  ASSERT_TRUE(sky::SceneFile::Build(again, document, "saved.json"));
  EXPECT_EQ(sky::SceneFile::ToText(sky::SceneFile::WriteScene(again)), saved);
  // The saved text must give working listeners too, not just equal text. Nothing was invoked
  // before this, so the five calls all come from here.
  again.FindByPath("Button")->GetComponent<AssetTestEverything>()->m_OnFire.Invoke();
  EXPECT_EQ(AssetTestReceiver::calls.size(), 5u);
}

// Late stands first in the file but must log second, so execution order wins over file order.
// Early refers to object 3, which comes after it, and still sees 42: fields are assigned across
// the whole file before any of these creation calls run.
TEST_F(AssetFilesTest, LoadRunsCreationMomentsInExecutionOrderAfterFieldsAreAssigned) {
  const char* text = R"({"objects": [
    {"id": 1, "name": "L", "components": [{"type": "AssetTestLate"}]},
    {"id": 2, "name": "E", "components": [{"type": "AssetTestEarly", "fields": {"m_Other": 3}}]},
    {"id": 3, "name": "O", "components": [{"type": "AssetTestEverything", "fields": {"m_Count": 42}}]}
  ]})";
  sky::Engine engine;
  sky::Json document;
  ASSERT_TRUE(sky::SceneFile::ParseJson(text, "order.json", document));
  ASSERT_TRUE(sky::SceneFile::Build(engine, document, "order.json"));
  EXPECT_EQ(AssetTestEarly::log, (std::vector<std::string>{"Early sees 42", "Late"}));
}

}  // namespace
