// The layout of a record file, which the writer writes and the reader reads
// back by the same tables: the header records, the first bytes that tell a
// record file (so which existing files the program may empty to write one),
// and the fields of the X1 and GR records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kirvel::records {

// A field: its width in columns, and its decimals (-1: an integer field).
struct Field {
  int width;
  int decimals;
};

// The header records, as the program writes them. The title record's 천 is
// the two bytes C3 B5. The SN record's page count, the one field that
// depends on the survey (on N), follows its prefix.
inline constexpr std::string_view kTitleRecord = "TN  XX\xC3\xB5          DEZEZA     RUZ";
inline constexpr std::string_view kInsertRecord = "INSERT DAZUZ NO C:\\VESKA\\DAZUZ";
inline constexpr std::string_view kHsRecord = "HS    25     790      25";
inline constexpr std::string_view kVsRecord = "VS    25     560      25";
inline constexpr std::string_view kSnPrefix = "SN     1       3";
inline constexpr Field kPageCountField{8, 0};
inline constexpr std::string_view kVhRecord = "VH   100     300";

// An X1 record's six fields after its name: the station's whole part and
// thousandths, the left and right normal positions, the point count, and a
// last field always written 0.
inline constexpr std::array<Field, 6> kX1Fields = {{{6, -1}, {8, 0}, {8, 2}, {8, 2}, {8, -1}, {8, 0}}};
// A GR record: up to kPairsPerLine pairs (x, y); the first x of a line is
// narrower, as the record's name takes the first two columns.
inline constexpr std::int32_t kPairsPerLine = 5;
inline constexpr Field kFirstX{6, 2};
inline constexpr Field kX{8, 2};
inline constexpr Field kY{8, 2};

// How many of an existing file's first bytes decide whether it is a record
// file: the title record up to and including 천.
inline constexpr std::size_t kRecordFileStartBytes = 8;
inline constexpr std::string_view kRecordFileStart = kTitleRecord.substr(0, kRecordFileStartBytes);

// Which existing files the program may empty to write its record file: one
// that holds nothing, or one that this program wrote, complete or cut short.
// Anything else is someone's data (a coordinate file named by mistake, say).
// `first_bytes` are fewer than kRecordFileStartBytes only when the file is
// that short.
bool may_be_emptied(std::string_view first_bytes);

}  // namespace kirvel::records
