#pragma once
// Transform and vector helpers. Declared as a component class for authoring's sake; it has no
// state and is used through its static operations.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

class ExtensionMethodsV2 : public sky::Component {
 public:
  // Destroys every child: at the end of the frame while the game plays, at once (first child,
  // repeatedly) while an authoring command edits the scene.
  static void RemoveAllChild(sky::SceneObject* i_Transform);
  // (dx^2 + dy^2) + dz^2.
  static float DistanceSqr(const sky::Vec3& i_Pos01, const sky::Vec3& i_Pos02);
  // i_Pivot + R (i_Point - i_Pivot), R from Euler degrees in the host's rotation order.
  static sky::Vec3 RotatePointAroundPivot(const sky::Vec3& i_Point, const sky::Vec3& i_Pivot,
                                          const sky::Vec3& i_Angles);
};
