/*
 * Feeds trigger phases straight to a TriggerCheckBase and checks its active flag, its list of
 * objects inside and its two callbacks. The fixture builds one volume that reacts to the Eggs tag,
 * and the callbacks append "on" or "off" to a shared list, so both the number and the order of the
 * turns can be compared. No physics step is run: Send delivers a phase through the engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "toolkit/TriggerCheckBase.h"

namespace {

using Kind = sky::TriggerPhase;
constexpr Kind kEnter = Kind::Enter, kStay = Kind::Stay, kExit = Kind::Exit;

class TriggerCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    auto& volume = engine.CreateObject("Volume");
    check = volume.AddComponent<TriggerCheckBase>();
    check->TagsToCheck = {eTags::Eggs};
    check->OnIsActive = [this] { calls.push_back("on"); };
    check->OnIsNotActive = [this] { calls.push_back("off"); };
  }
  sky::Collider& Body(const std::string& name, const std::string& tag) {
    auto& object = engine.CreateObject(name);
    object.SetTag(tag);
    return *object.AddComponent<sky::BoxCollider>();
  }
  void Send(Kind kind, sky::Collider& other) { engine.SendTrigger(check->Object(), kind, other); }
  // Unwraps the stored references into raw pointers so that the list can be compared with object
  // addresses.
  std::vector<sky::SceneObject*> Inside() const {
    std::vector<sky::SceneObject*> out;
    for (const auto& o : check->ObjectsInsideTrigger) out.push_back(o.Get());
    return out;
  }

  sky::Engine engine;
  TriggerCheckBase* check = nullptr;
  std::vector<std::string> calls;
};

TEST_F(TriggerCheckTest, OnlyItsOwnTagsCountAndEachTurnCallsOnce) {
  sky::Collider& stranger = Body("Stranger", "eggs");  // the case matters
  for (Kind kind : {kEnter, kStay, kExit}) Send(kind, stranger);
  EXPECT_FALSE(check->IsActive);
  EXPECT_TRUE(Inside().empty());

  sky::Collider& egg = Body("Egg", "Eggs");
  Send(kEnter, egg);
  // A Stay while already active neither calls back again nor lists the egg a second time.
  Send(kStay, egg);
  EXPECT_TRUE(check->IsActive);
  EXPECT_EQ(Inside(), (std::vector<sky::SceneObject*>{&egg.Object()}));
  Send(kExit, egg);
  EXPECT_FALSE(check->IsActive);
  EXPECT_TRUE(Inside().empty());
  EXPECT_EQ(calls, (std::vector<std::string>{"on", "off"}));
}

TEST_F(TriggerCheckTest, ALatchNotACountOneLeavingTurnsItOffUntilTheNextStay) {
  sky::Collider& a = Body("A", "Eggs");
  sky::Collider& b = Body("B", "Eggs");
  Send(kEnter, a);
  Send(kEnter, b);
  // B entered while the check was already on, so it was not recorded.
  EXPECT_EQ(Inside(), (std::vector<sky::SceneObject*>{&a.Object()}));
  Send(kExit, b);
  // B leaving switches the check off although A is still inside: any matching exit does so,
  // whoever turned it on.
  EXPECT_FALSE(check->IsActive);
  EXPECT_EQ(Inside(), (std::vector<sky::SceneObject*>{&a.Object()}));
  // A's next Stay turns it on again, and A is still listed from its first entry.
  Send(kStay, a);
  EXPECT_TRUE(check->IsActive);
  EXPECT_EQ(calls, (std::vector<std::string>{"on", "off", "on"}));
}

TEST_F(TriggerCheckTest, UnsetCallbacksAndAnEmptyTagListAreHarmless) {
  // Calling an empty std::function throws bad_function_call, so the check has to test each
  // callback before use.
  check->OnIsActive = nullptr;
  check->OnIsNotActive = nullptr;
  sky::Collider& egg = Body("Egg", "Eggs");
  Send(kEnter, egg);
  Send(kExit, egg);
  check->TagsToCheck.clear();
  // With no tags to compare, nothing matches, not even an object that counted a moment ago.
  Send(kEnter, egg);
  EXPECT_FALSE(check->IsActive);
  check->TagsToCheck = {eTags::Eggs};
  Send(kEnter, egg);
  // Reset has to clear both the flag and the list while the egg is still inside, with no Exit
  // sent.
  check->Reset();
  EXPECT_FALSE(check->IsActive);
  EXPECT_TRUE(Inside().empty());
  EXPECT_TRUE(calls.empty());
}

}  // namespace
