#pragma once
// The configuration-asset counterpart of Singleton: found among loaded assets, else loaded from
// the root of the resource store. Once found it stays the instance for the program's life.
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

template <class T>
class SingletonAsset : public sky::Asset {
 public:
  static T* Instance();
  // Forgets the instance (tests; a fresh resource store).
  static void ResetInstance() { s_Instance.Reset(); }

 protected:
  static inline sky::Ref<T> s_Instance;
};

template <class T>
T* SingletonAsset<T>::Instance() {
  if (T* instance = s_Instance.Get()) return instance;
  auto& store = sky::ResourceStore::Get();
  std::vector<T*> list = store.Loaded<T>();
  if (list.empty()) list = store.LoadAllAtRoot<T>();
  const std::string name = sky::detail::ReadableTypeName(typeid(T));
  if (list.empty()) {
    sky::Log::Error("[SingletonAsset] Something is wrong: can't find an object of type " + name +
                    ". Please place the asset in the Resources folder.");
    return nullptr;
  }
  if (list.front()) s_Instance = list.front();
  if (list.size() >= 2)
    sky::Log::Error("[SingletonAsset] There is more than one object of type " + name +
                    ". The first one is chosen.");
  return s_Instance.Get();
}
