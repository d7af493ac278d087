// FlagSet: the per-command flag parser (one or two dashes, "=value", "--").
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "internal/base/result.h"

namespace brumo::cmd {

class FlagSet {
 public:
  explicit FlagSet(std::string name) : name(std::move(name)) {}

  // Defines a flag; the returned pointer stays valid as long as the set.
  bool* Bool(const std::string& flag, bool def, const std::string& help);
  std::string* Text(const std::string& flag, const std::string& def, const std::string& help);

  // Parses flags from the front of `args` and stops at the first argument
  // that is not a flag; "--" ends the flags and is dropped. On a problem, or
  // on -h/-help/--help, writes the message and the listing to standard error
  // and returns the error.
  base::Result<void> Parse(std::span<const std::string> args);

  // The arguments left after the flags.
  const std::vector<std::string>& Args() const { return rest; }

 private:
  struct Flag {
    std::string name, help, def;
    bool isBool;
    std::unique_ptr<bool> boolValue;
    std::unique_ptr<std::string> textValue;
  };
  Flag* find(const std::string& flag);
  base::Error fail(std::string message);
  std::string listing() const;

  std::string name;
  std::vector<Flag> flags;
  std::vector<std::string> rest;
};

// Moves every argument that starts with "-" in front of the others, keeping
// the order within both groups.
std::vector<std::string> FlagsFirst(std::span<const std::string> args);

}  // namespace brumo::cmd
