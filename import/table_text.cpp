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

std::string for_console(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::cp949) return std::string(text);
  std::string bytes = encoded(text, Encoding::cp949);
  return bytes.empty() && !text.empty() ? std::string(text) : bytes;
}

}  // namespace kirvel::import
