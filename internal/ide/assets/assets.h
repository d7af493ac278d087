// The IDE's page, built from ide/web and embedded into the program: the
// desktop window and the test host serve the same bytes.
#pragma once

#include <optional>
#include <string_view>

namespace brumo::ide::assets {

struct Asset {
  std::string_view Bytes;
  std::string_view Mime;
};

// The asset at a relative path ("" and "index.html" are the page); nullopt
// for any other path.
std::optional<Asset> Find(std::string_view path);

}  // namespace brumo::ide::assets
