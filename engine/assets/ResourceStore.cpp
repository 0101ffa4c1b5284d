/*
 * Keeps loaded assets in one list that owns them and looks them up by path. A load first searches
 * that list and turns to the provider only on a miss, so a second load of a path returns the same
 * object. The memory provider answers the same calls from factories registered in code.
 */
#include "engine/assets/ResourceStore.h"

#include <algorithm>

namespace sky {

ResourceStore& ResourceStore::Get() {
  static ResourceStore store;
  return store;
}

void ResourceStore::SetProvider(std::unique_ptr<AssetProvider> provider) {
  provider_ = std::move(provider);
}

Asset& ResourceStore::Add(const std::string& path, std::unique_ptr<Asset> asset) {
  asset->path_ = path;
  // The name is the part after the last slash: "ui/click" gives "click", and a path without a
  // slash is its own name.
  asset->name_ = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  loaded_.push_back(std::move(asset));
  return *loaded_.back();
}

Asset* ResourceStore::Find(const std::string& path) const {
  for (const auto& asset : loaded_)
    if (asset->Path() == path) return asset.get();
  return nullptr;
}

Asset* ResourceStore::Load(const std::string& path) {
  if (Asset* found = Find(path)) return found;
  if (!provider_) return nullptr;
  auto asset = provider_->Load(path);
  // A failed load is not remembered, so the next request for that path asks the provider again.
  return asset ? &Add(path, std::move(asset)) : nullptr;
}

void ResourceStore::LoadRoot() {
  if (!provider_) return;
  for (const auto& path : provider_->ListRoot()) Load(path);
}

void ResourceStore::FinishLoads() {
  for (const auto& asset : loaded_) asset->FinishLoad();
}

void ResourceStore::Clear() {
  loaded_.clear();
}

void MemoryAssetProvider::Add(const std::string& path, Factory factory) {
  entries_.emplace_back(path, std::move(factory));
}

std::vector<std::string> MemoryAssetProvider::ListRoot() const {
  std::vector<std::string> out;
  for (const auto& [path, _] : entries_)
    if (path.find('/') == std::string::npos) out.push_back(path);
  return out;
}

std::unique_ptr<Asset> MemoryAssetProvider::Load(const std::string& path) const {
  for (const auto& [p, factory] : entries_)
    if (p == path) return factory();
  return nullptr;
}

}  // namespace sky
