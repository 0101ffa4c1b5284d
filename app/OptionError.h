#pragma once
// A bad option value in our own wording, its outside text already quoted: the command line
// prints it as it is (the parser library's own messages are made printable first).
#include <CLI/CLI.hpp>

#include <string>

namespace skyramp {

class OptionError : public CLI::ValidationError {
 public:
  explicit OptionError(std::string line)
      : CLI::ValidationError("OptionError", std::move(line), CLI::ExitCodes::ValidationError) {}
};

}  // namespace skyramp
