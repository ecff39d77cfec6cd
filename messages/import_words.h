// The words of `kirvel --import`: its diagnostics, each naming the file,
// the line and the column of what to fix, and the summary of a run.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "import/failure.h"
#include "import/stations.h"
#include "messages/diagnostics.h"
#include "records/record_writer.h"

namespace kirvel::messages {

struct ImportNames {
  std::string_view source;
  std::string_view coordinates;
  std::string_view normals;
  std::optional<std::string_view> banks;  // --banks TABLE
  bool geometry = false;                  // SOURCE is a geometry file: columns are characters
};

// A text a survey file holds (in UTF-8) between quotes: as UTF-8 where typed
// bytes are read so, else in code page 949 where it has every character.
void quote_source_text(Words& words, std::string_view utf8);

void say_import_failure(Diagnostics& diagnostics, const ImportNames& names, const import::Failure& failure);
void source_cannot_open(Diagnostics& diagnostics, std::string_view name, bool banks, int error);
// A file to write (`role` coordinates or normals) whose name is taken.
void new_file_exists(Diagnostics& diagnostics, checks::Role role, std::string_view name);
void new_file_cannot_create(Diagnostics& diagnostics, checks::Role role, std::string_view name, int error);
void new_file_not_written(Diagnostics& diagnostics, checks::Role role, std::string_view name, int error);
void new_files_same_name(Diagnostics& diagnostics, std::string_view name);
// `option` is for the other kind of source than `source`, a geometry file or not.
void option_not_for_source(Diagnostics& diagnostics, std::string_view option, std::string_view source, bool geometry);
// A stop signal ended the import; the files it created are removed.
void import_stopped(Diagnostics& diagnostics);

// The rules of the options' values, for option_value_refused.
std::string_view positive_metres_rule();
std::string_view positive_number_rule();
std::string_view units_rule();
std::string_view columns_rule();

struct ImportSummary {
  std::size_t sections = 0;
  std::size_t points = 0;
  std::size_t blank_rows = 0;
  std::size_t structures = 0;
  std::size_t other_sections = 0;
  std::array<std::size_t, import::kStationForms> forms{};  // a table's stations, by form
  std::optional<double> interval;      // --station-interval
  std::optional<double> station_scale; // a geometry file's
  bool feet = false;
  std::size_t findings = 0;  // of the survey checks
  std::optional<records::RecordWriter::Fitted> fitted;  // --fit: what the values lost
};

void write_import_summary(platform::ConsoleStream& out, const ImportNames& names, const ImportSummary& summary);

}  // namespace kirvel::messages
