#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include "engine/core/SceneWalk.h"

#include "engine/core/Log.h"

namespace sky {
namespace {

Engine* g_current = nullptr;
#ifdef SKYRAMP_DEVELOPMENT_BUILD
bool g_developmentBuild = true;
#else
bool g_developmentBuild = false;
#endif

constexpr std::uint32_t Bit(Moment m) {
  return 1u << static_cast<unsigned>(m);
}
constexpr std::size_t Index(Moment m) {
  return static_cast<std::size_t>(m);
}

// Moments whose lists the engine keeps; trigger events go straight to the object's components.
constexpr Moment kListed[] = {Moment::Tick, Moment::PhysicsTick, Moment::AfterTick,
                              Moment::Overlay};

// A component's hook that throws ends that moment for that component only: one error line
// naming the component, its object and the message, and the frame goes on. Called while the
// exception is handled; a component destroyed by its own failing hook is named by moment only.
void ReportFailure(const Component* c, const char* moment) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  const std::string who = c ? c->TypeName() + "." + moment + " on '" + c->Object().Name() + "'"
                            : std::string("A component's ") + moment;
  Log::Error(who + " failed: " + what);
}

template <class Fn>
void Guarded(Component& c, const char* moment, Fn&& fn) {
  try {
    fn();
  } catch (...) {
    ReportFailure(&c, moment);
  }
}

bool Before(const Component* a, const Component* b) {
  const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
  return oa != ob ? oa < ob : a->CreationIndex() < b->CreationIndex();
}

}  // namespace

Engine::Engine() : previous_(g_current) {
  g_current = this;
}

Engine::~Engine() {
  // Everything left is destroyed as in a scene unload.
  DestroyEveryObject();
  // One at a time, each unlisted first: a system's destructor may still look up the others.
  for (auto& [_, system] : systems_) {
    std::replace(systemSlots_.begin(), systemSlots_.end(), system.get(),
                 static_cast<FrameSystem*>(nullptr));
    system.reset();
  }
  systems_.clear();
  g_current = previous_;
}

std::size_t Engine::NextSystemSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("Engine::Current() called with no engine running");
    std::abort();
  }
  return *g_current;
}
bool Engine::HasCurrent() {
  return g_current != nullptr;
}
bool Engine::IsDevelopmentBuild() {
  return g_developmentBuild;
}
void Engine::SetDevelopmentBuild(bool on) {
  g_developmentBuild = on;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* object = owned.get();
  object->id_ = nextObjectId_++;
  object->sceneLoad_ = sceneLoads_ + (building_ ? 1 : 0);
  objects_.emplace(object, std::move(owned));
  // What SetParent(parent, false) would do for a new object, without passing the roots.
  object->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(object);
  if (parent) object->activeInHierarchy_ = parent->activeInHierarchy_;
  return *object;
}

Component* Engine::Attach(SceneObject& object, std::unique_ptr<Component> owned,
                          const ComponentType& type) {
  Component* component = owned.get();
  component->object_ = &object;
  component->type_ = &type;
  component->hookMask_ = type.hookMask;
  component->creationIndex_ = nextCreationIndex_++;
  object.components_.push_back(std::move(owned));
  if (batchDepth_ > 0) {
    batch_.push_back(component);
  } else {
    Create(*component);
  }
  return component;
}

void Engine::Create(Component& component) {
  if (component.created_ || !component.IsAlive()) return;
  component.created_ = true;
  // The creation moment may destroy its own object at once; the reference tells.
  const Ref<Component> self(&component);
  Guarded(component, "OnCreate", [&] { component.OnCreate(); });
  if (self && component.IsActiveAndEnabled()) Enable(component);
}

void Engine::Enable(Component& c) {
  if (c.running_ || !c.created_ || c.destroyed_ || c.pendingDestroy_ || c.object_->pendingDestroy_)
    return;
  c.running_ = true;
  for (Moment m : kListed) {
    if (!(c.hookMask_ & Bit(m))) continue;
    // Dispatch calls a component only after its first tick; RunFirstTicks sets the rest.
    if (c.hadFirstTick_) c.live_ |= Bit(m);
    if (!(c.listed_ & Bit(m))) {
      c.listed_ |= Bit(m);
      lists_[Index(m)].push_back(&c);
      listDirty_[Index(m)] = true;
    }
  }
  if (!c.hadFirstTick_) pendingFirstTick_.push_back(&c);
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::Disable(Component& c) {
  if (!c.running_) return;
  c.running_ = false;
  c.live_ = 0;
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::ActivationChanged(SceneObject& object, bool nowActive) {
  // Walk the subtree; children whose own flag is off keep their state. Every flag changes
  // before any component hears of it, so hooks see the new state everywhere.
  if (!object.activeSelf_ && nowActive) return;
  auto keepsState = [&](const SceneObject& o) { return &o != &object && !o.activeSelf_; };
  WalkSubtree(object, [&](SceneObject& o) {
    if (keepsState(o)) return WalkStep::SkipChildren;
    o.activeInHierarchy_ = nowActive;
    return WalkStep::Descend;
  });
  WalkSubtree(object, [&](SceneObject& o) {
    // A hook may already have changed this part again, and told it then.
    if (keepsState(o) || o.activeInHierarchy_ != nowActive) return WalkStep::SkipChildren;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (!c.created_ || c.destroyed_ || !c.enabled_) continue;
      if (nowActive)
        Enable(c);
      else
        Disable(c);
    }
    return WalkStep::Descend;
  });
}

void Engine::BeginBatch() {
  ++batchDepth_;
}

void Engine::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> created;
  created.swap(batch_);
  std::stable_sort(created.begin(), created.end(), Before);
  std::vector<Ref<Component>> refs(created.begin(), created.end());
  for (auto& ref : refs)
    if (Component* c = ref.Get()) Create(*c);
}

void Engine::Destroy(SceneObject& object) {
  if (object.pendingDestroy_ || object.destroyed_) return;
  object.pendingDestroy_ = true;
  deferredObjects_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.pendingDestroy_ || component.destroyed_) return;
  component.pendingDestroy_ = true;
  deferredComponents_.push_back(&component);
}

void Engine::DestroyImmediate(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  DestroyNow(subtree, {});
}

void Engine::DestroyImmediate(std::vector<SceneObject*> objects) {
  std::vector<SceneObject*> subtrees;
  for (SceneObject* object : objects) CollectSubtree(*object, subtrees);
  DestroyNow(subtrees, {});
}

std::size_t Engine::DestroyEveryObject() {
  std::vector<SceneObject*> all;
  for (SceneObject* root : roots_) CollectSubtree(*root, all);
  return DestroyNow(all, {});
}

void Engine::DestroyImmediate(Component& component) {
  DestroyNow({}, {&component});
}

void Engine::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) const {
  WalkSubtree(object, [&](SceneObject& o) {
    if (o.destroyed_) return WalkStep::SkipChildren;
    out.push_back(&o);
    return WalkStep::Descend;
  });
}

std::size_t Engine::DestroyNow(std::vector<SceneObject*> objects,
                               std::vector<Component*> components) {
  // Objects' components join the list; duplicates (a component whose object also goes) are
  // dropped.
  std::unordered_set<Component*> seen(components.begin(), components.end());
  for (SceneObject* object : objects) {
    object->destroyed_ = true;
    for (auto& owned : object->components_)
      if (seen.insert(owned.get()).second) components.push_back(owned.get());
  }
  std::erase_if(components, [](Component* c) { return c->destroyed_; });
  // Disable moments first, then destroy moments, then free.
  for (Component* c : components) Disable(*c);
  std::size_t hooksRun = 0;
  for (Component* c : components) {
    c->destroyed_ = true;
    if (!c->created_) continue;
    Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    ++hooksRun;
  }
  for (Component* c : components) c->MarkDead();
  for (SceneObject* object : objects) {
    object->MarkDead();
    ForEachSystem([&](FrameSystem& s) { s.OnObjectDestroyed(*object); });
  }
  UnlistDead();
  std::erase_if(pendingFirstTick_, [](Component* c) { return c->destroyed_; });
  std::erase_if(batch_, [](Component* c) { return c->destroyed_; });
  std::erase_if(deferredComponents_, [](Component* c) { return c->destroyed_; });
  std::erase_if(deferredObjects_, [](SceneObject* o) { return o->destroyed_; });

  // Free components that go without their object.
  std::unordered_set<SceneObject*> dying(objects.begin(), objects.end());
  for (Component* c : components) {
    SceneObject& owner = *c->object_;
    if (dying.count(&owner)) continue;
    std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
  }
  // Detach objects from their surviving parents (or the roots), one pass over each list, then
  // free them, children first.
  std::unordered_set<SceneObject*> parents;
  bool rootsChange = false;
  for (SceneObject* object : objects) {
    if (!object->parent_)
      rootsChange = true;
    else if (!dying.count(object->parent_))
      parents.insert(object->parent_);
  }
  const auto goes = [&](SceneObject* o) { return dying.count(o) > 0; };
  for (SceneObject* parent : parents) std::erase_if(parent->children_, goes);
  if (rootsChange) std::erase_if(roots_, goes);
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) objects_.erase(*it);
  return hooksRun;
}

void Engine::UnlistDead() {
  for (auto& list : lists_) {
    if (dispatchDepth_ > 0) {
      // A dispatch is walking the lists: blank the slots, compact later.
      for (auto& c : list)
        if (c && c->destroyed_) c = nullptr;
    } else {
      std::erase_if(list, [](Component* c) { return !c || c->destroyed_; });
    }
  }
  for (std::size_t i = 0; i < lists_.size(); ++i) listDirty_[i] = true;
}

// The hook is a template argument so each moment's loop makes a plain virtual call.
template <void (Component::*hook)()>
void Engine::Dispatch(Moment moment, const char* name) {
  auto& list = lists_[Index(moment)];
  if (listDirty_[Index(moment)]) {
    std::erase(list, nullptr);
    std::stable_sort(list.begin(), list.end(), Before);
    listDirty_[Index(moment)] = false;
  }
  const std::uint32_t bit = Bit(moment);
  ++dispatchDepth_;
  const std::size_t count = list.size();
  // One try around the loop rather than one per call keeps the loop tight; a failed hook
  // resumes it at the next component.
  std::size_t i = 0;
  while (i < count) {
    try {
      for (; i < count; ++i) {
        Component* c = list[i];
        if (c && (c->live_ & bit)) (c->*hook)();
      }
    } catch (...) {
      ReportFailure(list[i], name);
      ++i;
    }
  }
  --dispatchDepth_;
}

void Engine::RunFirstTicks() {
  if (pendingFirstTick_.empty()) return;
  std::vector<Component*> pending;
  pending.swap(pendingFirstTick_);
  std::stable_sort(pending.begin(), pending.end(), Before);
  pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
  std::vector<Ref<Component>> refs(pending.begin(), pending.end());
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (!c || !c->running_ || c->hadFirstTick_) continue;
    c->hadFirstTick_ = true;
    c->live_ = c->listed_;  // from now on its lists call it
    Guarded(*c, "OnFirstTick", [&] { c->OnFirstTick(); });
  }
}

void Engine::DispatchOverlay() {
  Dispatch<&Component::OnOverlay>(Moment::Overlay, "OnOverlay");
}

void Engine::SendTrigger(SceneObject& object, TriggerPhase phase, Collider& other) {
  std::vector<Ref<Component>> targets;
  for (auto& c : object.components_)
    if (c->running_) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->running_) continue;
    switch (phase) {
      case TriggerPhase::Enter:
        Guarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
        break;
      case TriggerPhase::Stay:
        Guarded(*c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
        break;
      case TriggerPhase::Exit:
        Guarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
        break;
    }
  }
}

void Engine::SortedSystems() {
  systemOrder_.clear();
  for (auto& [_, s] : systems_) systemOrder_.push_back(s.get());
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](auto* a, auto* b) { return a->Priority() < b->Priority(); });
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
  // A system may create another while it runs, which re-sorts the order: the walk then goes on
  // after the one that ran, so none runs twice and a new one placed later still runs.
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) {
    FrameSystem* running = systemOrder_[i];
    fn(*running);
    if (systemOrder_[i] != running)
      i = std::size_t(std::find(systemOrder_.begin(), systemOrder_.end(), running) -
                      systemOrder_.begin());
  }
}

void Engine::RunFrame(float unscaledDelta) {
  // A scene loaded before this frame is started before the frame's input reaches it: a click in
  // the first frame must find its handlers' components set up.
  RunFirstTicks();
  ForEachSystem([](FrameSystem& s) { s.OnFrameStart(); });

  TimeState& t = time_;
  t.unscaledDelta = std::clamp(unscaledDelta, 0.0f, Time::kMaxDelta);
  t.delta = t.unscaledDelta * t.timeScale;
  t.time += t.delta;
  t.unscaledTime += t.unscaledDelta;
  ++t.frameCount;

  // A component never gets a physics tick before its first-tick moment.
  RunFirstTicks();
  physicsAccumulator_ += t.delta;
  while (physicsAccumulator_ >= t.fixedDelta - 1e-7) {
    physicsAccumulator_ -= t.fixedDelta;
    t.fixedTime += t.fixedDelta;
    t.inPhysicsTick = true;
    Dispatch<&Component::OnPhysicsTick>(Moment::PhysicsTick, "OnPhysicsTick");
    ForEachSystem([&](FrameSystem& s) { s.OnPhysicsStep(t.fixedDelta); });
    t.inPhysicsTick = false;
  }

  RunFirstTicks();
  Dispatch<&Component::OnTick>(Moment::Tick, "OnTick");
  ForEachSystem([&](FrameSystem& s) { s.OnAfterFrameTicks(t.delta, t.unscaledDelta); });
  Dispatch<&Component::OnAfterTick>(Moment::AfterTick, "OnAfterTick");
  ForEachSystem([&](FrameSystem& s) { s.OnAfterAfterTicks(t.delta, t.unscaledDelta); });
  ForEachSystem([](FrameSystem& s) { s.OnRender(); });
  ForEachSystem([](FrameSystem& s) { s.OnFrameEnd(); });

  ProcessDeferredDestroys();
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    LoadSceneNow(pendingScene_);
  }
}

void Engine::RunFrames(int count, float unscaledDelta) {
  for (int i = 0; i < count; ++i) RunFrame(unscaledDelta);
}

void Engine::ProcessDeferredDestroys() {
  // Destroys may request further destroys; loop until none is left.
  while (!deferredObjects_.empty() || !deferredComponents_.empty()) {
    // A child whose ancestor also goes is collected with the ancestor. Each object's answer
    // is remembered, so the walks up stay linear on deep chains.
    std::unordered_map<const SceneObject*, bool> ancestorGoes;
    const auto hasGoingAncestor = [&](const SceneObject& o) {
      std::vector<const SceneObject*> line;
      bool goes = false;
      for (const SceneObject* p = o.parent_; p; p = p->parent_) {
        if (p->pendingDestroy_) {
          goes = true;
          break;
        }
        if (auto known = ancestorGoes.find(p); known != ancestorGoes.end()) {
          goes = known->second;
          break;
        }
        line.push_back(p);
      }
      for (const SceneObject* p : line) ancestorGoes.emplace(p, goes);
      return goes;
    };
    std::vector<SceneObject*> objects;
    for (SceneObject* o : deferredObjects_)
      if (!hasGoingAncestor(*o)) CollectSubtree(*o, objects);
    std::vector<Component*> components;
    components.swap(deferredComponents_);
    deferredObjects_.clear();
    DestroyNow(objects, components);
  }
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

void Engine::AddSceneSource(SceneSource source) {
  sources_.push_back(std::move(source));
}

bool Engine::HasScene(const std::string& name) {
  return scenes_.count(name) > 0 || !sources_.empty();
}

void Engine::LoadScene(const std::string& name) {
  pendingScene_ = name;
  hasPendingScene_ = true;
}

void Engine::UnloadScene() {
  // Every root not marked to survive goes, with its subtree.
  std::vector<SceneObject*> doomed;
  for (SceneObject* root : std::vector<SceneObject*>(roots_))
    if (!root->survivesSceneLoad_) CollectSubtree(*root, doomed);
  DestroyNow(doomed, {});
}

bool Engine::LoadSceneNow(const std::string& name, const std::function<bool()>& goAhead) {
  UnloadScene();

  auto result = SceneSourceResult::NotMine;
  building_ = true;
  const std::size_t ownBatch = batch_.size();
  BeginBatch();
  if (auto it = scenes_.find(name); it != scenes_.end()) {
    it->second(*this);
    result = SceneSourceResult::Loaded;
  } else {
    for (auto& source : sources_)
      if ((result = source(*this, name)) != SceneSourceResult::NotMine) break;
  }
  building_ = false;
  if (result == SceneSourceResult::Loaded && goAhead && !goAhead()) {
    // Nothing of it was created: the unload destroys it without a hook.
    batch_.resize(ownBatch);
    --batchDepth_;
    UnloadScene();
    return false;
  }
  EndBatch();
  if (result == SceneSourceResult::NotMine)
    Log::Error("Scene '" + name + "' couldn't be loaded: no such scene.");
  if (result != SceneSourceResult::Loaded) return false;
  activeScene_ = name;
  if (++sceneLoads_ == 1) OnFirstSceneLoaded.Invoke();
  return true;
}

void Engine::Quit() {
  if (quitting_) return;
  quitting_ = true;
  std::vector<Component*> all;
  for (SceneObject* root : roots_)
    for (Component* c : root->GetComponentsInChildren<Component>(true))
      if (c->created_ && !c->destroyed_) all.push_back(c);
  std::stable_sort(all.begin(), all.end(), Before);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& ref : refs)
    if (Component* c = ref.Get()) Guarded(*c, "OnQuit", [&] { c->OnQuit(); });
}

SceneObject* Engine::FindObject(const std::string& name) const {
  SceneObject* found = nullptr;
  for (SceneObject* root : roots_) {
    const bool searched = WalkSubtree(*root, [&](SceneObject& o) {
      if (!o.activeSelf_) return WalkStep::SkipChildren;
      if (o.name_ != name || o.pendingDestroy_) return WalkStep::Descend;
      found = &o;
      return WalkStep::Stop;
    });
    if (!searched) break;
  }
  return found;
}

SceneObject* Engine::FindByPath(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (SceneObject* root : roots_) {
    if (root->name_ != first) continue;
    if (slash == std::string::npos) return root;
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Engine::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
  for (std::size_t i = 0; i < roots_.size(); ++i)
    WalkSubtree(*roots_[i], [&](SceneObject& o) {
      visit(o);
      return WalkStep::Descend;
    });
}

std::vector<SceneObject*> Engine::FindWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  ForEachObject([&](SceneObject& o) {
    if (o.tag_ == tag && o.IsActiveInHierarchy()) out.push_back(&o);
  });
  return out;
}

}  // namespace sky
