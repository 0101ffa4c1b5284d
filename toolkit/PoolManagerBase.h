#pragma once
// The object pool: ready-made copies of templates grouped by pool type, each type's copies
// under a holder object ("Pool Holder"/<type name>) below the pool manager. The holders and
// copies are made by `skyramp bake` and stored with the scene, or made when the manager is
// created (reported as an error). Everything taken out comes back on every game reset.
//
// Each object's place in its type's lists is indexed, so a take or a give-back costs the same
// whatever the pool's size: a given-back object leaves an empty slot in the list of objects
// out (so that the order of the rest is kept) until the list is compacted.
#include <cstdint>
#include <unordered_map>

#include "framework/Singleton.h"
#include "toolkit/PoolTypes.h"

class PoolManager;

class PoolManagerBase : public Singleton<PoolManager> {
 public:
  DictionaryPoolTypeListPoolConfig PoolItemsDefinition;
  DictionaryPoolTypeListSceneObject ActiveObjects;
  DictionaryPoolTypeListSceneObject AvailableObjects;
  sky::Ref<sky::SceneObject> PoolHolder;
  DictionaryPoolTypeListTransform PoolHolderType;

  sky::SceneObject* Dequeue(ePoolType i_type);
  sky::SceneObject* Dequeue(ePoolType i_type, const sky::Vec3& i_Position);
  void Queue(ePoolType i_Type, sky::SceneObject* i_Object);
  virtual void OnCoreLoop_Reset();

  // Objects of the type that are out, in the order they were taken.
  std::vector<sky::SceneObject*> ActiveList(ePoolType i_Type) const;

  void OnAwakeEvent() override;
  void OnFirstTick() override;
  void OnDisable() override;
  virtual void OnEnable() override;

  // Design-time step of `skyramp bake`: builds the holders and copies into the scene.
  void Prebake();

 private:
  struct Slot {
    ePoolType type;
    bool active;
    std::size_t at;
  };
  sky::SceneObject* DequeueObject(ePoolType i_type);
  void RemoveTransforms();
  void CreateTransforms();
  void CreateFromExistingTransforms();
  void RebuildLists();
  void ClearLists();
  void RebuildIndex();
  void LogMissingTemplate(ePoolType i_Type) const;
  sky::SceneObject* Holder(ePoolType i_Type);
  sky::SceneObject* MakeCopy(ePoolType i_Type, const sky::TemplateRef& i_Template);
  // Drops the emptied slots of the list of objects out once they are half of it, or always.
  void CompactActive(ePoolType i_Type, bool i_Always = false);

  sky::Ref<sky::SceneObject> m_DummySceneObject;
  sky::Ref<sky::SceneObject> m_DummyTransform;
  std::unordered_map<std::uint64_t, Slot> m_Index;  // object id -> its place
  std::unordered_map<ePoolType, std::size_t> m_ActiveHoles;
  bool m_Resetting = false;
};
