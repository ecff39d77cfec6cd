// kirvel --export RECORD TABLE: the point table of a record file
// (export/point_table.h), written to a new file.
#pragma once

#include <string>

namespace kirvel::app {

// Writes the table and says what it wrote and how to make it into input
// files; returns the exit status (1 when the record file cannot be read or
// is none, or the table cannot be written, and then no table is left).
int export_table(const std::string& record_name, const std::string& table_name);

}  // namespace kirvel::app
