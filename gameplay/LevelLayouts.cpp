#include "gameplay/LevelLayouts.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/assets/Fields.h"
#include "engine/physics/Collider.h"
#include "framework/StorageManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ScoreObj.h"

namespace {
// Before the player car's first tick, where it picks its field from the container.
constexpr int kLayoutsOrder = -5;
// A trimmed field keeps at least this many kinds of tile.
constexpr std::size_t kKindsKept = 2;
}  // namespace

SKY_REGISTER_COMPONENT_ORDERED(LevelLayouts, kLayoutsOrder);
SKY_FIELDS(LevelLayouts, field("m_Layouts", &LevelLayouts::m_Layouts),
           field("m_Player", &LevelLayouts::m_Player),
           field("m_MaxTrim", &LevelLayouts::m_MaxTrim));

LevelLayouts::Pick LevelLayouts::ForLevel(int level, int count) {
  if (count <= 0) return {};
  const int i = std::max(level, 1) - 1;
  return {i % count, i / count};
}

std::string LevelLayouts::DisplayName(const std::string& objectName) {
  static const std::string kPrefix = "Layout_";
  return objectName.rfind(kPrefix, 0) == 0 ? objectName.substr(kPrefix.size()) : objectName;
}

std::string LevelLayouts::CurrentName() const {
  return m_Current ? DisplayName(m_Current->Name()) : std::string();
}

void LevelLayouts::OnCreate() {
  s_Instance = this;
}

void LevelLayouts::OnDestroy() {
  if (s_Instance.Get() == this) s_Instance = nullptr;
}

void LevelLayouts::OnFirstTick() {
  if (m_Layouts.empty()) return;
  const StorageManager* storage = StorageManager::Instance();
  m_Pick = ForLevel(storage ? storage->GetCurrentLevel() : 1, static_cast<int>(m_Layouts.size()));
  for (std::size_t i = 0; i < m_Layouts.size(); ++i)
    if (m_Layouts[i]) m_Layouts[i]->SetActive(static_cast<int>(i) == m_Pick.index);
  m_Current = m_Layouts[static_cast<std::size_t>(m_Pick.index)];
  if (!m_Current) return;
  sky::SceneObject* fields = m_Current->Find("Fields");
  if (!fields) return;
  Trim(*fields, std::min(m_Pick.round, m_MaxTrim));
  ShowLeadIns(*fields);
  if (m_Player) m_Player->groundContainer = fields;
}

// Leaves out the tiles of the `kinds` lowest scores, keeping at least two kinds of tile.
void LevelLayouts::Trim(sky::SceneObject& fields, int kinds) const {
  if (kinds <= 0) return;
  const std::vector<ScoreObj*> tiles = fields.GetComponentsInChildren<ScoreObj>(true);
  std::set<int> scores;
  for (const ScoreObj* tile : tiles) scores.insert(tile->scoreInt);
  if (scores.size() <= kKindsKept) return;
  const std::size_t dropped = std::min(static_cast<std::size_t>(kinds), scores.size() - kKindsKept);
  const int keepFrom = *std::next(scores.begin(), static_cast<std::ptrdiff_t>(dropped));
  for (ScoreObj* tile : tiles)
    if (tile->scoreInt < keepFrom) tile->Object().SetActive(false);
}

// A tile's slope up from the ground ("LeadIn") stands where no tile is left in front of it (nearer
// the ramp); under a tile it would only be buried in it.
void LevelLayouts::ShowLeadIns(sky::SceneObject& fields) const {
  std::vector<const sky::SceneObject*> kept;
  for (const ScoreObj* tile : fields.GetComponentsInChildren<ScoreObj>(true))
    if (tile->Object().IsActiveSelf()) kept.push_back(&tile->Object());
  const auto covers = [](const sky::SceneObject& tile, const sky::Vec3& point) {
    const auto* box = tile.GetComponent<sky::BoxCollider>();
    if (!box) return false;
    const sky::Vec3 d = point - tile.Position();
    return std::abs(d.x) < box->Size().x / 2 && std::abs(d.z) < box->Size().z / 2;
  };
  for (const sky::SceneObject* tile : kept) {
    sky::SceneObject* leadIn = tile->Find("LeadIn");
    const auto* box = tile->GetComponent<sky::BoxCollider>();
    if (!leadIn || !box) continue;
    const sky::Vec3 ahead = tile->Position() - sky::Vec3(0, 0, box->Size().z / 2 + 0.1f);
    leadIn->SetActive(std::none_of(kept.begin(), kept.end(), [&](const sky::SceneObject* other) {
      return covers(*other, ahead);
    }));
  }
}
