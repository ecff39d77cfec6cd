#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "app/check_command.h"
#include "app/console.h"
#include "app/diagnostics.h"
#include "app/preview_command.h"
#include "app/texts.h"

namespace kirvel::app {

Request parse_arguments(std::span<const char* const> arguments) {
  using Kind = Request::Kind;
  if (arguments.empty()) return {};
  const std::string_view first = arguments[0];
  Kind kind = Kind::refused;
  if (first == "--help") kind = Kind::help;
  else if (first == "--version") kind = Kind::version;
  // --preview RECORD [PAGE]; a record file alone (dropped on the program) does the same.
  if (first == "--preview" && arguments.size() >= 2 && arguments.size() <= 3) {
    return {Kind::preview, {}, arguments.subspan(1)};
  }
  if (arguments.size() == 1 && !first.starts_with("-") && names_a_record_file(arguments[0])) {
    return {Kind::preview, {}, arguments};
  }
  // --check COORD NORMAL N
  if (first == "--check" && arguments.size() == 4) return {Kind::check, {}, arguments.subspan(1)};
  if (kind == Kind::refused) return {kind, first};
  // Each request stands alone: whatever follows it is not understood.
  if (arguments.size() > 1) return {Kind::refused, arguments[1]};
  return {kind, {}};
}

int answer(const Request& request) {
  ConsoleStream out(standard_output);
  ConsoleStream err(standard_error);
  switch (request.kind) {
    case Request::Kind::help:
      out.text(texts::usage);
      break;
    case Request::Kind::version:
      out.text("kirvel " KIRVEL_VERSION "\n");
      break;
    case Request::Kind::refused:
      Diagnostics(out, err).argument_refused(request.refused);
      return 2;
    case Request::Kind::preview:
      return preview(request.operands[0],
                     request.operands.size() > 1 ? std::optional<std::string>(request.operands[1]) : std::nullopt);
    case Request::Kind::check: {
      std::int32_t sections = 0;
      const std::string_view n = request.operands[2];
      const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), sections);
      if (error != std::errc() || end != n.data() + n.size()) {
        Diagnostics(out, err).argument_refused(n);
        return 2;
      }
      return run_check(request.operands[0], request.operands[1], sections, {});
    }
    case Request::Kind::convert:
      break;
  }
  out.flush();
  return 0;
}

}  // namespace kirvel::app
