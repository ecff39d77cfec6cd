/*
 * Chooses between UTF-8 and code page 949 and converts text between them; with UTF-8 as the
 * table's encoding, encoded and as_utf8 just copy.
 */
#include "import/table_text.h"

#include "messages/cp949.h"
#include "messages/cp949_decode.h"

namespace kirvel::import {

Encoding encoding_of(std::string_view header, bool marked) {
  return marked || cp949::is_utf8(header) ? Encoding::utf8 : Encoding::cp949;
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
  return cp949::to_utf8(text, cp949::Unreadable::kept);
}

std::string as_cp949(std::string_view utf8) {
  std::string bytes = encoded(utf8, Encoding::cp949);
  // An empty result for a text that is not empty means that it could not be converted; an empty
  // text is rightly empty.
  return bytes.empty() && !utf8.empty() ? std::string(utf8) : bytes;
}

}  // namespace kirvel::import
