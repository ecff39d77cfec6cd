// The preview page of a record file: one self-contained HTML5 page in UTF-8
// that draws every cross-section as the record file holds it, with the
// findings of the survey checks marked. Nothing outside the page is used
// (no files, fonts, scripts or network), and it prints three cross-sections
// to a page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/record_reader.h"

namespace kirvel::preview {

// Every page starts with these bytes, so that a page written before can be
// told from any other file.
inline constexpr std::string_view kPageStart = "<!DOCTYPE html>\n<!-- kirvel: cross-section preview -->\n";

// A finding of the survey checks as the page shows it.
struct Finding {
  enum class Mark { section, point, left_bank, right_bank, both_banks };
  std::int32_t section = 0;  // from 1
  std::string_view code;     // "bank-outside", ...
  std::string text;          // what is wrong, in Korean (UTF-8)
  Mark mark = Mark::section;
  std::int64_t point = -1;   // from 0, for Mark::point
};

struct PageSource {
  std::string_view title;        // the TN title, in UTF-8
  std::string_view record_name;  // the record file's name, in UTF-8
  const records::RecordContents& contents;
  std::span<const Finding> findings;  // in the order of the cross-sections
};

// The whole page. Texts that are not UTF-8 are shown with U+FFFD in place
// of each byte that is no character.
std::string page(const PageSource& source);

// A cross-section's station as the page writes it: 1.250 for whole part 1
// and thousandths 250.
std::string station_text(const records::ReadSection& section);

}  // namespace kirvel::preview
