// Result<T, E>: the value-or-error type that every fallible step returns.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

#include "internal/base/error.h"

namespace brumo::base {

// Holds either a value of T or an error of E. Both convert implicitly, so a
// function can `return value;` or `return error;`. Test with `if (!r)`.
template <class T, class E = Error>
class [[nodiscard]] Result {
 public:
  template <class U = T, std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                              !std::is_same_v<std::decay_t<U>, E> &&
                                              !std::is_same_v<std::decay_t<U>, Result>,
                                          int> = 0>
  Result(U&& value) : data(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(const E& error) : data(std::in_place_index<1>, error) {}
  Result(E&& error) : data(std::in_place_index<1>, std::move(error)) {}
  // A plain Error into a result whose error type wraps it (the
  // interpreter's EvalError), so `return base::Error(...)` works there too.
  template <class F = E,
            std::enable_if_t<!std::is_same_v<F, Error> && std::is_constructible_v<F, const Error&>,
                             int> = 0>
  Result(const Error& error) : data(std::in_place_index<1>, F(error)) {}

  explicit operator bool() const { return data.index() == 0; }
  bool ok() const { return data.index() == 0; }

  T& value() & {
    assert(ok() && "value() of an error result");
    return std::get<0>(data);
  }
  const T& value() const& {
    assert(ok() && "value() of an error result");
    return std::get<0>(data);
  }
  T&& value() && {
    assert(ok() && "value() of an error result");
    return std::get<0>(std::move(data));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & {
    assert(!ok() && "error() of a value result");
    return std::get<1>(data);
  }
  const E& error() const& {
    assert(!ok() && "error() of a value result");
    return std::get<1>(data);
  }
  E&& error() && {
    assert(!ok() && "error() of a value result");
    return std::get<1>(std::move(data));
  }

 private:
  std::variant<T, E> data;
};

// Result without a value: success, or an error.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(const E& error) : err(error), failed(true) {}
  Result(E&& error) : err(std::move(error)), failed(true) {}
  template <class F = E,
            std::enable_if_t<!std::is_same_v<F, Error> && std::is_constructible_v<F, const Error&>,
                             int> = 0>
  Result(const Error& error) : err(F(error)), failed(true) {}

  explicit operator bool() const { return !failed; }
  bool ok() const { return !failed; }
  E& error() & {
    assert(failed && "error() of a success result");
    return err;
  }
  const E& error() const& {
    assert(failed && "error() of a success result");
    return err;
  }
  E&& error() && {
    assert(failed && "error() of a success result");
    return std::move(err);
  }

 private:
  E err{};
  bool failed = false;
};

}  // namespace brumo::base
