// The preview page of a record file: one self-contained HTML5 page in UTF-8
// that draws every cross-section as the record file holds it, with the
// findings of the survey checks marked. Nothing outside the page is used
// (no files, fonts, scripts or network), and it prints three cross-sections
// to a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
  std::string_view code;     // "bank-outside", ...: shown only as a tooltip
  std::string_view name;     // short, for the table of cross-sections, in Korean (UTF-8)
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

// The page written as it is made, in the order of its parts: the head,
// the findings, a row of the table per cross-section, a figure per
// cross-section, the end. The bytes go to `out` in pieces of some 64 KiB,
// so the page of a record file of any size takes little memory.
class PageWriter {
 public:
  explicit PageWriter(std::function<void(std::string_view)> out);

  // The title (UTF-8), the record file's name, and how many cross-sections
  // and findings the page will show; for a record file cut short, the
  // notice of where it ends (UTF-8), shown under them.
  void head(std::string_view title, std::string_view record_name, std::size_t sections, std::size_t findings,
            std::string_view cut_notice = {});
  // One finding of the list at the top, in the order of the cross-sections.
  void finding(std::int32_t number, const records::ReadSection& section, const Finding& finding);
  // The row of the table, then the figure, of each cross-section in turn, with its own findings.
  void row(std::int32_t number, const records::ReadSection& section, std::span<const Finding> own);
  void figure(std::int32_t number, const records::ReadSection& section, std::span<const Finding> own);
  void end();

 private:
  static constexpr std::size_t kFlushBytes = 1 << 16;
  enum class Part { head, findings, table, figures, done };
  void made();
  void flush();
  void to_table();
  void to_figures();

  std::function<void(std::string_view)> out_;
  std::string buffer_;
  Part part_ = Part::head;
  std::size_t sections_ = 0;
  std::size_t findings_ = 0;
};

// The whole page. Texts that are not UTF-8 are shown with U+FFFD in place
// of each byte that is no character.
std::string page(const PageSource& source);

// A cross-section's station as the page writes it: 1.250 for whole part 1
// and thousandths 250.
std::string station_text(const records::ReadSection& section);

}  // namespace kirvel::preview
