// Which Windows names lead to a device, by their form alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows_names.h"

namespace kirvel::platform {
namespace {

// Which Windows names lead to a device, by the full path the system makes of
// them: never written, however the opened handle would describe itself.
TEST(WindowsNameKind, DevicesAreToldFromFilesPipesAndTheNullDevice) {
  struct Case {
    const wchar_t* full_path;
    WindowsName kind;
  };
  const std::vector<Case> cases = {
      {L"C:\\survey\\out.txt", WindowsName::file},
      {L"\\\\server\\share\\out.txt", WindowsName::file},
      {L"\\\\.\\C:\\survey\\out.txt", WindowsName::file},
      {L"\\\\?\\C:\\out.txt", WindowsName::file},
      {L"\\\\?\\UNC\\server\\share\\out.txt", WindowsName::file},
      {L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\out.txt", WindowsName::file},
      {L"\\\\.\\pipe\\records", WindowsName::file},
      {L"C:\\PhysicalDrive0", WindowsName::file},  // a file so named in a folder
      {L"\\\\.\\NUL", WindowsName::null_or_console},
      {L"\\\\.\\nul", WindowsName::null_or_console},
      {L"\\\\.\\CON", WindowsName::null_or_console},
      {L"\\\\.\\CONOUT$", WindowsName::null_or_console},
      {L"\\\\.\\PhysicalDrive0", WindowsName::device},
      {L"\\\\.\\physicaldrive1", WindowsName::device},
      {L"//./PhysicalDrive0", WindowsName::device},
      {L"\\\\.\\C:", WindowsName::device},
      {L"\\\\.\\C:\\", WindowsName::device},  // the volume, not a file on it
      {L"\\\\?\\C:", WindowsName::device},
      {L"\\\\.\\COM1", WindowsName::device},
      {L"\\\\.\\LPT1", WindowsName::device},
      {L"\\\\.\\Tape0", WindowsName::device},
      {L"\\\\.\\HarddiskVolume1", WindowsName::device},
      {L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}", WindowsName::device},
      {L"\\\\?\\GLOBALROOT\\Device\\Harddisk0\\Partition1", WindowsName::device},
      {L"\\??\\C:", WindowsName::device},
      {L"\\\\.\\NUL\\x", WindowsName::device},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windows_name_kind(c.full_path), c.kind) << ::testing::PrintToString(std::wstring(c.full_path));
  }
}

}  // namespace
}  // namespace kirvel::platform
