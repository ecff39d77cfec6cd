// The command line. Without arguments the program converts; it also answers
// --help and --version, and refuses anything else.
#pragma once

#include <span>
#include <string_view>

namespace kirvel::app {

struct Request {
  enum class Kind { convert, help, version, preview, check, refused };
  Kind kind = Kind::convert;
  std::string_view refused;  // the first argument not understood
  std::span<const char* const> operands{};  // what follows --preview or --check
};

// `arguments` excludes the program's own name.
Request parse_arguments(std::span<const char* const> arguments);

// Shows the usage text, the version or the refusal; returns the exit status.
int answer(const Request& request);

}  // namespace kirvel::app
