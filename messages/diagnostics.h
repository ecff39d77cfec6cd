// The program's diagnostics: one line each on standard error, in Korean,
// starting "kirvel: ", naming the file as typed and the reason. Standard
// output is shown first so that the two read in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "checks/files.h"
#include "messages/causes.h"
#include "messages/quoting.h"
#include "platform/console.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::messages {

// The file's name in the texts: 좌표 데이터 입력화일, 좌우측 법선위치 입력화일, 출력화일.
std::string_view role_name(checks::Role role);

// What the run in progress writes, and so what a failure that stops it may
// leave unfinished: the record file (a conversion, the dialogue), the
// listing of a check, the preview page, the point table, or nothing (help, version, a usage
// error). Set once as the command starts; its diagnostic says what to do.
enum class Running { other, conversion, check, preview, table };
void set_running(Running what);

// Says in a diagnostic that the run stopped on `failure`; returns 1.
int report_unexpected_failure(std::exception_ptr failure) noexcept;

// When a write to standard output failed, says so (with the reason) and
// returns 1, or `status` if that says a failure already; else `status`.
int report_lost_output(int status) noexcept;

// For std::set_terminate: what `guarded` does for a failure that nothing can
// catch (an exception leaving a thread), then the end with exit status 1.
[[noreturn]] void terminate_with_diagnostic() noexcept;

// Runs `body` and returns its exit status. Should anything be thrown out of
// it, says what happened in a diagnostic and returns 1.
template <typename Body>
int guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return report_unexpected_failure(std::current_exception());
  }
}

class Diagnostics {
 public:
  Diagnostics(platform::ConsoleStream& out, platform::ConsoleStream& err);

  // Whether anything was reported: the exit status.
  bool any() const { return any_; }
  // For a run that writes no record file (a check): its texts then say
  // nothing of what was written.
  void writes_nothing() { writes_ = false; }
  // How many lines were, warnings not counted.
  std::int64_t count() const { return count_; }

  // A warning: a line like the others, after "kirvel: ", that leaves the
  // exit status and the count as they are.
  void warning(const std::function<void(Words&)>& words);
  // A line that sums up what was done (the cross-sections thinned): like a
  // warning it leaves the exit status alone, and it is no warning for
  // --strict.
  void note(const std::function<void(Words&)>& words);
  // The warnings said so far.
  std::int64_t warnings() const { return warnings_; }
  // A diagnostic whose words are said elsewhere (a command's own file of
  // words in messages/), onto standard error after "kirvel: ".
  void error(const std::function<void(Words&)>& words);

  void name_missing(checks::Role role);
  void input_created(checks::Role role, std::string_view name);
  void cannot_open(checks::Role role, std::string_view name, int error);
  void record_file_is_input(std::string_view name);
  // `stream` is 0, 1 or 2: standard input, output or error.
  void record_file_is_standard_stream(std::string_view name, int stream);
  void record_file_not_ours(std::string_view name);
  // Not opened at all, because an input was missing (`input_created`: it was
  // created empty) or could not be opened: it is as it was, or not there.
  void record_file_untouched(std::string_view name, bool input_created);
  // A device, or anything else that is no file, a pipe or the null device.
  void record_file_is_device(std::string_view name);
  void stopped_by_failure(std::exception_ptr failure);
  void record_file_incomplete(std::string_view name, int error);
  // A stop signal ended the run: the record file `name` holds the header
  // records and `sections` whole cross-sections, the last at `station`;
  // without a name, no record file was being written.
  void interrupted(std::optional<std::string_view> name, std::int32_t sections, double station);
  void section_count_not_integer(std::string_view found);
  void section_count_missing();
  // `station` is the one written for that cross-section, `station_before`
  // that of the one before it (0 for the first).
  void data_stopped(checks::Role role, std::string_view name, const input::Stop& stop, std::int32_t section,
                    double station, double station_before, std::int32_t sections, const input::Expected& expected);
  // The SN record's page count, `written` as it was, did not fit its field:
  // N is too large (or too far below zero).
  void page_count_overflowed(std::string_view name, std::int32_t sections, std::string_view written);
  void output_lost(int error);
  void argument_refused(std::string_view argument);

  // Usage errors of the command line, and what counting N found.
  void argument_missing(std::string_view what);
  void section_count_refused(std::string_view given);
  // An option that takes a value given without one, or an option given twice.
  void option_value_missing(std::string_view option);
  void option_given_twice(std::string_view option);
  // An option's value that it cannot take: `rule` says what it takes (code page 949).
  void option_value_refused(std::string_view option, std::string_view value, std::string_view rule);
  void cannot_count(std::string_view name);
  void count_stopped(std::string_view name, const input::Stop& stop, std::int32_t counted);

  // An answer in the dialogue for the file `role` that starts with a
  // quotation mark (" or '): a name with blanks, pasted or dragged in, which
  // the dialogue reads only up to its first blank. Nothing is opened.
  void answer_quoted(checks::Role role, std::string_view answer);

 private:
  class Line;
  platform::ConsoleStream& out_;
  platform::ConsoleStream& err_;
  bool any_ = false;
  bool writes_ = true;
  std::int64_t count_ = 0;
  std::int64_t warnings_ = 0;
  bool shared_terminal_;  // out_ and err_ show on one terminal
};

}  // namespace kirvel::messages
