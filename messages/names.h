// A file name as the user wrote it, for a page: the bytes of the command
// line are UTF-8 on most systems today, code page 949 on older Korean ones.
#pragma once

#include <string>
#include <string_view>

namespace kirvel::messages {

// `bytes` as they are when they are valid UTF-8; else read as code page 949,
// U+FFFD standing for each character the tables do not know or a byte that
// starts none.
std::string name_as_utf8(std::string_view bytes);

}  // namespace kirvel::messages
