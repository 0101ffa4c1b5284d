#pragma once
// An error in a scene, template or asset file: the file, the JSON pointer of the bad value and
// what is wrong. Printed as one line "FILE: /json/pointer: message".
#include <string>

#include "engine/core/Result.h"

namespace sky {

struct LoadError {
  std::string file;
  std::string path;  // JSON pointer; empty for the whole document
  std::string message;

  std::string ToString() const {
    return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
  }
};

// What loading a file gives back: nothing, or the one error of the file.
using LoadResult = Result<void, LoadError>;

}  // namespace sky
