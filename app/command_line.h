// The command line: one table of the ways the program can be run. Without
// arguments it holds the dialogue; `kirvel COORD NORMAL RECORD [N]` converts
// without it; an option first (`--help`, `--version`; `-h` and `/?` are
// `--help`) names its own entry. After the first argument, an argument that
// starts with `--` is one of the command's own options (`--name VALUE` or
// `--name=VALUE` where it takes a value), anywhere among the operands; a
// single dash stays an operand, so N may be -5. Anything else is a usage
// error: one line on standard error, exit status 2, and after an option not
// known the usage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/diagnostics.h"

namespace kirvel::app {

using Arguments = std::span<const std::string>;

// An option a command takes after its first argument.
struct OptionForm {
  std::string_view name;     // with its dashes: "--fit"
  bool takes_value = false;  // `--name VALUE` or `--name=VALUE`
};

// An option as given: `value` is empty for one that takes none.
struct Option {
  std::string_view name;
  std::string_view value;
};

// The options of a request, in the order given (an option given twice is
// refused, so each name is here at most once).
class Options {
 public:
  Options() = default;
  explicit Options(std::vector<Option> given) : given_(std::move(given)) {}
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // The value of an option that takes one, if given.
  std::optional<std::string_view> value(std::string_view name) const {
    const Option* option = find(name);
    return option != nullptr ? std::optional<std::string_view>(option->value) : std::nullopt;
  }
  const std::vector<Option>& given() const { return given_; }

 private:
  const Option* find(std::string_view name) const;
  std::vector<Option> given_;
};

struct Command {
  std::string_view option;  // the first argument; empty for the conversion, whose first argument is a name
  std::size_t least = 0;    // operands after the option
  std::size_t most = 0;
  // When only k < `least` operands are given, missing[k] says what is
  // lacking, in code page 949 (e.g. 출력화일명이 없습니다).
  std::span<const std::string_view> missing;
  int (*run)(Arguments operands, const Options& options);  // returns the exit status
  messages::Running running = messages::Running::other;    // what it writes, for the words of a failure that stops it
  std::span<const OptionForm> options = {};  // what it takes after its first argument
};

struct Request {
  const Command* command = nullptr;  // null: a usage error
  std::vector<std::string> operands;
  std::string_view unknown;          // the first argument not understood
  std::string_view missing;          // or what is missing (code page 949)
  bool unknown_option = false;       // `unknown` is the first argument, an option not known: the usage follows
  Options options = {};
  std::string_view option_without_value = {};  // an option given last, without the value it takes
  std::string_view option_twice = {};          // an option given twice
};

// `arguments` excludes the program's own name.
Request parse_arguments(Arguments arguments);

// Runs the request, or reports the usage error; returns the exit status.
int dispatch(const Request& request);

// N as given on the command line: an optional sign and decimal digits,
// within the signed 32-bit range (a leading 0 is no octal mark here).
std::optional<std::int32_t> parse_section_count(std::string_view text);

// --max-points K, for the commands that take it: 2 to 300, a whole number;
// 0 when not given; none after `diagnostics` has refused the value.
std::optional<std::int32_t> max_points_option(const Options& options, messages::Diagnostics& diagnostics);

}  // namespace kirvel::app
