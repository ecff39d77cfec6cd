#include "import/table_text.h"

#include "messages/cp949.h"

namespace kirvel::import {

bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    const cp949::Decoded decoded = cp949::decode_utf8(text);
    if (decoded.length == 0) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

Encoding encoding_of(std::string_view header, bool marked) {
  return marked || is_utf8(header) ? Encoding::utf8 : Encoding::cp949;
}

std::string encoded(std::string_view utf8, Encoding encoding) {
  if (encoding == Encoding::utf8) return std::string(utf8);
  std::string bytes(utf8.size() * 2, '\0');
  const cp949::Converted converted = cp949::convert(utf8, bytes.data());
  if (converted.result != cp949::Result::converted) return {};
  bytes.resize(converted.size);
  return bytes;
}

std::string as_utf8(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::utf8) return std::string(text);
  std::string utf8;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const char32_t c = at + 1 < text.size() ? cp949::decode(lead, static_cast<unsigned char>(text[at + 1])) : 0;
    if (c == 0) {
      utf8 += text[at];
      continue;
    }
    ++at;
    // Hangul and the symbols of the tables are all below U+10000: three bytes at most.
    if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

std::string as_cp949(std::string_view utf8) {
  std::string bytes = encoded(utf8, Encoding::cp949);
  return bytes.empty() && !utf8.empty() ? std::string(utf8) : bytes;
}

}  // namespace kirvel::import
