// The program's diagnostics: one line each on standard error, in Korean,
// starting "kirvel: ", naming the file as typed and the reason. Standard
// output is shown first so that the two read in order.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/console.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::app {

enum class Role { coordinates, normals, records };

class Diagnostics {
 public:
  Diagnostics(ConsoleStream& out, ConsoleStream& err) : out_(out), err_(err) {}

  // Whether anything was reported: the exit status.
  bool any() const { return any_; }

  void name_missing(Role role);
  void input_created(Role role, std::string_view name);
  void cannot_open(Role role, std::string_view name, int error);
  void record_file_is_input(std::string_view name);
  void record_file_incomplete(std::string_view name, int error);
  void section_count_not_integer(std::string_view found);
  void section_count_missing();
  void data_stopped(Role role, std::string_view name, const input::Stop& stop, std::int32_t section,
                    std::int32_t sections, const input::Expected& expected);
  void fields_overflowed(std::string_view name, const records::RecordWriter::Overflow& overflow,
                         std::int32_t section);
  void argument_refused(std::string_view argument);

  // Usage errors of the command line, and what counting N found.
  void argument_missing(std::string_view what);
  void section_count_refused(std::string_view given);
  void cannot_count(std::string_view name);
  void count_stopped(std::string_view name, const input::Stop& stop, std::int32_t counted);

 private:
  class Line;
  ConsoleStream& out_;
  ConsoleStream& err_;
  bool any_ = false;
};

}  // namespace kirvel::app
