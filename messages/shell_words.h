// How a name is written in a command line the program suggests (the
// warnings' "모두 보기: kirvel --check …"), so that pasted at a prompt it
// gives the program that very name and runs nothing else. Pure: the rules
// of both systems are here, and shell_word picks the one the program runs on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kirvel::messages {

// POSIX shells (sh, bash, zsh): a name of letters, digits, bytes from 0x80
// up (Hangul) and . _ - / + , : @ % stays bare (coord.txt, data/c.txt);
// any other in single quotes, each ' in it as '\'' (it's.txt gives
// 'it'\''s.txt'); an empty one as ''. None for a name that holds a control
// byte (0x00 to 0x1F, 0x7F), which no quoting makes safe to paste.
std::optional<std::string> posix_shell_word(std::string_view name);

// The Windows command prompt (cmd.exe), and PowerShell as well: a name of
// letters, digits, bytes from 0x80 up and . _ - \ / : + stays bare; any other
// in double quotes, a backslash before the closing quote doubled (as the
// C runtime reads a command line); an empty one as "". None for a name that
// holds a control byte, or a character that double quotes do not keep from
// acting in one of the two: " % ! (cmd.exe) and $ ` and the typographic
// quotation marks (PowerShell, which ends a string at them), in UTF-8 or
// code page 949.
std::optional<std::string> windows_command_word(std::string_view name);

// The rule of the system the program runs on.
inline std::optional<std::string> shell_word(std::string_view name) {
#if defined(_WIN32)
  return windows_command_word(name);
#else
  return posix_shell_word(name);
#endif
}

}  // namespace kirvel::messages
