// Designer fields of the physics components, so scene files can author bodies and colliders.
#include "engine/assets/PropertyFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {

// Appends the two fields shared by colliders to a type's own. C is the concrete collider, while
// the accessors belong to the base class; a sphere ends up with radius, center, isTrigger, in that
// order.
template <class C>
std::vector<FieldSet::Field> ColliderFields(std::vector<FieldSet::Field> own) {
  own.push_back(Property<C, Vec3>("center", &Collider::Center, &Collider::SetCenter));
  own.push_back(Property<C, bool>("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger));
  return own;
}

// The constant exists for its initialiser: the lambda runs during static initialisation and makes
// the declarations as a side effect.
const bool kDeclared = [] {
  // Fields are bound to getter and setter pairs, not to members, so that a write goes through the
  // setter's own bookkeeping.
  DeclarePropertyFields<Rigidbody>(
      "Rigidbody",
      {Property<Rigidbody, float>("mass", &Rigidbody::Mass, &Rigidbody::SetMass),
       Property<Rigidbody, float>("drag", &Rigidbody::Drag, &Rigidbody::SetDrag),
       Property<Rigidbody, float>("angularDrag", &Rigidbody::AngularDrag,
                                  &Rigidbody::SetAngularDrag),
       Property<Rigidbody, bool>("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic),
       Property<Rigidbody, bool>("useGravity", &Rigidbody::UsesGravity, &Rigidbody::SetUseGravity),
       Property<Rigidbody, Vec3>("centerOfMass", &Rigidbody::CenterOfMass,
                                 &Rigidbody::SetCenterOfMass)});
  // SetSize drops the cached shape and re-adds an enabled collider to the world.
  DeclarePropertyFields<BoxCollider>("BoxCollider",
                                     ColliderFields<BoxCollider>({Property<BoxCollider, Vec3>(
                                         "size", &BoxCollider::Size, &BoxCollider::SetSize)}));
  DeclarePropertyFields<SphereCollider>(
      "SphereCollider", ColliderFields<SphereCollider>({Property<SphereCollider, float>(
                            "radius", &SphereCollider::Radius, &SphereCollider::SetRadius)}));
  // SetDirection clamps to 0..2, so an authored value outside that range picks the nearest axis.
  DeclarePropertyFields<CapsuleCollider>(
      "CapsuleCollider",
      ColliderFields<CapsuleCollider>(
          {Property<CapsuleCollider, float>("radius", &CapsuleCollider::Radius,
                                            &CapsuleCollider::SetRadius),
           Property<CapsuleCollider, float>("height", &CapsuleCollider::Height,
                                            &CapsuleCollider::SetHeight),
           Property<CapsuleCollider, int>("direction", &CapsuleCollider::Direction,
                                          &CapsuleCollider::SetDirection)}));
  // The result carries no information; it only gives the constant a value.
  return true;
}();

}  // namespace
}  // namespace sky
