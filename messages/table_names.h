// The names by which a point table's header, and its marker cells, say what
// a column or a row holds: compared ignoring case and blanks, written here
// in UTF-8 and compared in the table's own encoding (import/columns.h).
#pragma once

#include <array>
#include <string_view>

namespace kirvel::table_names {

inline constexpr std::array<std::string_view, 4> kStation = {"측점", "station", "sta", "chainage"};
inline constexpr std::array<std::string_view, 4> kOffset = {"거리", "횡거리", "offset", "x"};
inline constexpr std::array<std::string_view, 6> kElevation = {"표고", "지반고", "elevation", "elev", "y", "z"};
inline constexpr std::array<std::string_view, 5> kLeft = {"좌안", "좌측 법선위치", "좌측법선", "left", "lb"};
inline constexpr std::array<std::string_view, 5> kRight = {"우안", "우측 법선위치", "우측법선", "right", "rb"};
inline constexpr std::array<std::string_view, 4> kMarker = {"비고", "remark", "note", "bank"};

// A marker cell that is, or begins with, one of these marks its row's offset
// as that bank. The Latin ones only where no letter follows (L, L.B., not Levee).
inline constexpr std::array<std::string_view, 3> kLeftMarks = {"좌안", "좌측", "좌"};
inline constexpr std::array<std::string_view, 3> kLeftLatinMarks = {"left", "lb", "l"};
inline constexpr std::array<std::string_view, 3> kRightMarks = {"우안", "우측", "우"};
inline constexpr std::array<std::string_view, 3> kRightLatinMarks = {"right", "rb", "r"};

}  // namespace kirvel::table_names
