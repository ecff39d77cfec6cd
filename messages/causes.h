// The cause of a system error (원인) in the program's own words, as code page
// 949 text: for every failure a person can meet (platform/system_errors.h
// tells them apart), and for any other code the system's own text followed
// by the code, so that it can be looked up: "… (오류 코드 18)".
#pragma once

#include <string>
#include <string_view>

#include "messages/quoting.h"
#include "platform/system_errors.h"

namespace kirvel::messages {

// The program's words for `kind`; empty for ErrorKind::other.
std::string_view cause_words(platform::ErrorKind kind);

// The cause of the error `code` of the platform's functions.
std::string cause_text(int code);
// ". 원인: " and the cause, after what failed; nothing when `code` is 0 (no
// cause is known).
void say_cause(Words& words, int code);

}  // namespace kirvel::messages
