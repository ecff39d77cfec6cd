// What a Windows name leads to, by its form alone: a rule of the Win32
// platform, kept apart from the system calls so that it is tested anywhere.
#pragma once

#include <string_view>

namespace kirvel::platform {

// What a full Windows path (as GetFullPathNameW gives it) names, by its
// form alone, before anything is opened: a device is a name in the device
// namespace that leads to no file (\\.\PhysicalDrive0, \\.\C:, \\.\COM1,
// \\?\GLOBALROOT\Device\..., and COM1 or LPT1 anywhere, which become
// such names); the null device and the console (NUL, CON) are written as
// ever. Anything else is a file, or a pipe (\\.\pipe\...), which the
// opened handle then tells apart.
enum class WindowsName { file, null_or_console, device };
WindowsName windows_name_kind(std::wstring_view full_path);

}  // namespace kirvel::platform
