/*
 * Swaps an intact look for loose pieces and back, using two lists matched by index: piece bodies
 * and the local places they start from. BuildPieceLists fills both, either in the prebake step or
 * on creation, and Explode reads them. Disabling the object or a game reset brings back the intact
 * look through ResetObject.
 */
#include "toolkit/ExplodingObjectBase.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(ExplodingObjectBase);
SKY_FIELDS(ExplodingObjectBase, field("Model", &ExplodingObjectBase::Model),
           field("ExplodedModel", &ExplodingObjectBase::ExplodedModel),
           field("ExplodedModelPieces", &ExplodingObjectBase::ExplodedModelPieces),
           field("ExplodedModelPiecesPos", &ExplodingObjectBase::ExplodedModelPiecesPos),
           field("ExplosionForceRange", &ExplodingObjectBase::ExplosionForceRange),
           field("ExplosionUpModifierRange", &ExplodingObjectBase::ExplosionUpModifierRange),
           field("HorizontalForce", &ExplodingObjectBase::HorizontalForce),
           field("Torque", &ExplodingObjectBase::Torque),
           field("ExplosionRadius", &ExplodingObjectBase::ExplosionRadius),
           field("ExplosionSound", &ExplodingObjectBase::ExplosionSound),
           method("ResetObject", &ExplodingObjectBase::ResetObject),
           designStep(&ExplodingObjectBase::SetRefs));

// Both lists grow by one entry per direct child, in child order, so equal indices belong together.
// A child without a body is given one to keep that true. The bodies are kinematic so that they
// hold still until Explode frees them.
void ExplodingObjectBase::BuildPieceLists() {
  ExplodedModelPieces.clear();
  ExplodedModelPiecesPos.clear();
  if (!ExplodedModel) return;
  for (sky::SceneObject* child : ExplodedModel->Children()) {
    sky::Rigidbody* body = child->GetComponent<sky::Rigidbody>();
    if (!body) body = child->AddComponent<sky::Rigidbody>();
    ExplodedModelPieces.emplace_back(body);
    body->SetKinematic(true);
    ExplodedModelPiecesPos.push_back(child->LocalPosition());
  }
}

void ExplodingObjectBase::SetRefs() {
  Model = ExtensionMethods::FindDeepChild<sky::SceneObject>(&Object(), "Model");
  ExplodedModel = ExtensionMethods::FindDeepChild<sky::SceneObject>(&Object(), "Exploded Model");
  BuildPieceLists();
}

void ExplodingObjectBase::OnCreate() {
  if (!Model || !ExplodedModel) return;
  Model->SetActive(true);
  ExplodedModel->SetActive(false);
  // Prebaked lists are used as they are, even if the children have changed since.
  if (!ExplodedModelPieces.empty()) return;
  BuildPieceLists();
  sky::Log::Error(Object().Name() + "You should prebake the explosion lists");
}

void ExplodingObjectBase::OnDisable() {
  ResetObject();
}

void ExplodingObjectBase::Explode(const sky::Vec3& ExplosionCenter) {
  if (!ExplodedModel) return;
  if (Model) Model->SetActive(false);
  ExplodedModel->SetActive(true);
  // The lists are separate saved fields and may differ in length; the shorter one sets the limit.
  const std::size_t count = std::min(ExplodedModelPieces.size(), ExplodedModelPiecesPos.size());
  for (std::size_t i = 0; i < count; ++i) {
    sky::Rigidbody* piece = ExplodedModelPieces[i].Get();
    if (!piece) continue;
    m_DummyPiece = piece;
    // Place, rotation and both velocities are reset first, so that a second explosion does not
    // start from where the last one ended.
    piece->Object().SetLocalPosition(ExplodedModelPiecesPos[i]);
    piece->Object().SetLocalRotation(sky::Quat{1, 0, 0, 0});
    piece->SetVelocity({0, 0, 0});
    piece->SetAngularVelocity({0, 0, 0});
    // Freed before the impulses below, so that they act on a moving body and not on a held one.
    piece->SetKinematic(false);
    const float force = sky::Random::Range(ExplosionForceRange.x, ExplosionForceRange.y);
    const float up = sky::Random::Range(ExplosionUpModifierRange.x, ExplosionUpModifierRange.y);
    piece->AddExplosionForce(force, ExplosionCenter, ExplosionRadius, up, sky::ForceMode::Impulse);
    // Sideways push along x only: a HorizontalForce of 3 gives a value between -3 and 3.
    const float h = sky::Random::Range(-HorizontalForce, HorizontalForce);
    piece->AddForce({h, 0, 0}, sky::ForceMode::Impulse);
    const float tx = sky::Random::Range(-Torque, Torque);
    const float ty = sky::Random::Range(-Torque, Torque);
    const float tz = sky::Random::Range(-Torque, Torque);
    piece->AddTorque({tx, ty, tz}, sky::ForceMode::Impulse);
  }
}

// Only the looks change. The pieces stay as the explosion left them until the next Explode puts
// them back.
void ExplodingObjectBase::ResetObject() {
  // A look that is this object (or holds it) disables the component on the way, and the
  // disable step resets again: once is enough.
  if (m_Resetting) return;
  m_Resetting = true;
  if (Model) Model->SetActive(true);
  if (ExplodedModel) ExplodedModel->SetActive(false);
  m_Resetting = false;
}

void ExplodingObjectBase::OnCoreLoop_Reset() {
  ResetObject();
}
