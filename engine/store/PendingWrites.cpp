/*
 * Replays queued changes over stored values, for a single key or a whole map. Both ways walk the
 * queue in insertion order and share ApplyToKey, so reading one key agrees with replaying
 * everything. Neither changes the queue.
 */
#include "engine/store/PendingWrites.h"

#include <algorithm>
#include <limits>

namespace sky {
namespace {

// One write to its own key's value (DeleteAll is handled by the callers, which see every key).
void ApplyToKey(const PendingWrites::Write& write, std::optional<StoredValue>& value) {
  using Kind = PendingWrites::Write::Kind;
  // An empty optional stands for an absent key, both coming in and after a delete.
  if (write.kind == Kind::Set)
    value = write.value;
  else if (write.kind == Kind::Add)
    value = std::int64_t{CounterAdd(value, write.addDefault, write.amount)};
  else
    value.reset();
}

}  // namespace

int CounterAdd(const std::optional<StoredValue>& current, int defaultValue, int amount) {
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  std::int64_t value = defaultValue;
  const auto* whole = current ? std::get_if<std::int64_t>(&*current) : nullptr;
  if (whole && *whole >= kMin && *whole <= kMax) value = *whole;
  // The sum is made in 64 bits and then clamped: 2147483647 plus 1 stays 2147483647. An absent
  // value with default 5 and amount 1 gives 6.
  return static_cast<int>(std::clamp(value + amount, kMin, kMax));
}

std::size_t PendingWrites::ToWrite() const {
  return static_cast<std::size_t>(
      std::count_if(writes_.begin(), writes_.end(), [](const Write& w) { return !w.runOnly; }));
}

std::vector<std::string> PendingWrites::DropRunOnly() {
  std::vector<std::string> keys;
  // Keys are copied out before the erase below destroys the writes that hold them.
  for (const Write& write : writes_)
    if (write.runOnly && std::find(keys.begin(), keys.end(), write.key) == keys.end())
      keys.push_back(write.key);
  std::erase_if(writes_, [](const Write& w) { return w.runOnly; });
  return keys;
}

std::optional<StoredValue> PendingWrites::Apply(std::string_view key,
                                                std::optional<StoredValue> stored) const {
  // Order matters: a set to 5 followed by an add of 2 reads as 7, while the reverse reads as 5.
  for (const Write& write : writes_) {
    if (write.kind == Write::Kind::DeleteAll)
      stored.reset();
    else if (write.key == key)
      ApplyToKey(write, stored);
  }
  return stored;
}

void PendingWrites::ApplyAll(std::map<std::string, StoredValue, std::less<>>& stored) const {
  for (const Write& write : writes_) {
    if (write.kind == Write::Kind::DeleteAll) {
      stored.clear();
      continue;
    }
    const auto it = stored.find(write.key);
    std::optional<StoredValue> value;
    if (it != stored.end()) value = it->second;
    ApplyToKey(write, value);
    // A delete leaves no value, so the entry is erased if there was one; deleting an absent key
    // changes nothing.
    if (value)
      stored[write.key] = std::move(*value);
    else if (it != stored.end())
      stored.erase(it);
  }
}

}  // namespace sky
