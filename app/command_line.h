// The command line: one table of the ways the program can be run. Without
// arguments it holds the dialogue; `kirvel COORD NORMAL RECORD [N]` converts
// without it; an option first (`--help`, `--version`; `-h` and `/?` are
// `--help`) names its own entry. Anything else is a usage error: one line on
// standard error, exit status 2, and after an option not known the usage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "messages/diagnostics.h"

namespace kirvel::app {

using Arguments = std::span<const std::string>;

struct Command {
  std::string_view option;  // the first argument; empty for the conversion, whose first argument is a name
  std::size_t least = 0;    // operands after the option
  std::size_t most = 0;
  // When only k < `least` operands are given, missing[k] says what is
  // lacking, in code page 949 (e.g. 출력화일명이 없습니다).
  std::span<const std::string_view> missing;
  int (*run)(Arguments operands);  // returns the exit status
  Running running = Running::other;  // what it writes, for the words of a failure that stops it
};

struct Request {
  const Command* command = nullptr;  // null: a usage error
  Arguments operands;
  std::string_view unknown;          // the first argument not understood
  std::string_view missing;          // or what is missing
  bool unknown_option = false;       // `unknown` is the first argument, an option not known: the usage follows
};

// `arguments` excludes the program's own name.
Request parse_arguments(Arguments arguments);

// Runs the request, or reports the usage error; returns the exit status.
int dispatch(const Request& request);

// N as given on the command line: an optional sign and decimal digits,
// within the signed 32-bit range (a leading 0 is no octal mark here).
std::optional<std::int32_t> parse_section_count(std::string_view text);

}  // namespace kirvel::app
