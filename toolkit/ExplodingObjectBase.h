#pragma once
// A breakable object with two looks as children: the intact "Model" and the "Exploded Model",
// whose direct children are the pieces, each a rigid body. Explode swaps the looks, puts every
// piece back at its baked place and throws the pieces apart; ResetObject shows the intact look
// again. `skyramp bake` prebakes the piece lists; a scene without them builds them on creation
// and says so.
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class ExplodingObjectBase : public sky::Component {
 public:
  sky::Ref<sky::SceneObject> Model;
  sky::Ref<sky::SceneObject> ExplodedModel;
  std::vector<sky::Ref<sky::Rigidbody>> ExplodedModelPieces;
  std::vector<sky::Vec3> ExplodedModelPiecesPos;
  sky::Vec2 ExplosionForceRange{0, 0};
  sky::Vec2 ExplosionUpModifierRange{0, 0};
  float HorizontalForce = 0;
  float Torque = 0;
  float ExplosionRadius = 0;
  sky::Ref<sky::Asset> ExplosionSound;  // for the designer; not played here

  void OnFirstTick() override {}
  // Prebake step: finds both looks by name and rebuilds the piece lists.
  virtual void SetRefs();
  void OnCreate() override;
  void OnEnable() override {}
  void OnDisable() override;
  virtual void Explode(const sky::Vec3& ExplosionCenter);
  virtual void ResetObject();
  // Game-reset handler; the owner subscribes it where wanted.
  virtual void OnCoreLoop_Reset();

 private:
  void BuildPieceLists();

  sky::Ref<sky::Rigidbody> m_DummyPiece;
  bool m_Resetting = false;
};
