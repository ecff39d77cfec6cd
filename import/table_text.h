// How a table's text is encoded: UTF-8 when it begins with a byte order
// mark or its header row is UTF-8, else code page 949 (what Excel writes on
// a Korean Windows). Names are compared in the table's own encoding, so its
// cells are never decoded; only a text shown on the console is converted.
#pragma once

#include <string>
#include <string_view>

namespace kirvel::import {

enum class Encoding { utf8, cp949 };

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The encoding of a table whose first row is `header` (its mark removed).
Encoding encoding_of(std::string_view header, bool marked);

// A UTF-8 name written in `encoding`; empty when code page 949 has no bytes for it.
std::string encoded(std::string_view utf8, Encoding encoding);

// A text of the table in UTF-8, as the import's failures carry it: code
// page 949 decoded (a byte it does not decode stays as it is).
std::string as_utf8(std::string_view text, Encoding encoding);

// A UTF-8 text in code page 949 where it has every character, else as it is.
std::string as_cp949(std::string_view utf8);

}  // namespace kirvel::import
