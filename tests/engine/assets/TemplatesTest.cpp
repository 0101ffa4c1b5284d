/*
 * Checks that instantiating a template gives independent copies and that a bad template creates
 * nothing. Copies are made both through Templates, which returns an error to its caller, and
 * through TemplateRef, which logs the error and returns null. The failure tests look at the error
 * and then at the object count, so that a half-built copy would be noticed.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace {

TEST_F(AssetFilesTest, TemplateCopiesAreFreshAndTheirReferencesPointIntoTheCopy) {
  sky::Engine engine;
  auto& holder = engine.CreateObject("Holder");
  holder.SetLocalPosition({10, 0, 0});
  sky::SceneObject* a = *sky::Templates::Instantiate(engine, "AssetTestTurret");
  sky::SceneObject* b = sky::TemplateRef("AssetTestTurret").Instantiate(&holder);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), &holder);
  // The holder's x of 10 shows in the barrel's world position, so the copy is placed relative to
  // its parent.
  EXPECT_EQ(b->Find("Barrel")->Position(), sky::Vec3(10, 1, 0));

  for (sky::SceneObject* copy : {a, b}) {
    auto* turret = copy->GetComponent<AssetTestEverything>();
    ASSERT_TRUE(turret);
    EXPECT_EQ(turret->m_Count, 3);
    EXPECT_EQ(turret->m_Target.Get(), copy->Find("Barrel"));
    // The template's peer field refers to its own component; in a copy it must mean that copy's
    // component.
    EXPECT_EQ(turret->m_Peer.Get(), turret);
  }
  // Each copy's listener targets its own barrel.
  AssetTestReceiver::calls.clear();
  // With a's barrel destroyed, a's event must fall silent while b's still calls. A listener shared
  // between the copies would break one of the two checks.
  engine.DestroyImmediate(*a->Find("Barrel"));
  a->GetComponent<AssetTestEverything>()->m_OnFire.Invoke();
  EXPECT_TRUE(AssetTestReceiver::calls.empty());
  b->GetComponent<AssetTestEverything>()->m_OnFire.Invoke();
  EXPECT_EQ(AssetTestReceiver::calls, (std::vector<std::string>{"Add 5"}));
}

TEST_F(AssetFilesTest, ABadOrMissingTemplateLogsOneErrorAndCreatesNothing) {
  sky::Engine engine;
  sky::LogCapture log;
  EXPECT_EQ(sky::TemplateRef("NoSuchTemplate").Instantiate(), nullptr);
  // Comparing the full list of errors also proves that there was exactly one.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{FixturesDir() +
                                      "/templates/NoSuchTemplate.json: cannot open file"}));
  // The name is joined to the templates folder, so this relative one reaches the malformed
  // fixtures beside it.
  auto copy = sky::Templates::Instantiate(engine, "../malformed/duplicate_id");
  ASSERT_FALSE(copy);
  EXPECT_EQ(copy.Error().path, "/objects/1/id");
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(AssetFilesTest, ATemplateWithTwoRootsIsRefusedBeforeAnythingRuns) {
  // Templates are looked up under the asset root, so it has to point at the temporary folder
  // before "Two" is requested.
  sky::AssetPaths::SetRoot(TempDir().string());
  WriteFile(TempDir() / "templates/Two.json",
            R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "AssetTestProbe"}]},
                            {"id": 2, "name": "B"}]})");
  sky::Engine engine;
  auto copy = sky::Templates::Instantiate(engine, "Two");
  ASSERT_FALSE(copy);
  EXPECT_EQ(copy.Error().message, "a template holds exactly one root object, this one holds 2");
  // The first root carries a probe. Its counter staying at zero shows that the refusal came before
  // any component was created.
  EXPECT_EQ(AssetTestProbe::created, 0);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

}  // namespace
