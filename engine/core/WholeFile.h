#pragma once
// Writes a file the program makes (a picture, a dump, a recording) so that a reader never finds
// half of it: the bytes go to a temporary name beside the file, are checked down to the disk,
// and only then renamed over it. A failure (a full disk, a folder that went away) leaves the old
// file as it was and no temporary behind. A path that names no regular file (/dev/stdout, a
// FIFO) is written in place, each write checked.
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace sky {

// The error reads "PATH: cannot write WHAT (reason)".
Result<void> WriteWholeFile(const std::string& path, std::string_view bytes,
                            const std::string& what);

}  // namespace sky
