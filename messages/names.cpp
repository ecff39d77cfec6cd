/*
 * Gives a file name as UTF-8, testing for UTF-8 before falling back to code page 949.
 */
#include "messages/names.h"

#include "messages/cp949.h"
#include "messages/cp949_decode.h"

namespace kirvel::messages {

std::string name_as_utf8(std::string_view bytes) {
  if (cp949::is_utf8(bytes)) return std::string(bytes);
  return cp949::to_utf8(bytes, cp949::Unreadable::replaced);
}

}  // namespace kirvel::messages
