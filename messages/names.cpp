#include "messages/names.h"

#include "messages/cp949.h"
#include "messages/cp949_decode.h"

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

}  // namespace

std::string name_as_utf8(std::string_view bytes) {
  if (is_utf8(bytes)) return std::string(bytes);
  return cp949::to_utf8(bytes, cp949::Unreadable::replaced);
}

}  // namespace kirvel::app
