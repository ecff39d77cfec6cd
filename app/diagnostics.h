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
// The file's name in the texts: 좌표 데이터 입력화일, 좌우측 법선위치 입력화일, 출력화일.
std::string_view role_name(Role role);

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
  // `station` is the one written for that cross-section.
  void data_stopped(Role role, std::string_view name, const input::Stop& stop, std::int32_t section, double station,
                    std::int32_t sections, const input::Expected& expected);
  void fields_overflowed(std::string_view name, const records::RecordWriter::Overflow& overflow,
                         std::int32_t section, double station);
  void argument_refused(std::string_view argument);

 private:
  class Line;
  ConsoleStream& out_;
  ConsoleStream& err_;
  bool any_ = false;
};

}  // namespace kirvel::app
