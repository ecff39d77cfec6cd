#include "messages/names.h"

#include "messages/cp949.h"

namespace kirvel::app {
namespace {

bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const cp949::Decoded d = cp949::decode_utf8(bytes);
    if (d.length == 0) return false;
    bytes.remove_prefix(d.length);
  }
  return true;
}

void append_utf8(std::string& out, char32_t c) {
  const auto put = [&](std::uint32_t v) { out += static_cast<char>(static_cast<unsigned char>(v)); };
  const auto code = static_cast<std::uint32_t>(c);
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | code >> 6);
    put(0x80 | (code & 0x3F));
  } else {
    put(0xE0 | code >> 12);
    put(0x80 | (code >> 6 & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string name_as_utf8(std::string_view bytes) {
  if (is_utf8(bytes)) return std::string(bytes);
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out += bytes[i++];
      continue;
    }
    const char32_t c = i + 1 < bytes.size() ? cp949::decode(lead, static_cast<unsigned char>(bytes[i + 1])) : 0;
    // A pair of bytes that is some character the tables lack is one U+FFFD.
    const bool pair = i + 1 < bytes.size() && lead >= 0x81 && lead <= 0xFE && static_cast<unsigned char>(bytes[i + 1]) >= 0x41;
    append_utf8(out, c != 0 ? c : U'\uFFFD');
    i += c != 0 || pair ? 2 : 1;
  }
  return out;
}

}  // namespace kirvel::app
