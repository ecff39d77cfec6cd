// Inside the preview library: text as a page writes it. Escaped for the
// markup, valid UTF-8 whatever the bytes, numbers and drawing coordinates
// made short, and the few SVG shapes the figures are drawn with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kirvel::preview::detail {

// Text as valid UTF-8: U+FFFD for each byte that starts no character, and
// for control characters but tab and line feed. With `markup`, the
// characters that are markup in a page as their references.
void append_valid(std::string& out, std::string_view text, bool markup);
// Shown as they are written in a page: anything else of the text is escaped.
void append_escaped(std::string& out, std::string_view text);
// Text as a CSS string's content: a quote, a backslash, a line end or a
// markup character as its escape, so that nothing ends the string or the
// style element.
void append_css_string(std::string& out, std::string_view text);

void append_number(std::string& out, std::int64_t value);
// A count with a comma between each three digits: 1,234.
void append_grouped(std::string& out, std::int64_t value);
// A coordinate of the drawing, to a tenth of a unit.
void append_coordinate(std::string& out, double value);
// A value in metres as the record file writes it.
std::string metres(double value, int decimals);

// ` name="value"`, the value escaped.
void attribute(std::string& out, std::string_view name, std::string_view value);
void line(std::string& out, std::string_view css, double x1, double y1, double x2, double y2);
void text(std::string& out, std::string_view css, double x, double y, std::string_view anchor, std::string_view words);
void circle(std::string& out, std::string_view css, double x, double y, double r);
void rect(std::string& out, std::string_view css, double x, double y, double width, double height);
void title(std::string& out, std::string_view words);

}  // namespace kirvel::preview::detail
