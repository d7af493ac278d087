// Folder chains that refuse links, writes through descriptors and folder
// walks: what unpacking and packing archives need of the file system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "internal/base/result.h"

namespace brumo::platform {

// Creates `path` and its missing parents with `mode`. Refuses to pass
// through a symbolic link below `root` (a link planted inside the target
// must not lead a write outside it); `root` itself may be a link.
base::Result<void> MakeFoldersBelow(const std::string& root, const std::string& path,
                                    uint32_t mode);

// Opens `path` for writing (created with `mode`, truncated), refusing a
// symbolic link in its place. Returns the descriptor.
base::Result<int> CreateFileNoFollow(const std::string& path, uint32_t mode);
// Writes all of `bytes` to `fd`; the error names `path`.
base::Result<void> WriteAll(int fd, std::string_view bytes, const std::string& path);
// Closes `fd`; the error names `path`.
base::Result<void> CloseFile(int fd, const std::string& path);

// Calls `visit` for every file below `root`, depth first, the names of each
// folder in ascending byte order, with the path relative to `root` ("/"
// separated) and the full path. Symbolic links to folders are not entered;
// links to files are visited. The first error ends the walk.
base::Result<void> WalkFiles(
    const std::string& root,
    const std::function<base::Result<void>(const std::string& rel, const std::string& full)>&
        visit);

}  // namespace brumo::platform
