/*
 * Builds HTML, SVG and CSS fragments by appending them to a string the caller owns. Text passes
 * through append_valid, which replaces bad bytes and, for markup, the special characters;
 * append_escaped and append_css_string both rest on it. The shape functions open a tag with
 * open_element, write their numbers through coordinate and close the tag themselves. Nothing is
 * remembered between calls, so the order of the output is the order of the calls.
 */
#include "preview/markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "records/field.h"

namespace kirvel::preview::detail {

using namespace std::string_view_literals;

void append_valid(std::string& out, std::string_view text, bool markup) {
  for (std::size_t i = 0; i < text.size();) {
    // A run of printable ASCII that needs no escape goes at once.
    std::size_t plain = i;
    while (plain < text.size()) {
      const auto b = static_cast<unsigned char>(text[plain]);
      // Bytes from 0x7F up end the run, so DEL and multi-byte characters are left to the checks
      // further down.
      if (b < 0x20 || b >= 0x7F || (markup && (b == '&' || b == '<' || b == '>' || b == '"' || b == '\''))) break;
      ++plain;
    }
    if (plain > i) {
      out.append(text, i, plain - i);
      i = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    // Without markup the switch sees 0 and matches no case; the five characters were already
    // copied by the run above. Each `continue` here goes on with the outer loop.
    switch (markup ? c : 0) {
      case '&': out += "&amp;"; ++i; continue;
      case '<': out += "&lt;"; ++i; continue;
      case '>': out += "&gt;"; ++i; continue;
      case '"': out += "&quot;"; ++i; continue;
      case '\'': out += "&#39;"; ++i; continue;
      default: break;
    }
    // A UTF-8 character, or U+FFFD for a byte that starts none.
    std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // 0xC0 and 0xC1 have length 0 because they could only begin overlong forms. A character cut
    // off by the end of the text fails here, before the next loop could read past the end.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (valid && length >= 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      // No overlong forms, no surrogates, nothing above U+10FFFF.
      if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
          (c == 0xF4 && second > 0x8F)) {
        valid = false;
      }
    }
    // Control characters but tab and line feed would make the page invalid.
    if (valid && length == 1 && c < 0x20 && c != '\t' && c != '\n') valid = false;
    if (valid && length == 1 && c == 0x7F) valid = false;
    if (!valid) {
      out += "\xEF\xBF\xBD";
      // Skipping one byte, not the whole supposed length, keeps good text after a broken
      // character: E2 82 41 gives two U+FFFD and then A.
      ++i;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
}

void append_escaped(std::string& out, std::string_view text) { append_valid(out, text, true); }

void append_number(std::string& out, std::int64_t value) {
  // The longest value, the lowest int64 with its sign, takes 20 characters, so to_chars has room
  // for any value.
  std::array<char, 24> digits;
  out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

void append_grouped(std::string& out, std::int64_t value) {
  std::string digits;
  append_number(digits, value);
  // The sign is copied first and left out of the grouping, so -123456 gives -123,456 and not
  // -,123,456.
  const std::size_t sign = value < 0 ? 1 : 0;
  out.append(digits, 0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
}

// As tenths, an integer, which is quicker to write than a real.
void append_coordinate(std::string& out, double value) {
  // The clamp keeps the tenths within 1e8 either way, well inside the integer and the buffer.
  // 12.34 becomes 123 and is written 12.3; 12.0 becomes 120 and is written 12; -0.04 rounds to 0
  // and so gets no minus sign.
  const auto tenths = static_cast<std::int64_t>(std::llround(std::clamp(value, -1e7, 1e7) * 10));
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  std::array<char, 24> text;
  char* at = text.data();
  if (tenths < 0) *at++ = '-';
  // Two characters are held back for the point and the tenth written after this.
  at = std::to_chars(at, text.data() + text.size() - 2, magnitude / 10).ptr;
  if (magnitude % 10 != 0) {
    *at++ = '.';
    *at++ = static_cast<char>('0' + magnitude % 10);
  }
  out.append(text.data(), at);
}

void append_css_string(std::string& out, std::string_view text) {
  std::string plain;
  append_valid(plain, text, false);  // no control characters but tab and line feed
  for (const char c : plain) {
    if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\n' || c == '\t') {
      static constexpr char kHex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      out += '\\';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
      // The space ends the escape and is not part of the string. Without it a quote before the
      // letter a would be written \22a, which CSS reads as one longer code.
      out += ' ';
    } else {
      out += c;
    }
  }
}

std::string metres(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

void attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_escaped(out, value);
  out += '"';
}

namespace {

// `<tag`, and its class when it has one.
void open_element(std::string& out, std::string_view tag, std::string_view css) {
  out += '<';
  out += tag;
  if (css.empty()) return;
  out += " class=\"";
  out += css;
  out += '"';
}

// ` name="value"`, a coordinate of the drawing.
void coordinate(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_coordinate(out, value);
  out += '"';
}

}  // namespace

void line(std::string& out, std::string_view css, double x1, double y1, double x2, double y2) {
  open_element(out, "line", css);
  coordinate(out, "x1", x1);
  coordinate(out, "y1", y1);
  coordinate(out, "x2", x2);
  coordinate(out, "y2", y2);
  out += "/>";
}

void text(std::string& out, std::string_view css, double x, double y, std::string_view anchor, std::string_view words) {
  open_element(out, "text", css);
  coordinate(out, "x", x);
  coordinate(out, "y", y);
  attribute(out, "text-anchor", anchor);
  out += '>';
  append_escaped(out, words);
  out += "</text>"sv;
}

void circle(std::string& out, std::string_view css, double x, double y, double r) {
  open_element(out, "circle", css);
  coordinate(out, "cx", x);
  coordinate(out, "cy", y);
  coordinate(out, "r", r);
  out += "/>";
}

void rect(std::string& out, std::string_view css, double x, double y, double width, double height) {
  open_element(out, "rect", css);
  coordinate(out, "x", x);
  coordinate(out, "y", y);
  coordinate(out, "width", width);
  coordinate(out, "height", height);
  out += "/>";
}

// Browsers show an SVG title as the tooltip of the element that holds it, so this belongs inside
// that element.
void title(std::string& out, std::string_view words) {
  out += "<title>"sv;
  append_escaped(out, words);
  out += "</title>"sv;
}

}  // namespace kirvel::preview::detail
