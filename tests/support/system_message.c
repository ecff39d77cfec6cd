/* Prints the system's text for a Win32 error code as code page 949 bytes,
   without its line end, or nothing when the system has none: what a
   diagnostic of kirvel.exe must carry for an error it has no words of its
   own for (the tests add the code after it). Written apart from the program, with the plain Win32 calls, so the
   end-to-end tests do not check the program against itself.
   Usage: system_message CODE */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const DWORD code = (DWORD)strtoul(argv[1], NULL, 10);
  wchar_t text[2048];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                                sizeof text / sizeof text[0], NULL);
  if (length == 0) return 0;
  while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r' || text[length - 1] == L' ')) --length;
  char bytes[8192];
  const int size = WideCharToMultiByte(949, 0, text, (int)length, bytes, (int)sizeof bytes, NULL, NULL);
  if (size <= 0) return 1;
  fwrite(bytes, 1, (size_t)size, stdout);
  return 0;
}
