#pragma once
// What a call that can fail gives back: its value, or the error saying why it failed. The host's
// one error convention: no error out-parameters, no "empty means success".
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace sky {

// Why something failed, as one line for a person to read.
struct Error {
  std::string message;
  const std::string& ToString() const { return message; }
};

template <class T, class E = Error>
class [[nodiscard]] Result {
 public:
  template <class U>
  requires(std::is_convertible_v<U&&, T> && !std::is_convertible_v<U&&, E>) Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() { return std::get<0>(state_); }
  const T& Value() const { return std::get<0>(state_); }
  T& operator*() { return Value(); }
  const T& operator*() const { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  const E& Error() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

// A call with nothing to give back but whether it worked.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}

  bool Ok() const { return !error_; }
  explicit operator bool() const { return Ok(); }
  const E& Error() const { return *error_; }

 private:
  std::optional<E> error_;
};

}  // namespace sky
