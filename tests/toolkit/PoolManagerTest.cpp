#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/GameManagerBase.h"
#include "toolkit/PoolManager.h"

namespace {

const ePoolType kCoins = static_cast<ePoolType>(0);
const ePoolType kGems = static_cast<ePoolType>(1);
// Compared word for word with the captured log, so it must match the manager's message exactly.
const std::string kPrebakeError = "Instantiating on Init. Please prebake to save some resources.";

class PoolManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // One folder per test and process: ctest runs tests side by side.
    root = fs::path(testing::TempDir()) /
           ("skyramp-pool-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    // An ofstream does not create missing folders, so the directory has to exist before the loop
    // writes into it.
    fs::create_directories(root / "templates");
    for (const char* name : {"Coin", "Gem", "Ruby"})
      std::ofstream(root / "templates" / (std::string(name) + ".json"))
          << R"({"objects": [{"id": 1, "name": ")" << name << R"("}]})";
    sky::AssetPaths::SetRoot(root.string());
    // The cache outlives a single test, while the same template names now lead to a different
    // folder.
    sky::Templates::ClearCache();
    // These texts show up in holder and copy names, as in "Coins Pool 0", and in the
    // missing-template error.
    sky::EnumNames<ePoolType>::Declare({{"Coins", kCoins}, {"Gems", kGems}});
    GameManagerBase::ResetEvents();
  }
  void TearDown() override {
    sky::EnumNames<ePoolType>::Declare({});
    // With an error_code remove_all reports failure instead of throwing, so a folder that cannot
    // be deleted does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    sky::AssetPaths::ResetRoot();
    sky::Templates::ClearCache();
    GameManagerBase::ResetEvents();
  }

  // A pool manager whose definition is set before its creation moment, as a scene load does.
  PoolManager& Make(const std::vector<std::pair<ePoolType, PoolConfig>>& definition) {
    // The batch holds back the creation moment until EndBatch. Without it the manager would start
    // up with an empty definition and build nothing.
    engine.BeginBatch();
    pool = engine.CreateObject("PoolManager").AddComponent<PoolManager>();
    for (const auto& [type, config] : definition) pool->PoolItemsDefinition[type] = config;
    engine.EndBatch();
    return *pool;
  }
  static PoolConfig Single(const char* path, int quantity) {
    PoolConfig c;
    c.Template = sky::TemplateRef(path);
    c.InitialQuantity = quantity;
    return c;
  }
  // Lists the children of the type's holder in sibling order, which is the order they were made
  // in. The type must have a holder, because the result of Find is dereferenced unchecked.
  std::vector<std::string> Names(ePoolType type) const {
    std::vector<std::string> out;
    for (sky::SceneObject* o : pool->PoolHolderType.Find(type)->Get()->Children())
      out.push_back(o->Name());
    return out;
  }

  std::filesystem::path root;
  // TearDown runs before the members are destroyed, so the engine and its objects are still alive
  // while the root, cache and events are reset.
  sky::Engine engine;
  sky::LogCapture log;
  PoolManager* pool = nullptr;
};

TEST_F(PoolManagerTest, StartUpBuildsEachTypesCopiesAndTakesTheLastPassFirst) {
  Make({{kCoins, Single("Coin", 3)}, {kGems, Single("Gem", 3)}});
  // Two types are built, yet the prebake message is logged once per start-up and not once per
  // type.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error), (std::vector<std::string>{kPrebakeError}));
  ASSERT_TRUE(pool->PoolHolder);
  EXPECT_EQ(pool->PoolHolder->Name(), "Pool Holder");
  EXPECT_EQ(Names(kCoins),
            (std::vector<std::string>{"Coins Pool 0", "Coins Pool 1", "Coins Pool 2"}));
  EXPECT_EQ(Names(kGems), (std::vector<std::string>{"Gems Pool 0", "Gems Pool 1", "Gems Pool 2"}));
  for (sky::SceneObject* o : pool->PoolHolderType.Find(kCoins)->Get()->Children())
    EXPECT_FALSE(o->IsActiveSelf());

  sky::SceneObject* taken = pool->Dequeue(kCoins, {1, 2, 3});
  ASSERT_TRUE(taken);
  // Passes 0, 1 and 2 each put one copy on top of the last, so the copy numbered 2 is taken first.
  EXPECT_EQ(taken->Name(), "Coins Pool 2");
  EXPECT_TRUE(taken->IsActiveSelf());
  EXPECT_EQ(taken->Position(), sky::Vec3(1, 2, 3));
  EXPECT_EQ(pool->ActiveList(kCoins), (std::vector<sky::SceneObject*>{taken}));
}

TEST_F(PoolManagerTest, AListOfTemplatesMakesOneCopyOfEachPerPass) {
  PoolConfig c;
  c.UseList = true;
  c.TemplateList = {sky::TemplateRef("Gem"), sky::TemplateRef("Ruby")};
  c.InitialQuantity = 3;
  Make({{kGems, c}});
  // Three passes over two templates give six copies. The number is that of the pass, so both
  // copies of one pass share a name.
  EXPECT_EQ(Names(kGems), (std::vector<std::string>{"Gems Pool 0", "Gems Pool 0", "Gems Pool 1",
                                                    "Gems Pool 1", "Gems Pool 2", "Gems Pool 2"}));
  // Every copy comes out once, in some order, before a new one is made.
  std::vector<sky::SceneObject*> out;
  for (int i = 0; i < 6; ++i) out.push_back(pool->Dequeue(kGems));
  // Sorting puts equal pointers side by side, which is what unique needs: it returns the end only
  // if no object was handed out twice.
  std::sort(out.begin(), out.end());
  EXPECT_EQ(std::unique(out.begin(), out.end()), out.end());
  // The seventh take finds the pool empty. A copy made on demand gets the name without a number.
  EXPECT_EQ(pool->Dequeue(kGems)->Name(), "Gems Pool ");
}

TEST_F(PoolManagerTest, TakingMoreThanWasMadeMakesNewCopiesUnderTheHolder) {
  Make({{kCoins, Single("Coin", 1)}});
  pool->Dequeue(kCoins);
  sky::SceneObject* extra = pool->Dequeue(kCoins);
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->Name(), "Coins Pool ");
  // The late copy still hangs under its type's holder, next to those made at start-up.
  EXPECT_EQ(extra->Parent(), pool->PoolHolderType.Find(kCoins)->Get());
  EXPECT_EQ(pool->ActiveList(kCoins).size(), 2u);
}

TEST_F(PoolManagerTest, GivingBackAnAvailableObjectChangesNothingAStrangerJoins) {
  Make({{kCoins, Single("Coin", 2)}});
  sky::SceneObject* available = pool->PoolHolderType.Find(kCoins)->Get()->Child(0);
  available->SetPosition({4, 4, 4});
  // The object was never taken, so this call must leave it alone. A real return would drop the
  // number from its name and move it back to zero, as the reset test shows.
  pool->Queue(kCoins, available);
  EXPECT_EQ(available->Name(), "Coins Pool 0");
  EXPECT_EQ(available->Position(), sky::Vec3(4, 4, 4));

  sky::SceneObject& stranger = engine.CreateObject("Stranger");
  // An object the pool did not make is accepted: it is renamed, switched off and put on top of the
  // two copies already available.
  pool->Queue(kCoins, &stranger);
  EXPECT_EQ(stranger.Name(), "Coins Pool ");
  EXPECT_FALSE(stranger.IsActiveSelf());
  EXPECT_EQ(pool->Dequeue(kCoins), &stranger);  // the last given back comes out first
}

TEST_F(PoolManagerTest, AGameResetTakesBackEverythingOutLastFirst) {
  Make({{kCoins, Single("Coin", 4)}});
  std::vector<sky::SceneObject*> out;
  for (int i = 0; i < 4; ++i) {
    // Each copy gets a non-zero position and rotation, so the zeros checked after the reset can
    // only come from the pool.
    out.push_back(pool->Dequeue(kCoins, {float(i), 1, 0}));
    out.back()->SetEulerAngles({0, 30, 0});
  }
  pool->Queue(kCoins, out[1]);  // one already back: the reset skips it
  // After out[1] went back the active list is out[0], out[2], out[3]. Walking it from the end
  // returns 3, 2, 0, so the available stack reads 1, 3, 2, 0 from bottom to top.
  GameManagerBase::OnGameReset.Invoke();
  EXPECT_TRUE(pool->ActiveList(kCoins).empty());
  for (sky::SceneObject* o : out) {
    EXPECT_FALSE(o->IsActiveSelf());
    EXPECT_EQ(o->Position(), sky::Vec3(0, 0, 0));
    EXPECT_NEAR(glm::length(o->EulerAngles()), 0, 1e-4);
    EXPECT_EQ(o->Name(), "Coins Pool ");
  }
  // Given back last to first after out[1], so out[0] was given back last and comes out first.
  EXPECT_EQ(pool->Dequeue(kCoins), out[0]);
  EXPECT_EQ(pool->Dequeue(kCoins), out[2]);
}

// On its first give-back, takes one object of its type out, then gives another back (as an
// effect that leaves something behind and tidies up a companion would) or asks for a reset (a
// reset handler reached from a disable step).
struct TakeAndGiveOnDisable : sky::Component {
  PoolManager* pool = nullptr;
  sky::SceneObject* giveBack = nullptr;
  bool resetAgain = false;
  sky::SceneObject* taken = nullptr;
  bool done = false;
  void OnDisable() override {
    if (std::exchange(done, true)) return;
    taken = pool->Dequeue(kCoins);
    if (resetAgain)
      pool->OnCoreLoop_Reset();
    else
      pool->Queue(kCoins, giveBack);
  }
};

// A disable step that calls the pool while the reset gives its object back: what was out when
// the reset began comes back, what it took stays out, and every list and index stays true.
TEST_F(PoolManagerTest, AResetSurvivesDisableStepsThatTakeAndGiveBack) {
  Make({{kCoins, Single("Coin", 4)}});
  sky::SceneObject* a = pool->Dequeue(kCoins);
  sky::SceneObject* b = pool->Dequeue(kCoins);
  sky::SceneObject* d = pool->Dequeue(kCoins);
  auto* step = b->AddComponent<TakeAndGiveOnDisable>();
  step->pool = pool;
  step->giveBack = a;
  GameManagerBase::OnGameReset.Invoke();
  // d went back first, so b's step took d out again; a went back inside b's step.
  ASSERT_EQ(step->taken, d);
  EXPECT_EQ(pool->ActiveList(kCoins), (std::vector<sky::SceneObject*>{d}));
  EXPECT_TRUE(d->IsActiveSelf());
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_FALSE(b->IsActiveSelf());
  EXPECT_EQ(pool->AvailableObjects.Find(kCoins)->List.size(), 3u);
  EXPECT_EQ(pool->Dequeue(kCoins), b);  // b came back last: its step ran before it was listed
  pool->Queue(kCoins, b);
  pool->Queue(kCoins, d);
  EXPECT_TRUE(pool->ActiveList(kCoins).empty());
  EXPECT_FALSE(d->IsActiveSelf());
  sky::SceneObject* again = pool->Dequeue(kCoins);
  GameManagerBase::OnGameReset.Invoke();
  EXPECT_TRUE(pool->ActiveList(kCoins).empty());
  EXPECT_FALSE(again->IsActiveSelf());
  EXPECT_EQ(pool->AvailableObjects.Find(kCoins)->List.size(), 4u);
}

// The reset already running is the one asked for: what the step took out before asking stays
// out, as anything taken during a reset does.
TEST_F(PoolManagerTest, AResetAskedForDuringAResetIsThatReset) {
  Make({{kCoins, Single("Coin", 3)}});
  std::vector<sky::SceneObject*> out;
  for (int i = 0; i < 3; ++i) out.push_back(pool->Dequeue(kCoins));
  auto* step = out[1]->AddComponent<TakeAndGiveOnDisable>();
  step->pool = pool;
  step->resetAgain = true;
  GameManagerBase::OnGameReset.Invoke();
  ASSERT_EQ(step->taken, out[2]);
  EXPECT_EQ(pool->ActiveList(kCoins), (std::vector<sky::SceneObject*>{out[2]}));
  EXPECT_TRUE(out[2]->IsActiveSelf());
  EXPECT_FALSE(out[0]->IsActiveSelf());
  EXPECT_FALSE(out[1]->IsActiveSelf());
  EXPECT_EQ(pool->AvailableObjects.Find(kCoins)->List.size(), 2u);
}

TEST_F(PoolManagerTest, StoredHoldersAreReusedWhenTheyFitAndRebuiltWhenTheyDoNot) {
  // A scene as `skyramp bake` leaves it: holders and copies below the manager.
  engine.BeginBatch();
  pool = engine.CreateObject("PoolManager").AddComponent<PoolManager>();
  pool->PoolItemsDefinition[kCoins] = Single("Coin", 2);
  sky::SceneObject& holder = engine.CreateObject("Pool Holder", &pool->Object());
  sky::SceneObject& coins = engine.CreateObject("Coins", &holder);
  sky::SceneObject& stored = engine.CreateObject("Coins Pool 0", &coins);
  // The holder reference is set inside the batch, because start-up decides between reuse and
  // rebuild at EndBatch.
  pool->PoolHolder = &holder;
  engine.EndBatch();
  // No prebake error means the stored objects were taken over. One copy is stored although the
  // definition asks for 2, so a short count does not force a rebuild.
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
  EXPECT_EQ(pool->Dequeue(kCoins), &stored);
}

TEST_F(PoolManagerTest, StoredHoldersThatDoNotFitTheDefinitionAreRebuilt) {
  // Two types, one stored holder: everything below the manager is made afresh.
  engine.BeginBatch();
  pool = engine.CreateObject("PoolManager").AddComponent<PoolManager>();
  pool->PoolItemsDefinition[kCoins] = Single("Coin", 1);
  pool->PoolItemsDefinition[kGems] = Single("Gem", 1);
  sky::SceneObject& oldHolder = engine.CreateObject("Pool Holder", &pool->Object());
  engine.CreateObject("Coins", &oldHolder);
  pool->PoolHolder = &oldHolder;
  // A Ref turns false once its object is destroyed, whereas the plain oldHolder reference would
  // dangle after the rebuild.
  const sky::Ref<sky::SceneObject> old(&oldHolder);
  engine.EndBatch();
  EXPECT_FALSE(old);
  // Exactly one child shows that the new holder replaced the old one instead of standing beside
  // it.
  EXPECT_EQ(pool->Object().ChildCount(), 1u);
  EXPECT_EQ(pool->PoolHolder->ChildCount(), 2u);
  EXPECT_EQ(Names(kGems), (std::vector<std::string>{"Gems Pool 0"}));
}

TEST_F(PoolManagerTest, MissingTemplatesAreReportedAndSkipped) {
  PoolConfig c;
  c.InitialQuantity = 2;
  // Coins has a quantity but no template, and Gems has a template but a quantity of 0. Only the
  // first is an error.
  Make({{kCoins, c}, {kGems, Single("Gem", 0)}});
  const std::string missing =
      "[PoolManager] The template of pool type 'Coins' is missing. Please check the "
      "PoolManager dictionary entry of 'Coins'.";
  // The missing template is reported once per pass, hence twice for a quantity of 2, after the
  // prebake message.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{kPrebakeError, missing, missing}));
  // With nothing available and no template to copy, the caller gets null and the error is logged
  // again.
  EXPECT_EQ(pool->Dequeue(kCoins), nullptr);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).back(), missing);
  // A type with quantity 0 still gets its holder, otherwise Names could not look inside it.
  EXPECT_TRUE(Names(kGems).empty());
}

TEST_F(PoolManagerTest, AnEmptyDefinitionBuildsNothing) {
  Make({});
  // Even the prebake message stays away when there is nothing to build.
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
  EXPECT_EQ(pool->Object().ChildCount(), 0u);
  EXPECT_EQ(pool->AvailableObjects.Count(), 0u);
}

}  // namespace
