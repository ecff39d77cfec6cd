// The words of `kirvel --export RECORD TABLE`: its diagnostics (after
// "kirvel: ", through Diagnostics::error) and its closing lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "messages/quoting.h"
#include "records/record_reader.h"

namespace kirvel::messages {

// The record file could not be opened or read (`error`), or is no regular file.
void say_record_unreadable(Words& words, std::string_view record, int error);
void say_record_not_regular(Words& words, std::string_view record);
// The record file is none of this program's, or was cut short, at the line
// and field the problem names.
void say_record_problem(Words& words, std::string_view record, const records::ReadProblem& problem);

// The table's name is taken: that file is left as it is.
void say_table_exists(Words& words, std::string_view table);
void say_table_not_created(Words& words, std::string_view table, int error);
// Writing the table failed with `error`; it was removed, or (`remove_error`)
// could not be.
void say_table_incomplete(Words& words, std::string_view table, int error, int remove_error);
// The table created for a run that failed could not be removed.
void say_table_left(Words& words, std::string_view table, int remove_error);

// A stop signal ended the run: the table begun was removed, or
// (`remove_error`) could not be.
void say_export_stopped(Words& words, std::string_view table, int remove_error);

// The closing lines: what was written, then the command that makes the
// table into the two input files again.
void say_exported(Words& words, std::int32_t sections, std::int64_t points, std::string_view table);

}  // namespace kirvel::messages
