// Error: the plain text error of commands and services.
#pragma once

#include <string>
#include <utility>

namespace brumo::base {

// A German message; a wrapped cause is already joined after ": ".
class Error {
 public:
  Error() = default;
  explicit Error(std::string text) : text(std::move(text)) {}
  const std::string& Text() const { return text; }

 private:
  std::string text;
};

}  // namespace brumo::base
