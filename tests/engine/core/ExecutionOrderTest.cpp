/*
 * Checks that components run their moments by the order number registered for their type, not by
 * when they were created. Components of several types are created in a shuffled order, each moment
 * adds a line to one shared list, and the test then filters that list by moment. The registry is
 * also asked directly for numbers, names and the moments a type handles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace {

std::vector<std::string> g_calls;

// Lines carry the object's name, which is set before the component is added, so even the creation
// line can be told apart.
struct Ordered : sky::Component {
  std::string label;
  void OnCreate() override { g_calls.push_back("create " + Object().Name()); }
  void OnEnable() override { g_calls.push_back("enable " + Object().Name()); }
  void OnFirstTick() override { g_calls.push_back("first " + Object().Name()); }
  void OnTick() override { g_calls.push_back("tick " + Object().Name()); }
  void OnPhysicsTick() override { g_calls.push_back("physics " + Object().Name()); }
  void OnAfterTick() override { g_calls.push_back("after " + Object().Name()); }
};
struct Storage : Ordered {};
struct Flow : Ordered {};
struct Plain : Ordered {};
struct CameraMarker : Ordered {};
struct DerivedFromFlow : Flow {};  // the number is not inherited

SKY_REGISTER_COMPONENT_ORDERED(Storage, -300);
SKY_REGISTER_COMPONENT_ORDERED(Flow, -70);
SKY_REGISTER_COMPONENT(Plain);
SKY_REGISTER_COMPONENT_ORDERED(CameraMarker, 100);
SKY_REGISTER_COMPONENT(DerivedFromFlow);

template <class T>
void Spawn(sky::Engine& engine, const std::string& name) {
  engine.CreateObject(name).AddComponent<T>();
}

TEST(ExecutionOrder, LowerNumbersFirstInEveryMomentTiesInCreationOrder) {
  sky::Engine engine;
  g_calls.clear();
  // Without the batch, each component would be created and enabled as soon as it was added, and
  // those two moments would follow creation order instead of the numbers.
  engine.BeginBatch();
  Spawn<CameraMarker>(engine, "camera");
  Spawn<Plain>(engine, "plain1");
  Spawn<DerivedFromFlow>(engine, "derived");
  Spawn<Flow>(engine, "flow");
  Spawn<Storage>(engine, "storage");
  Spawn<Plain>(engine, "plain2");
  engine.EndBatch();
  engine.RunFrame(0.02f);

  // Storage has -300 and Flow -70; the three types without a number count as 0 and keep their
  // creation order; CameraMarker comes last with 100.
  const std::vector<std::string> order = {"storage", "flow",   "plain1",
                                          "derived", "plain2", "camera"};
  for (const std::string moment : {"create", "enable", "first", "physics", "tick", "after"}) {
    std::vector<std::string> seen;
    // A match at position 0 only, with the space included, takes the moment as a whole first word;
    // the rest of the line is the object's name.
    for (const auto& call : g_calls)
      if (call.rfind(moment + " ", 0) == 0) seen.push_back(call.substr(moment.size() + 1));
    EXPECT_EQ(seen, order) << moment;
  }
}

TEST(ExecutionOrder, RegistryKnowsNamesAndNumbers) {
  auto& registry = sky::ComponentRegistry::Get();
  EXPECT_EQ(registry.Of<Storage>().Order(), -300);
  EXPECT_EQ(registry.Of<DerivedFromFlow>().Order(), 0);
  // Order() reads 0 both for a missing number and for an explicit 0; only the optional tells them
  // apart.
  EXPECT_FALSE(registry.Of<DerivedFromFlow>().executionOrder.has_value());
  EXPECT_EQ(registry.Find("CameraMarker"), &registry.Of<CameraMarker>());
}

TEST(ExecutionOrder, ComponentsWithoutATickAreNotDispatched) {
  struct Silent : sky::Component {};
  // The mask has one bit per moment, at the position of its enum value. Silent overrides nothing,
  // so its tick bit stays clear, while Plain gets its bit through the override in Ordered.
  EXPECT_EQ(sky::ComponentRegistry::Get().Of<Silent>().hookMask &
                (1u << static_cast<unsigned>(sky::Moment::Tick)),
            0u);
  EXPECT_NE(sky::ComponentRegistry::Get().Of<Plain>().hookMask &
                (1u << static_cast<unsigned>(sky::Moment::Tick)),
            0u);
}

}  // namespace
