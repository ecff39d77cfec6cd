// Which existing files the program may empty to write its record file: one
// that holds nothing, or one that this program wrote, complete or cut short.
// Anything else is someone's data (a coordinate file named by mistake, say).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kirvel::app {

// How many of an existing file's first bytes decide.
inline constexpr std::size_t kRecordFileStartBytes = 8;

// Whether a file whose first bytes are `first_bytes` (fewer than
// kRecordFileStartBytes only when the file is that short) may be emptied:
// they begin as the TN record does ("TN  XX천"), as far as there are any.
bool may_be_emptied(std::string_view first_bytes);

// What a full Windows path (as GetFullPathNameW gives it) names, by its
// form alone, before anything is opened: a device is a name in the device
// namespace that leads to no file (\\.\PhysicalDrive0, \\.\C:, \\.\COM1,
// \\?\GLOBALROOT\Device\..., and COM1 or LPT1 anywhere, which become
// such names); the null device and the console (NUL, CON) are written as
// ever. Anything else is a file, or a pipe (\\.\pipe\...), which the
// opened handle then tells apart.
enum class WindowsName { file, null_or_console, device };
WindowsName windows_name_kind(std::wstring_view full_path);

}  // namespace kirvel::app
