#pragma once
// The folder of the running executable (symbolic links resolved), so an installed game finds
// its data wherever its prefix was moved. Empty when the platform cannot tell.
#include <string>

namespace sky {

std::string ExecutableFolder();

}  // namespace sky
