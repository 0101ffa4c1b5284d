#pragma once
// libsndfile gives each Ogg stream a random serial number; this rewrites it to a fixed one
// (with each page's checksum), so that the same clip is the same file on every run.
#include <string>

namespace soundgen {

bool FixOggSerial(const std::string& file, unsigned serial);

}  // namespace soundgen
