#pragma once
// The program's resource store: data assets (not components, no scene object) found by type
// and by path. Where assets come from is a provider's business (files on disk, or memory in
// tests); loaded assets live until Clear().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace sky {

class Asset : public RefTarget {
 public:
  ~Asset() override = default;
  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  // Completes what its loader left running in the background, reporting its errors.
  virtual void FinishLoad() {}

 private:
  friend class ResourceStore;
  std::string name_;
  std::string path_;
};

// Lists and loads assets by path (relative to the store's root, without extension).
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  // Paths of the assets directly at the root (no subfolders).
  virtual std::vector<std::string> ListRoot() const = 0;
  // Loads one asset; nullptr when there is none (the provider logs why).
  virtual std::unique_ptr<Asset> Load(const std::string& path) const = 0;
};

class ResourceStore {
 public:
  static ResourceStore& Get();

  void SetProvider(std::unique_ptr<AssetProvider> provider);
  AssetProvider* Provider() const { return provider_.get(); }

  // Keeps an asset in memory under a path (as if loaded).
  Asset& Add(const std::string& path, std::unique_ptr<Asset> asset);
  // The loaded asset at path, loading it through the provider when needed.
  Asset* Load(const std::string& path);
  template <class T>
  T* Load(const std::string& path) {
    return dynamic_cast<T*>(Load(path));
  }

  // Assets of type T already in memory, in load order.
  template <class T>
  std::vector<T*> Loaded() const {
    std::vector<T*> out;
    for (const auto& entry : loaded_)
      if (auto* t = dynamic_cast<T*>(entry.get())) out.push_back(t);
    return out;
  }
  // Loads every asset at the root of the store and returns those of type T.
  template <class T>
  std::vector<T*> LoadAllAtRoot() {
    LoadRoot();
    return Loaded<T>();
  }

  // Loaders may leave work running in the background (decoding sound): waits for all of it, so
  // every error of the assets loaded so far is reported. Scene builds end with it.
  void FinishLoads();

  // Unloads everything (tests; a fresh program start).
  void Clear();

 private:
  void LoadRoot();
  Asset* Find(const std::string& path) const;

  std::unique_ptr<AssetProvider> provider_;
  std::vector<std::unique_ptr<Asset>> loaded_;
};

// A provider of assets built in code, for tests and for built-in defaults.
class MemoryAssetProvider : public AssetProvider {
 public:
  using Factory = std::function<std::unique_ptr<Asset>()>;
  void Add(const std::string& path, Factory factory);
  std::vector<std::string> ListRoot() const override;
  std::unique_ptr<Asset> Load(const std::string& path) const override;

 private:
  std::vector<std::pair<std::string, Factory>> entries_;
};

}  // namespace sky
