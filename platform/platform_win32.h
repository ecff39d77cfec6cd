// What the Win32 platform files share: error codes, code page conversion, and
// the record file and the page written, identified and looked at the same way.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "records/record_writer.h"

namespace kirvel::platform {

int last_error();

bool is_console(HANDLE handle);

// Bytes of `code_page` as UTF-16. With `strict`, bytes that are no character
// of that code page fail (GetLastError says why) instead of being replaced.
std::optional<std::wstring> widen(UINT code_page, std::string_view bytes, bool strict);

// Characters typed at a console, as code page 949 bytes for the dialogue's
// reading rules (ReadConsoleW gives UTF-16 whatever the console's code page).
// A high surrogate at the end of `typed` is kept in `held` for the next
// characters, as a pair may come in two reads; one held before goes first.
// A character that code page 949 lacks becomes '?', which names no file.
std::string console_characters_as_cp949(std::wstring_view typed, std::wstring& held);

// A device (NUL, CON, a serial port) is no file on a volume: it holds nothing
// an open could destroy and has no identity. Volume serial numbers have 32
// bits, so no file's identity is this one.
inline constexpr FileIdentity kDevice{~std::uint64_t{0}, ~std::uint64_t{0}};

// kDevice for what is not on a disk; nothing when it cannot be asked.
std::optional<FileIdentity> identity_of(HANDLE handle);

// Takes `handle` over: writes go to it whole, and it is closed with the sink.
std::unique_ptr<records::ByteSink> handle_sink(HANDLE handle);

// Reads up to `size` bytes from the file position of `handle` into `bytes`,
// fewer only at the end of the file or where reading failed. Returns 0 or the
// error code.
int first_bytes(HANDLE handle, std::size_t size, std::string& bytes);

}  // namespace kirvel::platform
