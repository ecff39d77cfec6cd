// kirvel --preview RECORD [PAGE]: the preview page of a record file, with the
// findings of the survey checks; also what a lone argument naming a record
// file does (a record file dropped on the program).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/page.h"
#include "records/record_reader.h"

namespace kirvel::app {

// The record file's name with its extension replaced by .html ("out.txt"
// gives "out.html"; a name without one gets it added).
std::string default_page_name(std::string_view record_name);

// The survey checks made on the cross-sections read back, as the page shows them.
std::vector<preview::Finding> page_findings(const records::RecordContents& contents);

struct PreviewOptions {
  bool same_scale = false;  // --same-scale
  preview::Units units = preview::Units::metres;  // --units
};

// Writes the pages and says where; returns the exit status (1 when the
// record file cannot be read or is none, or a page cannot be written).
int preview(const std::string& record_name, const std::optional<std::string>& page_name,
            const PreviewOptions& options = {});

// Whether `name` is an existing file that reads as a record file.
bool names_a_record_file(const std::string& name);

}  // namespace kirvel::app
