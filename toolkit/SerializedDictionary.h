#pragma once
// A key-to-value dictionary that scene and asset files can store: at run time an ordinary
// dictionary in insertion order; in the file two parallel lists, keyData and valueData. The
// before-store hook rebuilds the lists from the dictionary, the after-load hook rebuilds the
// dictionary from the lists (a repeated key keeps its first place and takes the later value).
// Lists of unequal length are a load error at the dictionary's path; nothing of them is taken.
//
// A concrete dictionary fixes K and V and declares its fields in its .cpp:
//   SKY_DICTIONARY_FIELDS(DictionaryPoolTypeListPoolConfig);
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/Fields.h"

template <class K, class V>
class SerializedDictionary {
 public:
  using Entry = std::pair<K, V>;

  // Stored by the host; game code never touches them.
  std::vector<K> keyData;
  std::vector<V> valueData;

  std::size_t Count() const { return entries_.size(); }
  bool ContainsKey(const K& key) const { return index_.count(key) > 0; }
  // False (nothing changed) when the key is present already.
  bool Add(const K& key, V value) {
    if (ContainsKey(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  // Set by key: a new key goes last, a present one keeps its place.
  V& operator[](const K& key) {
    if (auto it = index_.find(key); it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    return entries_.emplace_back(key, V{}).second;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [_, i] : index_)
      if (i > at) --i;
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Before-store hook.
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : entries_) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }
  // After-load hook; an error message when the lists cannot be paired.
  std::string OnAfterDeserialize() {
    if (keyData.size() != valueData.size())
      return "keyData has " + std::to_string(keyData.size()) + " entries but valueData has " +
             std::to_string(valueData.size());
    Clear();
    for (std::size_t i = 0; i < keyData.size(); ++i) (*this)[keyData[i]] = valueData[i];
    return {};
  }

 protected:
  SerializedDictionary() = default;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t> index_;
};

namespace sky {
template <class D>
bool DeclareDictionaryFields(const char* name) {
  using namespace declare;
  return DeclareFields<D>(name, field("keyData", &D::keyData), field("valueData", &D::valueData),
                          beforeSave(&D::OnBeforeSerialize), afterLoad(&D::OnAfterDeserialize));
}
}  // namespace sky

#define SKY_DICTIONARY_FIELDS(Class)                           \
  static const bool SKY_CONCAT(sky_dictionary_, __COUNTER__) = \
      ::sky::DeclareDictionaryFields<Class>(#Class)
