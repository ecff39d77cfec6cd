// The words of `kirvel --preview`: its diagnostics and its closing line, in
// code page 949 (cp949.h), and the notice the page shows of a record file cut
// short, in UTF-8 as the page is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages/cp949.h"
#include "messages/quoting.h"
#include "records/record_reader.h"

namespace kirvel::messages {

// The words after a record file's name when it was cut short: where (the
// problem is no_end_record) ...
void say_cut_short(Words& words, const records::ReadProblem& problem);
// ... or where and why it is none of this program's (any other problem).
void say_not_a_record_file(Words& words, const records::ReadProblem& problem);

// The diagnostics of `kirvel --preview RECORD [PAGE]`, after "kirvel: "
// (through Diagnostics::error). The record file is no regular file, or could
// not be opened or read (`error`):
void say_preview_not_regular(Words& words, std::string_view record);
void say_preview_unreadable(Words& words, std::string_view record, int error);
// It is none of this program's, or was cut short; `drawn` names the page
// drawn of what a file cut short holds, if one was written.
void say_preview_record_problem(Words& words, std::string_view record, const records::ReadProblem& problem,
                                const std::string* drawn = nullptr);
// It changed while the pages were written from it: `page` is unfinished.
void say_record_changed(Words& words, std::string_view record, std::string_view page);
// A page's name is another file's, which is left as it is; a page could not
// be created, or not all of it written (`error`).
void say_page_taken(Words& words, std::string_view page);
void say_page_not_created(Words& words, std::string_view page, int error);
void say_page_incomplete(Words& words, std::string_view page, int error);
// The closing line: the cross-sections drawn, the page, its part pages (none
// is 0) and the findings of the checks on it.
void say_previewed(Words& words, std::int32_t sections, std::string_view page, std::int32_t parts,
                   std::int64_t findings);

inline constexpr std::string_view kUnitsRule = cp949::text<"m 또는 ft여야 합니다">;

// A value wider than its field, as the page says it (UTF-8): the line and
// record it is on, the value, its field's columns, and what a reader of
// fixed columns reads from that field on.
inline constexpr std::string_view kFieldTooWideCode = "field-too-wide";
inline constexpr std::string_view kFieldTooWideName = "칸보다 넓은 값";
std::string field_too_wide_on_page(std::size_t line, std::string_view record, std::string_view value,
                                   std::size_t column, int width, const std::vector<std::string>& strict);

// The notice at the top of the page of a record file cut short (UTF-8).
std::string unfinished_notice(const records::ReadProblem& problem);

}  // namespace kirvel::messages
