/*
 * Gives the renderer its own mesh, then moves that mesh's texture coordinates every frame. m_UVs
 * holds the running values, so the mesh is written but not read back.
 */
#include "gameplay/UVPanner.h"
#include "engine/assets/Fields.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

SKY_REGISTER_COMPONENT(UVPanner);

void UVPanner::OnFirstTick() {
  if (!MeshHolder || !MeshHolder->GetMesh()) return;
  // A private copy, so objects sharing the mesh do not scroll with this one.
  m_Mesh = MeshHolder->GetMesh()->Clone();
  MeshHolder->SetMesh(m_Mesh);
  m_UVs = m_Mesh->Uvs();
  // Scaling happens before any panning, so UVScale does not alter the scroll speed.
  for (sky::Vec2& uv : m_UVs) uv *= UVScale;
  m_Mesh->SetUvs(m_UVs);
}

void UVPanner::OnTick() {
  if (!m_Mesh) return;
  const sky::Vec2 step = UVPanDirection * AnimationSpeed * sky::Time::Delta();
  for (sky::Vec2& uv : m_UVs) uv += step;
  m_Mesh->SetUvs(m_UVs);
}

SKY_FIELDS(UVPanner, field("AnimationSpeed", &UVPanner::AnimationSpeed),
           field("UVPanDirection", &UVPanner::UVPanDirection), field("UVScale", &UVPanner::UVScale),
           field("MeshHolder", &UVPanner::MeshHolder));
