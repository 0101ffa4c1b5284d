/*
 * Hands out copies of templates by pool type and takes them back for reuse. On awake the copies
 * are either made anew or read from the holders in the scene, and both ways end in RebuildIndex.
 * From then on DequeueObject moves a copy from the available list to the active one and Queue
 * moves it back, and each change of place has to reach m_Index too. SetActive can run code that
 * calls the pool again, which decides the order of steps in Queue and in the reset.
 */
#include "toolkit/PoolManagerBase.h"

#include "engine/assets/Authoring.h"
#include "engine/assets/Fields.h"
#include "engine/core/Random.h"
#include "framework/GameManagerBase.h"
#include "toolkit/PoolManager.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(PoolManagerBase);
SKY_REGISTER_COMPONENT(PoolManager);
SKY_FIELDS(PoolManagerBase, field("DontDestroyLoad", &PoolManagerBase::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &PoolManagerBase::m_IsSingletonLogsEnabled),
           field("PoolItemsDefinition", &PoolManagerBase::PoolItemsDefinition),
           field("ActiveObjects", &PoolManagerBase::ActiveObjects),
           field("AvailableObjects", &PoolManagerBase::AvailableObjects),
           field("PoolHolder", &PoolManagerBase::PoolHolder),
           field("PoolHolderType", &PoolManagerBase::PoolHolderType),
           designStep(&PoolManagerBase::Prebake));
SKY_FIELDS(PoolManager, inherit<PoolManagerBase>());

namespace {
const std::string kHolderName = "Pool Holder";
const std::string kPoolSuffix = " Pool ";
}  // namespace

void PoolManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // Only the number of type holders is compared with the number of definitions: 3 definitions with
  // 2 stored holders rebuild everything, while a changed InitialQuantity alone keeps the stored
  // copies.
  if (PoolItemsDefinition.Count() > 0 &&
      (!PoolHolder || PoolItemsDefinition.Count() != PoolHolder->ChildCount())) {
    Prebake();
  } else {
    CreateFromExistingTransforms();
  }
}

void PoolManagerBase::OnFirstTick() {
  Singleton::OnFirstTick();
}

void PoolManagerBase::OnEnable() {
  GameManagerBase::OnGameReset.Add(this, &PoolManagerBase::OnCoreLoop_Reset);
}

void PoolManagerBase::OnDisable() {
  Singleton::OnDisable();
  GameManagerBase::OnGameReset.Remove(this, &PoolManagerBase::OnCoreLoop_Reset);
}

void PoolManagerBase::Prebake() {
  if (!sky::Authoring::IsAuthoring())
    sky::Log::Error("Instantiating on Init. Please prebake to save some resources.");
  RemoveTransforms();
  CreateTransforms();
}

// Destroys every child of the manager, not just the pool holder. The destruction has to be
// immediate because the loop waits for ChildCount to fall.
void PoolManagerBase::RemoveTransforms() {
  sky::SceneObject& self = Object();
  while (self.ChildCount() > 0) self.Owner().DestroyImmediate(*self.Child(self.ChildCount() - 1));
  ClearLists();
}

void PoolManagerBase::ClearLists() {
  ActiveObjects.Clear();
  AvailableObjects.Clear();
  PoolHolderType.Clear();
  m_Index.clear();
  m_ActiveHoles.clear();
}

void PoolManagerBase::CreateFromExistingTransforms() {
  ClearLists();
  RebuildLists();
}

void PoolManagerBase::CreateTransforms() {
  sky::Engine& engine = Object().Owner();
  sky::SceneObject& holder = engine.CreateObject(kHolderName);
  holder.SetParent(&Object(), true);
  PoolHolder = &holder;
  for (const auto& entry : PoolItemsDefinition) {
    const ePoolType type = entry.first;
    const PoolConfig& config = entry.second;
    sky::SceneObject& typeHolder = engine.CreateObject(PoolTypeName(type));
    typeHolder.SetParent(&holder, true);
    PoolHolderType[type] = &typeHolder;
    m_DummyTransform = &typeHolder;
    std::vector<sky::Ref<sky::SceneObject>> list;
    // With UseList each round makes one copy of every template: InitialQuantity 3 with 2 templates
    // gives 6 copies, two for each number. A missing template is logged in each round and skipped.
    for (int r = 0; r < config.InitialQuantity; ++r) {
      auto add = [&](const sky::TemplateRef& i_Template) {
        if (!i_Template) return LogMissingTemplate(type);
        sky::SceneObject* copy = i_Template.Instantiate();
        if (!copy) return;
        m_DummySceneObject = copy;
        copy->SetActive(false);
        copy->SetName(PoolTypeName(type) + kPoolSuffix + std::to_string(r));
        copy->SetParent(&typeHolder, true);
        list.emplace_back(copy);
      };
      if (config.UseList) {
        for (const sky::TemplateRef& entry : config.TemplateList) add(entry);
      } else {
        add(config.Template);
      }
    }
    AvailableObjects[type] = SceneObjectList(std::move(list));
    ActiveObjects[type] = SceneObjectList();
  }
  RebuildIndex();
}

// Finds each type's holder by name and counts all its children as available, whatever the stored
// lists said. A type whose holder is not found gets an empty list, and Holder makes a new one when
// needed.
void PoolManagerBase::RebuildLists() {
  for (const auto& [type, config] : PoolItemsDefinition) {
    sky::SceneObject* holder =
        ExtensionMethods::FindDeepChild<sky::SceneObject>(&Object(), PoolTypeName(type));
    PoolHolderType[type] = holder;
    std::vector<sky::Ref<sky::SceneObject>> list;
    if (holder)
      for (sky::SceneObject* child : holder->Children())
        if (child != PoolHolder.Get()) list.emplace_back(child);
    AvailableObjects[type] = SceneObjectList(std::move(list));
    ActiveObjects[type] = SceneObjectList();
  }
  RebuildIndex();
}

void PoolManagerBase::RebuildIndex() {
  m_Index.clear();
  m_ActiveHoles.clear();
  for (auto& [type, lists] : AvailableObjects)
    for (std::size_t i = 0; i < lists.List.size(); ++i)
      if (sky::SceneObject* o = lists.List[i].Get()) m_Index[o->Id()] = {type, false, i};
  for (auto& [type, lists] : ActiveObjects)
    for (std::size_t i = 0; i < lists.List.size(); ++i)
      if (sky::SceneObject* o = lists.List[i].Get()) m_Index[o->Id()] = {type, true, i};
}

void PoolManagerBase::LogMissingTemplate(ePoolType i_Type) const {
  const std::string name = PoolTypeName(i_Type);
  sky::Log::Error("[PoolManager] The template of pool type '" + name +
                  "' is missing. Please check the PoolManager dictionary entry of '" + name + "'.");
}

sky::SceneObject* PoolManagerBase::Holder(ePoolType i_Type) {
  sky::Ref<sky::SceneObject>& holder = PoolHolderType[i_Type];
  if (!holder) {
    // The stored holder was not found (the search said so): a fresh one keeps the pool usable.
    if (!PoolHolder) {
      sky::SceneObject& made = Object().Owner().CreateObject(kHolderName);
      made.SetParent(&Object(), true);
      PoolHolder = &made;
    }
    sky::SceneObject& made = Object().Owner().CreateObject(PoolTypeName(i_Type));
    made.SetParent(PoolHolder.Get(), true);
    holder = &made;
  }
  return holder.Get();
}

sky::SceneObject* PoolManagerBase::MakeCopy(ePoolType i_Type, const sky::TemplateRef& i_Template) {
  if (!i_Template) {
    LogMissingTemplate(i_Type);
    return nullptr;
  }
  sky::SceneObject* copy = i_Template.Instantiate();
  if (!copy) return nullptr;
  copy->SetName(PoolTypeName(i_Type) + kPoolSuffix);
  copy->SetParent(Holder(i_Type), true);
  return copy;
}

sky::SceneObject* PoolManagerBase::DequeueObject(ePoolType i_type) {
  const PoolConfig* config = PoolItemsDefinition.Find(i_type);
  if (!config) {
    sky::Log::Error("[PoolManager] Pool type '" + PoolTypeName(i_type) +
                    "' is not in the pool definition.");
    return nullptr;
  }
  auto& available = AvailableObjects[i_type].List;
  sky::SceneObject* picked = nullptr;
  // Objects destroyed by their users read empty; they are passed over.
  while (!picked && !available.empty()) {
    // With UseList the copies may differ, so one is drawn at random; otherwise the last is taken
    // and no entry has to move.
    const std::size_t at =
        config->UseList
            ? static_cast<std::size_t>(sky::Random::Range(0, static_cast<int>(available.size())))
            : available.size() - 1;
    picked = available[at].Get();
    // The last entry fills the picked one's place.
    available[at] = available.back();
    available.pop_back();
    // With 5 entries and the pick at 1, entry 4 moves to place 1 and its index follows. If the
    // pick was the last, at equals the new size and nothing moved.
    if (at < available.size())
      if (sky::SceneObject* moved = available[at].Get()) m_Index[moved->Id()].at = at;
  }
  if (!picked) {
    if (config->UseList) {
      if (config->TemplateList.empty()) {
        LogMissingTemplate(i_type);
        return nullptr;
      }
      picked = MakeCopy(i_type, ExtensionMethods::GetRandomItem(config->TemplateList));
    } else {
      picked = MakeCopy(i_type, config->Template);
    }
    if (!picked) return nullptr;
  }
  m_DummySceneObject = picked;
  // Compacting has to come before the place is taken from active.size(), otherwise the recorded
  // place could lie past the end of the shortened list.
  CompactActive(i_type);
  auto& active = ActiveObjects[i_type].List;
  m_Index[picked->Id()] = {i_type, true, active.size()};
  active.emplace_back(picked);
  return picked;
}

// With 10 slots, 5 holes are left alone (10 <= 10) and 6 start the sweep (12 > 10), which
// renumbers what remains. Objects destroyed while out are swept as well, though holes does not
// count them. During a reset nothing is compacted, even with i_Always, because the reset walks the
// list by place.
void PoolManagerBase::CompactActive(ePoolType i_Type, bool i_Always) {
  if (m_Resetting) return;
  std::size_t& holes = m_ActiveHoles[i_Type];
  auto& active = ActiveObjects[i_Type].List;
  if (!i_Always && holes * 2 <= active.size()) return;
  std::erase_if(active, [](const sky::Ref<sky::SceneObject>& o) { return !o; });
  for (std::size_t i = 0; i < active.size(); ++i) m_Index[active[i]->Id()].at = i;
  holes = 0;
}

// The object is activated only once it is listed and indexed, so code run by SetActive can already
// give it back.
sky::SceneObject* PoolManagerBase::Dequeue(ePoolType i_type) {
  sky::SceneObject* object = DequeueObject(i_type);
  if (object) object->SetActive(true);
  return object;
}

sky::SceneObject* PoolManagerBase::Dequeue(ePoolType i_type, const sky::Vec3& i_Position) {
  sky::SceneObject* object = DequeueObject(i_type);
  if (!object) return nullptr;
  object->SetPosition(i_Position);
  object->SetActive(true);
  return object;
}

void PoolManagerBase::Queue(ePoolType i_Type, sky::SceneObject* i_Object) {
  if (!i_Object) return;
  m_DummySceneObject = i_Object;
  auto slot = m_Index.find(i_Object->Id());
  if (slot != m_Index.end() && slot->second.type == i_Type) {
    if (slot->second.active) {
      // The slot is emptied, not erased: erasing would shift the later objects away from the
      // places the index holds for them.
      ActiveObjects[i_Type].List[slot->second.at] = nullptr;
      ++m_ActiveHoles[i_Type];
    } else {
      return;  // already available: nothing changes
    }
  }
  // Counted as given back before its disable step runs, which may call the pool again: a second
  // give-back of it then changes nothing, and a take cannot hand it out while it switches off.
  // The object is not touched after that step (it may destroy it).
  const std::uint64_t id = i_Object->Id();
  const sky::Ref<sky::SceneObject> given(i_Object);
  // Place 0 is provisional. The real one is known only after SetActive, since calls to the pool
  // from there can change the length of the available list.
  m_Index[id] = {i_Type, false, 0};
  i_Object->SetParent(Holder(i_Type), true);
  i_Object->SetPosition({0, 0, 0});
  i_Object->SetRotation(sky::Quat{1, 0, 0, 0});
  i_Object->SetName(PoolTypeName(i_Type) + kPoolSuffix);
  i_Object->SetActive(false);
  auto& available = AvailableObjects[i_Type].List;
  m_Index[id].at = available.size();
  // If the disable step destroyed the object, this entry reads empty and DequeueObject passes over
  // it.
  available.push_back(given);
}

// A pooled object's disable step may take objects out or give them back while the reset runs:
// the reset gives back what was out when it began, and what is taken out meanwhile stays out,
// listed and indexed. The lists are read afresh after every give-back and compacted only at the
// end, so no place the index holds moves under it. A reset asked for meanwhile is this one.
void PoolManagerBase::OnCoreLoop_Reset() {
  if (m_Resetting) return;
  m_Resetting = true;
  std::vector<std::pair<ePoolType, std::size_t>> outAtStart;
  // Types and lengths are copied first, because calls made during the walk can add to the
  // dictionary and its lists.
  for (const auto& [type, lists] : ActiveObjects) outAtStart.emplace_back(type, lists.List.size());
  // Suppose A, B and C are out and C's disable step takes D of the same type: D lands at place 3,
  // outside the walk over 2, 1, 0, and stays out. Walking backwards queues A last, so without
  // UseList A is the next one taken.
  for (const auto& [type, count] : outAtStart)
    for (std::size_t i = count; i-- > 0;)
      if (sky::SceneObject* o = ActiveObjects[type].List[i].Get()) Queue(type, o);
  m_Resetting = false;
  // m_Resetting has to be cleared first, since CompactActive returns at once while it is set. In
  // the example above D then moves to place 0.
  for (const auto& [type, count] : outAtStart) CompactActive(type, /*always=*/true);
}

// Find is used because a type without a list then gives an empty result. Slots emptied by a
// give-back or by destruction are left out.
std::vector<sky::SceneObject*> PoolManagerBase::ActiveList(ePoolType i_Type) const {
  std::vector<sky::SceneObject*> out;
  if (const SceneObjectList* lists = ActiveObjects.Find(i_Type))
    for (const auto& o : lists->List)
      if (o) out.push_back(o.Get());
  return out;
}
