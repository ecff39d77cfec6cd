// The preview of a record file: self-contained HTML5 pages in UTF-8 that
// draw every cross-section as the record file holds it, with the findings
// of the survey checks marked. Up to kSectionsPerPart cross-sections make
// one page; more make an index page (the longitudinal profile and a table
// of the parts) and part pages of kSectionsPerPart figures each, linked to
// it and to each other, so that every page opens at once whatever the size
// of the record file. Nothing outside the pages is used (no files, fonts,
// scripts or network), and they print three cross-sections to a sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_reader.h"

namespace kirvel::preview {

// Every page starts with these bytes, so that a page written before can be
// told from any other file.
inline constexpr std::string_view kPageStart = "<!DOCTYPE html>\n<!-- kirvel: cross-section preview -->\n";

inline constexpr std::int32_t kSectionsPerPart = 500;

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

// The record file has no unit: the one its values are in is the user's word.
enum class Units { metres, feet };

// A range of finite values; empty until one is added.
struct Range {
  double low = 0;
  double high = 0;
  bool empty = true;
  void add(double v);
};

// What a figure marks besides the ground line: its lowest point and the
// ground where each bank line meets the ground line.
struct SectionMarks {
  std::optional<std::size_t> thalweg;  // the first of the lowest points
  std::optional<double> left_ground;
  std::optional<double> right_ground;
};
SectionMarks marks_of(const records::ReadSection& section);

// The ground line's elevation at offset `x`: on the first segment, in the
// order of the points, that spans it; nothing where none does.
std::optional<double> ground_at(std::span<const input::Point> points, double x);

// The survey as a whole, gathered in a first reading: what the head of the
// pages says, the extent of the profile, and the common scale.
class Overview {
 public:
  void add(std::int32_t number, const records::ReadSection& section, std::span<const Finding> own);

  std::int32_t sections() const { return sections_; }
  std::size_t findings() const { return findings_; }
  const Range& stations() const { return stations_; }
  const Range& elevations() const { return elevations_; }  // of the profile's points
  double widest() const { return widest_; }     // the largest horizontal extent of a cross-section
  double tallest() const { return tallest_; }   // the largest vertical one
  struct Code {
    std::string code;
    std::string name;
    std::size_t count = 0;
    std::int32_t first = 0;  // the first cross-section it was found in
    std::string first_station;
  };
  const std::vector<Code>& codes() const { return codes_; }  // in the order first found

 private:
  std::int32_t sections_ = 0;
  std::size_t findings_ = 0;
  Range stations_, elevations_;
  double widest_ = 0, tallest_ = 0;
  std::vector<Code> codes_;
};

// How the figures are drawn.
struct Drawing {
  Units units = Units::metres;
  // Every figure at the scale of the widest and tallest cross-section
  // (Overview::widest and tallest); each its own scale when zero.
  double width = 0;
  double height = 0;
};

// What the head of a page says.
struct Head {
  std::string_view title;        // the TN title, in UTF-8
  std::string_view record_name;  // the record file's name, in UTF-8
  std::string_view cut_notice;   // for a record file cut short, where it ends (UTF-8)
  std::int32_t sections = 0;     // in the record file
  std::size_t findings = 0;      // in the record file
};

// Where a part page stands among the others: their names, as the links
// between them give them (names in the same folder).
struct PartPlace {
  std::int32_t part = 0;  // from 1; 0: the one page of a small record file
  std::int32_t parts = 0;
  std::string index;
  std::string previous;  // empty for the first
  std::string next;      // empty for the last
};

// The name of part `part` (from 1) of the page named `page`: "out.html"
// gives "out-001.html"; the folder is kept.
std::string part_name(std::string_view page, std::int32_t part);
// The part a cross-section's figure is in, from 1.
std::int32_t part_of(std::int32_t section);
// A file name as a link's address: its last component, percent-encoded.
std::string link_to(std::string_view name);

// A page of figures, the one page or a part, made as the cross-sections come
// and written at end(): a part holds at most kSectionsPerPart of them. The
// head, the findings, the profile with a mark per cross-section, the table
// of cross-sections, the figures.
class PageWriter {
 public:
  PageWriter(Drawing drawing, std::function<void(std::string_view)> out);
  ~PageWriter();
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  void section(std::int32_t number, const records::ReadSection& section, std::span<const Finding> own);
  void end(const Head& head, const PartPlace& place = {});

 private:
  struct Made;
  Drawing drawing_;
  std::function<void(std::string_view)> out_;
  std::unique_ptr<Made> made_;
};

// The index page of a record file in parts: the head, the findings by kind,
// the longitudinal profile of the whole file with the stations of each part
// linked to it, and the table of the parts. Each part page has the profile
// of its own cross-sections, a mark for each linked to its figure: marks for
// every cross-section of a large file on one page would keep it from opening
// at once. What the index holds is bounded whatever the size of the file.
class IndexWriter {
 public:
  IndexWriter(const Head& head, const Overview& overview, Drawing drawing, std::string_view page_name,
              std::function<void(std::string_view)> out);
  ~IndexWriter();
  IndexWriter(const IndexWriter&) = delete;
  IndexWriter& operator=(const IndexWriter&) = delete;

  void section(std::int32_t number, const records::ReadSection& section, std::span<const Finding> own);
  void end();

 private:
  struct Made;
  std::unique_ptr<Made> made_;
};

struct PageSource {
  std::string_view title;        // the TN title, in UTF-8
  std::string_view record_name;  // the record file's name, in UTF-8
  const records::RecordContents& contents;
  std::span<const Finding> findings;  // in the order of the cross-sections
  Units units = Units::metres;
  bool same_scale = false;
};

// The one page of a record file's cross-sections, whatever their number.
// Texts that are not UTF-8 are shown with U+FFFD in place of each byte that
// is no character.
std::string page(const PageSource& source);

// A cross-section's station as the page writes it: 1.250 for whole part 1
// and thousandths 250; and as a chainage, 1+250.
std::string station_text(const records::ReadSection& section);
std::string chainage_text(const records::ReadSection& section);

}  // namespace kirvel::preview
