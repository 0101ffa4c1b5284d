#pragma once
// Weak references to scene-owned things. The scene owns objects and components; everyone else
// holds a Ref, which reads as empty once its target is destroyed (never dangling).
#include <memory>

namespace sky {

// Shared between a target and every Ref to it; cleared when the target is destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at.
class RefTarget {
 public:
  RefTarget() : token_(std::make_shared<LifeToken>()) {}
  RefTarget(const RefTarget&) = delete;
  RefTarget& operator=(const RefTarget&) = delete;
  virtual ~RefTarget() { token_->alive = false; }

  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  // Marks every Ref to this target empty ahead of the memory being freed.
  void MarkDead() { token_->alive = false; }
  bool IsAlive() const { return token_->alive; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), token_(target ? target->Token() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return token_ && token_->alive ? target_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Ref(); }

  // Equal when both point at the same live target, or both read as empty.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace sky
