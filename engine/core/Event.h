#pragma once
// Ordered multicast event. Persistent listeners (bound in scene files) are called first, then
// run-time listeners. Adding or removing while the event is being raised is safe: the change
// applies from the next raise.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace sky {

using Connection = std::uint64_t;
// What a scene file bound to an event (defined by the asset layer), kept so that the file can
// be written back.
struct PersistentBinding;

namespace detail {
inline std::atomic<std::int64_t> liveListeners{0};
}  // namespace detail

// Run-time listeners held by every event that exists (state dumps: none may pile up across
// scene loads).
inline std::int64_t LiveEventListenerCount() {
  return detail::liveListeners.load();
}

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other)
      : persistent_(other.persistent_), runtime_(other.runtime_), next_(other.next_) {
    Count(runtime_.size());
  }
  Event(Event&& other) noexcept
      : persistent_(std::move(other.persistent_)),
        runtime_(std::exchange(other.runtime_, {})),
        next_(other.next_) {}
  Event& operator=(const Event& other) {
    if (this != &other) {
      Uncount(runtime_.size());
      persistent_ = other.persistent_;
      runtime_ = other.runtime_;
      next_ = other.next_;
      Count(runtime_.size());
    }
    return *this;
  }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Uncount(runtime_.size());
      persistent_ = std::move(other.persistent_);
      runtime_ = std::exchange(other.runtime_, {});
      next_ = other.next_;
    }
    return *this;
  }
  ~Event() { Uncount(runtime_.size()); }

  Connection Add(Callback callback) {
    Count(1);
    return Insert(runtime_, std::move(callback), nullptr, 0);
  }

  // Binds a member function; the pair can later be removed with Remove(object, method).
  template <class C>
  Connection Add(C* object, void (C::*method)(Args...)) {
    Ref<C> ref;
    if constexpr (std::is_base_of_v<RefTarget, C>) ref = Ref<C>(object);
    auto call = [object, method, ref](Args... args) {
      if constexpr (std::is_base_of_v<RefTarget, C>) {
        if (!ref) return;  // a destroyed listener is skipped rather than called
      }
      (object->*method)(args...);
    };
    Count(1);
    return Insert(runtime_, std::move(call), object, MethodKey(method));
  }

  Connection AddPersistent(Callback callback) {
    return Insert(persistent_, std::move(callback), nullptr, 0);
  }
  Connection AddPersistent(Callback callback, std::shared_ptr<const PersistentBinding> binding) {
    const Connection id = Insert(persistent_, std::move(callback), nullptr, 0);
    persistent_.back().binding = std::move(binding);
    return id;
  }
  // Bindings of the persistent listeners that came from a file, in call order.
  std::vector<std::shared_ptr<const PersistentBinding>> PersistentBindings() const {
    std::vector<std::shared_ptr<const PersistentBinding>> out;
    for (const auto& slot : persistent_)
      if (slot.binding) out.push_back(slot.binding);
    return out;
  }

  void Remove(Connection connection) {
    const std::size_t before = runtime_.size();
    Erase(runtime_, [&](const Slot& s) { return s.id == connection; });
    Uncount(before - runtime_.size());
    Erase(persistent_, [&](const Slot& s) { return s.id == connection; });
  }

  template <class C>
  void Remove(C* object, void (C::*method)(Args...)) {
    const auto key = MethodKey(method);
    // Removes one registration of the pair, the most recent, like removing a delegate.
    for (auto it = runtime_.rbegin(); it != runtime_.rend(); ++it) {
      if (it->owner == object && it->method == key) {
        runtime_.erase(std::next(it).base());
        Uncount(1);
        return;
      }
    }
  }

  // Removes every run-time listener; persistent ones stay.
  void RemoveAllListeners() {
    Uncount(runtime_.size());
    runtime_.clear();
  }
  void RemovePersistentListeners() { persistent_.clear(); }

  std::size_t ListenerCount() const { return runtime_.size(); }
  std::size_t PersistentListenerCount() const { return persistent_.size(); }

  void Invoke(Args... args) const {
    // Copy so that listeners may change the lists while we call them.
    const auto persistent = persistent_;
    const auto runtime = runtime_;
    for (const auto& slot : persistent) slot.callback(args...);
    for (const auto& slot : runtime) slot.callback(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  static void Count(std::size_t n) { detail::liveListeners += static_cast<std::int64_t>(n); }
  static void Uncount(std::size_t n) { detail::liveListeners -= static_cast<std::int64_t>(n); }

  struct Slot {
    Connection id;
    Callback callback;
    const void* owner;
    std::uintptr_t method;
    std::shared_ptr<const PersistentBinding> binding;
  };

  template <class M>
  static std::uintptr_t MethodKey(M method) {
    // A stable key for a member-function pointer (its bytes hashed), for Remove(object, method).
    const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
    std::uint64_t hash = 1469598103934665603ull;  // 64-bit FNV-1a, on 32-bit targets too
    for (std::size_t i = 0; i < sizeof(M); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return static_cast<std::uintptr_t>(hash);
  }

  Connection Insert(std::vector<Slot>& list, Callback callback, const void* owner,
                    std::uintptr_t method) {
    const Connection id = ++next_;
    list.push_back({id, std::move(callback), owner, method, nullptr});
    return id;
  }

  template <class Pred>
  static void Erase(std::vector<Slot>& list, Pred pred) {
    list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
  }

  std::vector<Slot> persistent_;
  std::vector<Slot> runtime_;
  Connection next_ = 0;
};

}  // namespace sky
