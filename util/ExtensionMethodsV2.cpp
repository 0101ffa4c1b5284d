/*
 * Clears an object's children and does small vector calculations. RemoveAllChild chooses between
 * deferred and immediate destruction; the other two only compute from their arguments.
 */
#include "util/ExtensionMethodsV2.h"

#include "engine/assets/Authoring.h"
#include "engine/core/Engine.h"

SKY_REGISTER_COMPONENT(ExtensionMethodsV2);

void ExtensionMethodsV2::RemoveAllChild(sky::SceneObject* i_Transform) {
  if (!i_Transform) return;
  sky::Engine& engine = i_Transform->Owner();
  if (!sky::Authoring::IsAuthoring()) {
    // The count can be taken once and the indices stay valid, because the children are only
    // removed at the end of the frame.
    const std::size_t count = i_Transform->ChildCount();
    for (std::size_t i = 0; i < count; ++i)
      if (sky::SceneObject* child = i_Transform->Child(i)) engine.Destroy(*child);
    return;
  }
  engine.DestroyImmediate(i_Transform->Children());
}

float ExtensionMethodsV2::DistanceSqr(const sky::Vec3& i_Pos01, const sky::Vec3& i_Pos02) {
  // No square root is taken, so compare the result with a squared distance: an offset of (3, 4, 0)
  // gives 25, not 5.
  const sky::Vec3 d = i_Pos01 - i_Pos02;
  return (d.x * d.x + d.y * d.y) + d.z * d.z;
}

sky::Vec3 ExtensionMethodsV2::RotatePointAroundPivot(const sky::Vec3& i_Point,
                                                     const sky::Vec3& i_Pivot,
                                                     const sky::Vec3& i_Angles) {
  return i_Pivot + sky::Math::FromEuler(i_Angles) * (i_Point - i_Pivot);
}
