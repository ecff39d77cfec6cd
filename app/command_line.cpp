#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/check_command.h"
#include "app/export_command.h"
#include "app/import_command.h"
#include "app/preview_command.h"
#include "app/run.h"
#include "checks/survey_checks.h"
#include "messages/diagnostics.h"
#include "messages/preview_words.h"
#include "messages/texts.h"
#include "messages/thinning_words.h"
#include "platform/console.h"
#include "platform/files.h"

namespace kirvel::app {
namespace {

int show_usage(Arguments, const Options&) {
  platform::ConsoleStream out(platform::StandardStream::output);
  out.text(messages::texts::usage);
  return 0;
}

int show_version(Arguments, const Options&) {
  platform::ConsoleStream out(platform::StandardStream::output);
  out.text("kirvel " KIRVEL_VERSION "\n");
  return 0;
}

int run_dialogue_command(Arguments, const Options&) { return run_dialogue(); }

// COORD NORMAL RECORD [N]: N and the options are checked before any file is touched.
int run_conversion_command(Arguments operands, const Options& options) {
  const std::optional<std::int32_t> most = [&] {
    platform::ConsoleStream out(platform::StandardStream::output);
    platform::ConsoleStream err(platform::StandardStream::error);
    messages::Diagnostics diagnostics(out, err);
    return max_points_option(options, diagnostics);
  }();
  if (!most) return 2;
  Names names{operands[0], operands[1], operands[2], {}};
  const RunOptions run{.fit = options.has("--fit"), .strict = options.has("--strict"), .max_points = *most};
  if (operands.size() < 4) return run_conversion(std::move(names), std::nullopt, run);
  const std::optional<std::int32_t> sections = parse_section_count(operands[3]);
  if (!sections) {
    platform::ConsoleStream out(platform::StandardStream::output);
    platform::ConsoleStream err(platform::StandardStream::error);
    messages::Diagnostics(out, err).section_count_refused(operands[3]);
    return 2;
  }
  return run_conversion(std::move(names), *sections, run);
}

// COORD NORMAL [N]: every finding of the survey checks, no file written.
// N is checked, and when left out counted, as for a conversion. A finding
// makes the exit status 1 already, so --strict, taken for scripts that give
// a check the options of their conversion, changes nothing.
int run_check_command(Arguments operands, const Options&) {
  std::optional<std::int32_t> sections;
  if (operands.size() > 2) {
    sections = parse_section_count(operands[2]);
    if (!sections) {
      platform::ConsoleStream out(platform::StandardStream::output);
      platform::ConsoleStream err(platform::StandardStream::error);
      messages::Diagnostics(out, err).section_count_refused(operands[2]);
      return 2;
    }
  } else if (!platform::can_be_read_twice(operands[0])) {
    platform::ConsoleStream out(platform::StandardStream::output);
    platform::ConsoleStream err(platform::StandardStream::error);
    messages::Diagnostics(out, err).cannot_count(operands[0]);
    return 2;
  }
  return run_check(operands[0], operands[1], sections);
}

// RECORD [PAGE] [--same-scale] [--units m|ft]: the preview of a record file.
int run_preview_command(Arguments operands, const Options& options) {
  PreviewOptions chosen;
  chosen.same_scale = options.has("--same-scale");
  if (const std::optional<std::string_view> units = options.value("--units")) {
    if (*units == "ft") {
      chosen.units = preview::Units::feet;
    } else if (*units != "m") {
      platform::ConsoleStream out(platform::StandardStream::output);
      platform::ConsoleStream err(platform::StandardStream::error);
      messages::Diagnostics(out, err).option_value_refused("--units", *units, messages::kUnitsRule);
      return 2;
    }
  }
  return preview(operands[0], operands.size() > 1 ? std::optional<std::string>(operands[1]) : std::nullopt, chosen);
}

// RECORD TABLE: the point table of a record file.
int run_export_command(Arguments operands, const Options&) { return export_table(operands[0], operands[1]); }

// The options after the first argument.
constexpr std::array kConversionOptions = {OptionForm{"--fit"}, OptionForm{"--strict"}, OptionForm{"--max-points", true}};
constexpr std::array kCheckOptions = {OptionForm{"--strict"}};
constexpr std::array kPreviewOptions = {OptionForm{"--same-scale"}, OptionForm{"--units", true}};

namespace texts = messages::texts;
constexpr std::array<std::string_view, 1> kPreviewMissing = {texts::records_name_missing};
constexpr std::array<std::string_view, 2> kExportMissing = {texts::records_name_missing, texts::table_name_missing};
constexpr std::array<std::string_view, 2> kCheckMissing = {texts::coordinates_name_missing,
                                                           texts::normals_name_missing};
constexpr std::array<std::string_view, 3> kConversionMissing = {
    texts::coordinates_name_missing,
    texts::normals_name_missing,
    texts::records_name_missing,
};
constexpr std::array<std::string_view, 3> kImportMissing = {
    texts::source_name_missing,
    texts::coordinates_name_missing,
    texts::normals_name_missing,
};

// Without arguments: the dialogue.
constexpr Command kDialogue{"", 0, 0, {}, run_dialogue_command, messages::Running::conversion};

// One entry per way of running the program; the conversion by names last.
// -h and /? are the short ways to ask for the usage, as people try them.
constexpr std::array kCommands = {
    Command{"--help", 0, 0, {}, show_usage},
    Command{"-h", 0, 0, {}, show_usage},
    Command{"/?", 0, 0, {}, show_usage},
    Command{"--version", 0, 0, {}, show_version},
    Command{"--preview", 1, 2, kPreviewMissing, run_preview_command, messages::Running::preview, kPreviewOptions},
    Command{"--export", 2, 2, kExportMissing, run_export_command, messages::Running::table},
    Command{"--check", 2, 3, kCheckMissing, run_check_command, messages::Running::check, kCheckOptions},
    Command{"--import", 3, 3, kImportMissing, run_import, messages::Running::other, kImportOptions},
    Command{"", 3, 4, kConversionMissing, run_conversion_command, messages::Running::conversion, kConversionOptions},
};

// An option starts with "-" (a name that does is given as ./-name), or is
// /? exactly: any other name starting with / is a path.
bool is_option(std::string_view argument) { return argument.starts_with("-") || argument == "/?"; }

const Command* find_command(std::string_view first) {
  const std::string_view option = is_option(first) ? first : std::string_view();
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [&](const Command& command) { return command.option == option; });
  return found != kCommands.end() ? &*found : nullptr;
}

}  // namespace

const Option* Options::find(std::string_view name) const {
  const auto found = std::find_if(given_.begin(), given_.end(), [&](const Option& option) { return option.name == name; });
  return found != given_.end() ? &*found : nullptr;
}

namespace {

const OptionForm* find_option(const Command& command, std::string_view name) {
  const auto found = std::find_if(command.options.begin(), command.options.end(),
                                  [&](const OptionForm& option) { return option.name == name; });
  return found != command.options.end() ? &*found : nullptr;
}

// Splits what follows the command's own first argument into operands and
// options; a usage error leaves `command` null.
Request split_options(const Command& command, Arguments rest) {
  Request request{&command, {}, {}, {}};
  std::vector<Option> given;
  for (std::size_t at = 0; at < rest.size(); ++at) {
    const std::string_view argument = rest[at];
    if (!argument.starts_with("--")) {
      // The first operand too many is the one to name.
      if (request.operands.size() == command.most) return {nullptr, {}, argument, {}};
      request.operands.push_back(rest[at]);
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionForm* form = find_option(command, name);
    // One line, as for an operand too many: the usage follows only an
    // unknown first argument.
    if (form == nullptr || (!form->takes_value && equals != std::string_view::npos)) {
      return {nullptr, {}, argument, {}};
    }
    Option option{name, {}};
    if (form->takes_value) {
      if (equals != std::string_view::npos) option.value = argument.substr(equals + 1);
      else if (at + 1 < rest.size()) option.value = rest[++at];
      else return {nullptr, {}, {}, {}, false, {}, name};
    }
    if (std::any_of(given.begin(), given.end(), [&](const Option& o) { return o.name == name; })) {
      return {nullptr, {}, {}, {}, false, {}, {}, name};
    }
    given.push_back(option);
  }
  request.options = Options(std::move(given));
  return request;
}

}  // namespace

Request parse_arguments(Arguments arguments) {
  if (arguments.empty()) return {&kDialogue, {}, {}, {}};
  // A record file alone (dropped on the program): its preview page.
  if (arguments.size() == 1 && !is_option(arguments[0]) && names_a_record_file(arguments[0])) {
    return {find_command("--preview"), {arguments.begin(), arguments.end()}, {}, {}};
  }
  const Command* command = find_command(arguments[0]);
  if (command == nullptr) return {nullptr, {}, arguments[0], {}, true};
  Request request = split_options(*command, command->option.empty() ? arguments : arguments.subspan(1));
  if (request.command == nullptr) return request;
  const std::size_t given = request.operands.size();
  if (given < command->least) return {nullptr, {}, {}, command->missing[given]};
  return request;
}

int dispatch(const Request& request) {
  if (request.command != nullptr) {
    messages::set_running(request.command->running);
    return request.command->run(request.operands, request.options);
  }
  platform::ConsoleStream out(platform::StandardStream::output);
  platform::ConsoleStream err(platform::StandardStream::error);
  messages::Diagnostics diagnostics(out, err);
  if (!request.missing.empty()) diagnostics.argument_missing(request.missing);
  else if (!request.option_without_value.empty()) diagnostics.option_value_missing(request.option_without_value);
  else if (!request.option_twice.empty()) diagnostics.option_given_twice(request.option_twice);
  else diagnostics.argument_refused(request.unknown);
  // An option not known is most often one misspelt or guessed (--hlep, -x):
  // the usage follows, where the reader is already looking.
  if (request.unknown_option) {
    err.text(messages::texts::usage);
    err.flush();
  }
  return 2;
}

std::optional<std::int32_t> max_points_option(const Options& options, messages::Diagnostics& diagnostics) {
  const std::optional<std::string_view> given = options.value("--max-points");
  if (!given) return 0;
  const std::optional<std::int32_t> most = parse_section_count(*given);
  if (!most || *most < 2 || *most > checks::kMaxPoints) {
    diagnostics.option_value_refused("--max-points", *given, messages::max_points_rule());
    return std::nullopt;
  }
  return most;
}

std::optional<std::int32_t> parse_section_count(std::string_view text) {
  // std::from_chars takes a minus sign but no plus sign, and nothing may come
  // before or after the digits.
  const bool sign = text.starts_with('+') || text.starts_with('-');
  const std::string_view digits = text.substr(sign ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  if (text.starts_with('+')) text = digits;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace kirvel::app
