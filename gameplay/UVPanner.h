#pragma once
// Scrolls the texture coordinates of its own copy of a mesh, scaled once at start-up.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

class UVPanner : public sky::Component {
 public:
  float AnimationSpeed = 0;
  sky::Vec2 UVPanDirection{0, 0};
  sky::Vec2 UVScale{1, 1};
  sky::Ref<sky::MeshRenderer> MeshHolder;
  std::shared_ptr<sky::Mesh> m_Mesh;
  std::vector<sky::Vec2> m_UVs;

  void OnFirstTick() override;
  void OnTick() override;
};
