#pragma once
// One shared component per concrete manager class, reached through the static Instance, which
// returns the registered instance, else finds one in the scene, else creates one.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

class ISingelton {
 public:
  virtual ~ISingelton() = default;
  virtual bool GetIsSingletonLogsEnabled() const = 0;
  virtual void SetIsSingletonLogsEnabled(bool enabled) = 0;
};

template <class TDerived>
class SingletonBase : public sky::Component {
 public:
  void OnCreate() override {}
};

template <class T>
class Singleton : public SingletonBase<Singleton<T>>, public ISingelton {
 public:
  // Designer-set: the instance's scene object survives scene loads.
  bool DontDestroyLoad = false;
  // Stored with the scene, hidden from the designer: enables the found-instance log line.
  bool m_IsSingletonLogsEnabled = false;

  static T* Instance();
  static bool IsInstanceNull() { return !s_Instance; }

  // Hooks, in slot order. Overrides call the base version first.
  void OnCreate() override;
  bool GetIsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
  void SetIsSingletonLogsEnabled(bool enabled) override { m_IsSingletonLogsEnabled = enabled; }
  virtual void OnAwakeEvent() {}
  void OnFirstTick() override {}
  void OnDisable() override {}
  void OnDestroy() override {}

  void setPersistAcrossLoads();

 protected:
  static inline sky::Ref<T> s_Instance;

 private:
  static const std::string& ClassName() { return sky::ComponentRegistry::Get().Of<T>().name; }
};

template <class T>
T* Singleton<T>::Instance() {
  if (T* instance = s_Instance.Get()) return instance;
  sky::Engine& engine = sky::Engine::Current();
  if (engine.IsQuitting()) {
    sky::Log::Warning("[Singleton] IsQuitting Instance '" + ClassName() + "' is null, returning.");
    return nullptr;
  }
  s_Instance = engine.FindFirst<T>();
  if (T* found = s_Instance.Get()) {
    if (found->GetIsSingletonLogsEnabled())
      sky::Log::Info("[Singleton] Found instance of '" + ClassName() +
                     "': " + found->Object().Name());
    return found;
  }
  sky::SceneObject& object = engine.CreateObject("New Game Object");
  T* created = object.AddComponent<T>();
  s_Instance = created;
  object.SetName("[Singleton] " + ClassName());
  sky::Log::Info("[Singleton] An instance of '" + ClassName() + "' was created: " + object.Name());
  return created;
}

template <class T>
void Singleton<T>::OnCreate() {
  T* self = dynamic_cast<T*>(this);
  if (!s_Instance) {
    s_Instance = self ? self : this->Object().template GetComponent<T>();
  } else if (s_Instance.Get() != self) {
    // A duplicate (for example the copy a reloaded scene brings): the first instance stays.
    this->Object().Owner().Destroy(this->Object());
    return;
  }
  if (DontDestroyLoad) setPersistAcrossLoads();
  OnAwakeEvent();
}

template <class T>
void Singleton<T>::setPersistAcrossLoads() {
  DontDestroyLoad = true;
  sky::SceneObject& object = this->Object();
  if (object.Parent()) object.SetParent(nullptr, true);
  object.SetSurvivesSceneLoad(true);
}
