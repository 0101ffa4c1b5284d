/*
 * Tests a crate that swaps an intact model for a set of pieces and throws them apart. Build makes
 * the crate with its piece lists either baked beforehand by SetRefs or left for the component to
 * build when it is created. The tests then call Explode and ResetObject directly and check which
 * look is active and how the pieces' bodies move. Most checks read velocities straight after
 * Explode, before a frame can add gravity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "toolkit/ExplodingObjectBase.h"

namespace {

class ExplodingObjectTest : public testing::Test {
 protected:
  // A crate with an intact model and `pieces` pieces in a row along x; pieces with a body
  // when `bodies`. The component is created at EndBatch, after its fields are set.
  void Build(int pieces, bool bodies, bool prebake) {
    engine.BeginBatch();
    root = &engine.CreateObject("Crate");
    root->SetPosition({0, 0, 10});
    model = &engine.CreateObject("Model", root);
    exploded = &engine.CreateObject("Exploded Model", root);
    for (int i = 0; i < pieces; ++i) {
      auto& piece = engine.CreateObject("Piece" + std::to_string(i), exploded);
      // Piece i sits at x = 1 + i, so piece 1 is at 2, the place the tests expect to find baked.
      piece.SetLocalPosition({1.0f + i, 0, 0});
      piece.AddComponent<sky::BoxCollider>();
      if (bodies) piece.AddComponent<sky::Rigidbody>();
    }
    crate = root->AddComponent<ExplodingObjectBase>();
    // Equal bounds leave nothing to chance, so the push is exactly 5 in every run.
    crate->ExplosionForceRange = {5, 5};
    // SetRefs finds both looks and the pieces by itself. The other branch names just the looks and
    // leaves the lists empty, which the component answers with an error line as it fills them.
    if (prebake)
      crate->SetRefs();
    else
      crate->Model = model, crate->ExplodedModel = exploded;
    engine.EndBatch();
  }
  // Valid once Build has returned, for an index below the number of pieces.
  sky::Rigidbody& Piece(int i) { return *crate->ExplodedModelPieces[i].Get(); }

  sky::Engine engine;
  sky::LogCapture log;
  sky::SceneObject* root = nullptr;
  sky::SceneObject* model = nullptr;
  sky::SceneObject* exploded = nullptr;
  ExplodingObjectBase* crate = nullptr;
};

TEST_F(ExplodingObjectTest, PrebakedListsAreUsedAsStoredMissingOnesAreBuiltWithAnError) {
  Build(2, true, true);
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
  EXPECT_TRUE(model->IsActiveSelf());
  EXPECT_FALSE(exploded->IsActiveSelf());
  ASSERT_EQ(crate->ExplodedModelPiecesPos.size(), 2u);
  EXPECT_EQ(crate->ExplodedModelPiecesPos[1], sky::Vec3(2, 0, 0));
  // Pieces stay kinematic until the explosion, so physics can't move them while hidden.
  EXPECT_TRUE(Piece(0).IsKinematic());
}

TEST_F(ExplodingObjectTest, AChildWithoutABodyGetsOneAndThatBodyIsThrown) {
  Build(1, false, false);
  // The message starts with the object's name, joined without a space.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"CrateYou should prebake the explosion lists"}));
  sky::Rigidbody* body = exploded->Child(0)->GetComponent<sky::Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_EQ(crate->ExplodedModelPieces[0].Get(), body);
  // The centre is the crate's own position. The piece lies 1 further along x, so away from the
  // centre means a positive x velocity.
  crate->Explode({0, 0, 10});
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_GT(body->Velocity().x, 0);  // thrown away from the centre
}

TEST_F(ExplodingObjectTest, NoPiecesOnlySwapsTheLooks) {
  Build(0, true, false);
  // The one error is about the lists that were not baked; having no pieces adds none of its own.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);
  crate->Explode({0, 0, 10});
  EXPECT_FALSE(model->IsActiveSelf());
  EXPECT_TRUE(exploded->IsActiveSelf());
  crate->ResetObject();
  EXPECT_TRUE(model->IsActiveSelf());
  EXPECT_FALSE(exploded->IsActiveSelf());
}

TEST_F(ExplodingObjectTest, FixedRangesGiveFixedPushesAndZeroBoundsNone) {
  Build(1, true, true);
  crate->Explode({0, 0, 10});  // the piece sits 1 to the right of the centre
  const sky::Vec3 v = Piece(0).Velocity();
  // The push is an impulse, so the speed is 5 divided by the mass: a mass of 2 would give 2.5.
  // Build sets neither Torque nor HorizontalForce, so nothing may show on the other axes or as
  // spin.
  EXPECT_NEAR(v.x, 5.0f / Piece(0).Mass(), 1e-3);
  EXPECT_NEAR(v.y, 0, 1e-4);
  EXPECT_NEAR(v.z, 0, 1e-4);
  EXPECT_NEAR(glm::length(Piece(0).AngularVelocity()), 0, 1e-5);
}

TEST_F(ExplodingObjectTest, ASecondExplosionStartsFromTheBakedPlacesAtRest) {
  Build(2, true, true);
  crate->Torque = 3;
  crate->HorizontalForce = 2;
  crate->Explode({0, 0, 10});
  // Plays 0.4 s, enough to carry the pieces off their places and give them speed and spin to lose.
  engine.RunFrames(20, 0.02f);
  EXPECT_NE(exploded->Child(1)->LocalPosition(), sky::Vec3(2, 0, 0));
  crate->ResetObject();
  EXPECT_TRUE(model->IsActiveSelf());
  // With both forces at zero, any sideways speed or spin after the second explosion could come
  // just from the first.
  crate->Torque = 0;
  crate->HorizontalForce = 0;
  crate->Explode({0, 0, 10});
  EXPECT_EQ(exploded->Child(1)->LocalPosition(), sky::Vec3(2, 0, 0));
  EXPECT_NEAR(Piece(1).Velocity().y, 0, 1e-4);  // only the radial push, no fall yet
  EXPECT_NEAR(glm::length(Piece(1).AngularVelocity()), 0, 1e-5);
}

TEST_F(ExplodingObjectTest, DisablingBringsTheIntactLookBack) {
  Build(1, true, true);
  crate->Explode({0, 0, 10});
  // Disabling does the work of ResetObject, with no call to it from here.
  crate->SetEnabled(false);
  EXPECT_TRUE(model->IsActiveSelf());
  EXPECT_FALSE(exploded->IsActiveSelf());
}

TEST_F(ExplodingObjectTest, ALookThatIsTheObjectItselfDoesNotResetForEver) {
  Build(1, true, true);
  // Switching the root off also disables the crate on it, and disabling resets, so ResetObject can
  // come back into itself and must still return. As both looks are one object, the exploded look's
  // state is the one that remains: off after a reset, on after an explosion.
  crate->Model = root;
  crate->ExplodedModel = root;
  crate->ResetObject();
  EXPECT_FALSE(root->IsActiveSelf());
  crate->Explode({0, 0, 10});
  EXPECT_TRUE(root->IsActiveSelf());
}

}  // namespace
