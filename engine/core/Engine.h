#pragma once
// The running host: the scene of objects, the frame loop, time, the plugged-in frame systems,
// scene loading by name and the quit sequence. One engine is current at a time (tests make
// their own). Game code reaches it through Engine::Current(), and so do the game-facing
// facades of engine/ (Time, Tweens, routine waits and handles, Input::Current, ...); frame
// systems use their own FrameSystem::Owner(), components their object's Owner().
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TriggerPhase.h"

namespace sky {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; with none running it logs an error and aborts (a bug in the caller).
  static Engine& Current();
  static bool HasCurrent();

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Deferred to the end of the frame: disable, then destroy moments, children included.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  // Several objects (and their subtrees) in one pass: as cheap for many roots as for one.
  void DestroyImmediate(std::vector<SceneObject*> objects);
  // Every object now, survivors of scene loads too (the end of a run); the number of destroy
  // moments run.
  std::size_t DestroyEveryObject();
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

  // Queries, in scene order (roots in order, each subtree depth-first).
  SceneObject* FindObject(const std::string& name) const;  // active objects only
  SceneObject* FindByPath(const std::string& path) const;  // "Root/child", inactive too
  std::vector<SceneObject*> FindWithTag(const std::string& tag) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  void ForEachObject(const std::function<void(SceneObject&)>& visit) const;

  // Batch creation: components added between Begin and End get their creation moments at End,
  // in execution order (how a scene load creates its objects).
  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return batchDepth_ > 0; }

  // Scenes by name. A builder fills the scene; a source may build any name it knows.
  using SceneBuilder = std::function<void(Engine&)>;
  // NotMine: the source has no such scene; Failed: it has one but could not build it (the
  // source logged why).
  enum class SceneSourceResult { NotMine, Loaded, Failed };
  using SceneSource = std::function<SceneSourceResult(Engine&, const std::string& name)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  void AddSceneSource(SceneSource source);
  bool HasScene(const std::string& name);
  // Takes effect at the end of the frame.
  void LoadScene(const std::string& name);
  // Unloads and loads at once; false (with an error line) for an unknown name. `goAhead`, when
  // given, is asked once the scene is built and before its creation moments: false drops the
  // built scene unstarted (no hook of it runs) and the load returns false.
  bool LoadSceneNow(const std::string& name, const std::function<bool()>& goAhead = {});
  const std::string& ActiveSceneName() const { return activeScene_; }
  std::uint64_t SceneLoadCount() const { return sceneLoads_; }

  // Frame loop.
  void RunFrame(float unscaledDelta);
  void RunFrames(int count, float unscaledDelta);
  TimeState& Time() { return time_; }
  const TimeState& Time() const { return time_; }
  void DispatchOverlay();
  void SendTrigger(SceneObject& object, TriggerPhase phase, Collider& other);

  // Frame systems, one per type, created on first use.
  template <class S>
  S& System();
  template <class S>
  S* FindSystem() const;
  template <class S>
  S& AddSystem(std::unique_ptr<S> system);

  // Quitting.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Runs the application-quits moment once and enters the shutting-down state.
  void Quit();
  bool IsQuitting() const { return quitting_; }

  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool on);

  // Called when the first scene has finished loading (once per engine).
  Event<> OnFirstSceneLoaded;

 private:
  friend class SceneObject;
  friend class Component;
  using Key = std::pair<int, std::uint64_t>;

  Component* Attach(SceneObject& object, std::unique_ptr<Component> component,
                    const ComponentType& type);
  void Create(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void ActivationChanged(SceneObject& object, bool nowActive);
  template <void (Component::*hook)()>
  void Dispatch(Moment moment, const char* name);
  void RunFirstTicks();
  void ProcessDeferredDestroys();
  // The number of destroy moments run.
  std::size_t DestroyNow(std::vector<SceneObject*> objects, std::vector<Component*> components);
  void UnloadScene();
  void UnlistDead();
  void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) const;
  void SortedSystems();
  template <class Fn>
  void ForEachSystem(Fn fn);

  std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::uint64_t nextObjectId_ = 1;
  std::uint64_t nextCreationIndex_ = 1;

  std::array<std::vector<Component*>, static_cast<std::size_t>(Moment::Count)> lists_;
  std::array<bool, static_cast<std::size_t>(Moment::Count)> listDirty_{};
  std::vector<Component*> pendingFirstTick_;
  int dispatchDepth_ = 0;

  int batchDepth_ = 0;
  std::vector<Component*> batch_;

  std::vector<SceneObject*> deferredObjects_;
  std::vector<Component*> deferredComponents_;

  std::map<std::string, SceneBuilder> scenes_;
  std::vector<SceneSource> sources_;
  std::string activeScene_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::uint64_t sceneLoads_ = 0;
  bool building_ = false;

  TimeState time_;
  double physicsAccumulator_ = 0;

  std::unordered_map<std::type_index, std::unique_ptr<FrameSystem>> systems_;
  // The same systems by a number per type: components look theirs up every frame, and hashing
  // the type's name each time showed in the profile.
  std::vector<FrameSystem*> systemSlots_;
  static std::size_t NextSystemSlot();
  template <class S>
  static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }
  std::vector<FrameSystem*> systemOrder_;

  bool quitRequested_ = false;
  bool quitting_ = false;
  Engine* previous_ = nullptr;
};

template <class T>
T* Engine::FindFirst(bool includeInactive) const {
  for (SceneObject* root : roots_)
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  for (SceneObject* root : roots_)
    for (T* found : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
  return out;
}

template <class S>
S& Engine::System() {
  if (S* found = FindSystem<S>()) return *found;
  return AddSystem(std::make_unique<S>());
}

template <class S>
S* Engine::FindSystem() const {
  const std::size_t slot = SystemSlot<S>();
  return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
}

template <class S>
S& Engine::AddSystem(std::unique_ptr<S> system) {
  S& ref = *system;
  static_cast<FrameSystem&>(ref).owner_ = this;
  systems_[typeid(S)] = std::move(system);
  const std::size_t slot = SystemSlot<S>();
  if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
  systemSlots_[slot] = &ref;
  SortedSystems();
  return ref;
}

}  // namespace sky
