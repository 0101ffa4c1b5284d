#pragma once
// Writes that the store file could not take yet (it was locked or is read-only), kept in the
// order they were made. Reads lay them over what the file holds, so the run sees its own
// changes; replaying them later repeats each add, so a counter step made while another
// program held the file still adds one to whatever that program wrote meanwhile.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

// A stored value: a whole number, a decimal number or text; monostate for anything else SQLite
// can hold (no value, binary data).
using StoredValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// The counter rule: a whole number in the int range gets `amount` added, held within the int
// range; anything else counts from the default.
int CounterAdd(const std::optional<StoredValue>& current, int defaultValue, int amount);

class PendingWrites {
 public:
  struct Write {
    enum class Kind { Set, Add, Delete, DeleteAll } kind = Kind::Set;
    std::string key;
    StoredValue value;   // Set: the new value
    int addDefault = 0;  // Add: what an unusable value counts from
    int amount = 0;      // Add: how much is added
    // Seen by this run's reads but never written: made before the run could read the file, so
    // it may rest on defaults read in place of the file's values.
    bool runOnly = false;
  };

  void Add(Write write) { writes_.push_back(std::move(write)); }
  bool Empty() const { return writes_.empty(); }
  std::size_t Size() const { return writes_.size(); }
  // The writes still meant for the file.
  std::size_t ToWrite() const;
  const std::vector<Write>& All() const { return writes_; }
  void Clear() { writes_.clear(); }
  // Forgets the run-only writes (the file's own values are read from now on); returns their
  // keys, each once, in the order they were first changed.
  std::vector<std::string> DropRunOnly();

  // What `key` reads as once every kept write is applied to `stored`, the file's value.
  std::optional<StoredValue> Apply(std::string_view key, std::optional<StoredValue> stored) const;
  // The same for every key at once.
  void ApplyAll(std::map<std::string, StoredValue, std::less<>>& stored) const;

 private:
  std::vector<Write> writes_;
};

}  // namespace sky
