// Lexical path rules of the two host families: POSIX (the Linux build) and
// Windows (volumes, UNC and device forms, the cleaning safeguards). Both
// work on the bytes of UTF-8 paths and touch no file system. The script
// module `pfad` uses the host's set through HostPathRules().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"

namespace brumo::platform {

// One family of path rules. Every function is pure.
struct PathRules {
  // The separator results use, and the one between the entries of a search
  // path list.
  std::string_view Separator;
  std::string_view ListSeparator;

  // Removes "." and empty elements and resolves ".." lexically; "." for an
  // empty result.
  std::string (*Clean)(std::string_view path);
  // Joins the parts and cleans the result; the empty text when every part
  // is empty.
  std::string (*Join)(const std::vector<std::string_view>& parts);
  // The last element; "." for the empty path, the separator for a path of
  // separators (or a volume) only.
  std::string (*Base)(std::string_view path);
  // Everything but the last element, cleaned.
  std::string (*Dir)(std::string_view path);
  // The extension of the last element with its dot, or the empty text.
  std::string_view (*Ext)(std::string_view path);
  // The non-empty elements between separators.
  std::vector<std::string> (*Split)(std::string_view path);
  bool (*IsAbs)(std::string_view path);
  // The path that leads from `base` to `target`; the error text is
  // "Rel: can't make <target> relative to <base>".
  base::Result<std::string> (*Rel)(std::string_view base, std::string_view target);
};

// The rules of this host (POSIX on Linux).
const PathRules& HostPathRules();
const PathRules& PosixPathRules();
const PathRules& WindowsPathRules();

// The leading volume name of a Windows path (drive, UNC share or device
// prefix), as written; empty when there is none.
std::string_view WindowsVolumeName(std::string_view path);

}  // namespace brumo::platform
